// The revaluation acts on the real test cluster: what each act lists from a fixture of one
// building and two other assets revalued by transfer documents, and how the document list's
// items choose the documents and between printing and showing.
#include "../../register/tests/AssetsFixture.h"
#include "AmbSchema.h"

#include "AmbSqlIniFile.h"
#include "AssetsForms.h"
#include "DataSet.h"
#include "FormCfgReval.h"
#include "FormWorkbooks.h"
#include "WorkbookRows.h"
#include "GridMoveDoc.h"
#include "GuiTest.h"
#include "OleContainer.h"
#include "PrRevala.h"
#include "ScriptedPrompter.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

using assetstest::U;
using prtest::SheetGrid;
using formstest::Template;

// The cases share three documents with five lines. An act fills a template that StoreTemplate has
// put into the database, and global hooks receive the finished workbook and read it back as rows
// of text, which the cases compare with what they expect.
class RevaluationTest : public assetstest::AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // The inserts use fixed keys, so earlier rows under most of them are cleared first, while the
    // account plan keeps a row that is already there. Lines И2 and И3 carry a wear of zero and of
    // NULL, the two forms of "without wear" that act 1 leaves out. The factors 1.5, 1, 0.8 and 2
    // lie above, at and below 1, which is what the kft and kft1 columns tell apart. Document 802
    // has FlgDir 1, a receipt between two transfers.
    Exec(U("TRUNCATE MfMoveDoc; DELETE FROM AmbSqlIniFile WHERE Kind = 2 AND lower(Section) = 'mfrepsect'; DELETE FROM XLReportHdr;"
           "INSERT INTO buhplan (Code, Plan_Id, Path, Shifr, Name, TypeSub) VALUES (9101, 'P1', '101', '101', 'ОС', 1),"
           " (9111, 'P1', '101.1', '1', 'Здания', 1), (9112, 'P1', '101.1.1', '1', 'Нежилые здания', 0),"
           " (9121, 'P1', '101.2', '2', 'Машины', 1), (9122, 'P1', '101.2.1', '1', 'Машины прочие', 0) ON CONFLICT DO NOTHING;"
           "DELETE FROM reference WHERE code IN (9501, 9502);"
           "INSERT INTO reference (code, type, shifr, name) VALUES (9501, 'REVAL', 'М1', 'Машины'), (9502, 'REVAL', 'Т2', 'Транспорт');"
           "DELETE FROM MfAmrShifr WHERE Id IN (1, 2);"
           "INSERT INTO MfAmrShifr (Id, Shifr, Name, RevalCode) VALUES (1, 'ОК1', 'Здания', 9501), (2, 'ОК2', 'Станки', 9502);"
           "INSERT INTO MfMoveDoc (i_key, FlgDir, DocNum, DocDate, DocMY, Reg, Plan_Id, BudCode) VALUES"
           " (801, 2, 'R-1', '2024-01-05', '2024-01-01', 20, 'P1', 5), (802, 1, 'П-2', '2024-01-06', '2024-01-01', 20, 'P1', 5),"
           " (803, 2, 'R-3', '2024-01-07', '2024-01-01', 20, 'P1', 5);"
           "INSERT INTO MFMove (DocCode, FlgDir, Name, DbInvNum, KrInvNum, DbAccount, DbCost, KrCost, DbLoss, KrLoss, Kft, BegDate, DbAmrCode) VALUES"
           " (801, 2, 'Здание', 'И1', 'И1', '101.1.1', 1000, 1500, 100, 150, 1.5, '2002-06-01', 1),"
           " (801, 2, 'Станок', 'И2', 'И2', '101.2.1', 200, 200, 0, 0, 1, '2010-03-01', 2),"
           " (801, 2, 'Стол', 'И3', 'И3', '101.2.1', 100, 80, NULL, NULL, 0.8, '2015-03-01', 2),"
           " (802, 1, 'Приход', 'И4', 'И4', '101.1.1', 0, 50, 0, 5, 1, '2020-01-01', 1),"
           " (803, 2, 'Гараж', 'И5', 'И5', '101.1.1', 10, 20, 1, 2, 2, '2004-01-01', 1);"));
    ASSERT_TRUE(OpenSettingsStore());
    // Code 9111 is plan account 101.1, while the building lines stand on 101.1.1, so they are
    // found only if accounts below the listed one count too. The second entry is no number, and
    // the cases expect the buildings to be picked out in spite of it.
    MfRepCfg()->SetAccBuild(QStringLiteral("9111, x"));
  }
  // The hooks are global and outlive a case, while the lambdas stored in them hold references to
  // its local variables. They are cleared here so that a later case can't call into variables that
  // are gone.
  void TearDown() override {
    XLPrintWorkbookHook = nullptr;
    OleContainerHooks::OpenDocument = nullptr;
    MoveDocPrintHooks::AddItems = nullptr;
    FreeSettingsStore();
    AssetsTest::TearDown();
  }
  // The old row is deleted first, so a name has one template however often it is stored. The
  // workbook travels as a hex bytea literal, which keeps its binary bytes out of the SQL quoting:
  // the bytes 50 4B become \x504b.
  void StoreTemplate(const QString& Name, const QByteArray& Data) {
    Exec(QStringLiteral("DELETE FROM XLReportHdr WHERE Name='%1'; INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('Assets', '%1', '\\x%2'::bytea)")
             .arg(Name, QString::fromLatin1(Data.toHex())));
  }
  QTemporaryDir Temp;
};

// Whole lists are compared, so an extra, lost or misplaced line fails a case. Act 4 groups by the
// chain from a line's DbAmrCode through MfAmrShifr to reference: code 1 leads to 9501 and М1, code
// 2 to 9502 and Т2. That is why the building stands under a group of machines here. Ord tells the
// row kinds apart: 0 a section, 1 a group, 2 a line, 999 the group's total.
TEST_F(RevaluationTest, EachActListsItsLinesUnderItsAccountCondition) {
  struct Case {
    const char* What;
    int Act;
    bool Buildings, Other;
    const char* Range;
    QStringList Fields;
    QStringList Rows;  // the lines after the parameter row
    // Null means that the act does not fill this parameter, so its placeholder is expected to stay
    // in the sheet as it was written.
    const char* VidAktiv;
  } cases[] = {
      {"act 1 leaves out lines without wear", 1, false, false, "Lst_range", {"{QLst.Name}", "{QLst.God}", "{QLst.DBLoss}", "{QLst.ashifr}"},
       {U("Здание|01.01.2003|100|1"), U("Гараж|2004|1|1")}, "Основные средства"},
      {"act 1 of buildings only", 1, true, false, "Lst_range", {"{QLst.Name}"}, {U("Здание"), U("Гараж")},
       "Жилые помещения, нежилые помещения, сооружения"},
      {"act 2: buildings, kft above 1", 2, false, false, "Lst_range", {"{QLst.Name}", "{QLst.Okof}", "{QLst.kft}", "{QLst.kft1}"},
       {U("Здание|ОК1|1.5|0"), U("Гараж|ОК1|2|0")}, nullptr},
      {"act 3: the others, kft of 1 in kft1", 3, true, false, "Lst_range", {"{QLst.Name}", "{QLst.god}", "{QLst.kft}", "{QLst.kft1}"},
       {U("Станок|2010|0|1"), U("Стол|2015|0|0.8")}, nullptr},
      {"act 4 with both boxes: no account joins, kft of 1 stays", 4, true, true, "Lstm_range",
       {"{QLstm.Ord}", "{QLstm.Name}", "{QLstm.kft}", "{QLstm.kft1}"},
       {U("0|Группы машин и оборудования"), U("1|М1"), U("2|   Здание|1.5|0"), U("2|   Гараж|2|0"), U("999|Итого по группе М1"),
        U("0|Группы транспортных средств"), U("1|Т2"), U("2|   Станок|1|0"), U("2|   Стол|0|0.8"), U("999|Итого по группе Т2"),
        U("0|Группы производственного и хозяйственного инвентаря")},
       "Основные средства"},
            {"act 4 with neither box: the same", 4, false, false, "Lstm_range",
       {"{QLstm.Ord}", "{QLstm.Name}", "{QLstm.kft}", "{QLstm.kft1}"},
       {U("0|Группы машин и оборудования"), U("1|М1"), U("2|   Здание|1.5|0"), U("2|   Гараж|2|0"), U("999|Итого по группе М1"),
        U("0|Группы транспортных средств"), U("1|Т2"), U("2|   Станок|1|0"), U("2|   Стол|0|0.8"), U("999|Итого по группе Т2"),
        U("0|Группы производственного и хозяйственного инвентаря")},
       "Основные средства"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TReppReval> act = NewRevalAct(c.Act);
    // The parameters stand above the list's range, so the first row read back holds them and the
    // rest are the act's lines.
    StoreTemplate(act->Name(), Template({"{@VidAktiv}", "{@Nom}", "{@RabDol}"}, {{QLatin1String(c.Range), c.Fields}}));
    ASSERT_TRUE(act->LoadTemplate()) << c.What;
    // The receipt 802 is passed along with the transfers on purpose: its line Приход is in none of
    // the expected lists, although it has wear and a building account.
    act->DocKeys = QStringLiteral("801,802,803");
    act->DocNumber = QStringLiteral("R-3");
    act->OnlyBuildings = c.Buildings;
    act->OnlyOther = c.Other;
    QStringList rows;
    // The hook must be in place before Execute, as it is the one source of the rows checked below.
    XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      rows = SheetGrid(File);
      return true;
    };
    act->Execute(true, false);
    // This has to be fatal, because takeFirst may not be called on an empty list. An empty list
    // also means that the hook was not reached.
    ASSERT_FALSE(rows.isEmpty()) << c.What;
    const QStringList head = rows.takeFirst().split(QLatin1Char('|'));
    EXPECT_EQ(head.value(0), c.VidAktiv ? U(c.VidAktiv) : QStringLiteral("{@VidAktiv}")) << c.What;
    EXPECT_EQ(head.value(1), QStringLiteral("R-3")) << c.What;
    EXPECT_EQ(head.value(2), U("Исполнитель ")) << c.What;
    // Decimals may come with a comma, while the expected rows are written with a point: 1,5
    // becomes 1.5. The parameter row has been taken off before this, since the text for buildings
    // has commas of its own.
    for (QString& r : rows) r.replace(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(rows, c.Rows) << c.What;
    if (c.Act == 4) {
      EXPECT_TRUE(act->Report()->Messages().join(QLatin1Char(' ')).contains(QStringLiteral("SetFont"))) << c.What;
    }
  }
  // The working table goes with the act.
  TAmbQuery q;
  // A temporary table is visible to the session that made it, so the question goes to the same
  // database name the acts ran on. to_regclass gives NULL for a table that does not exist, where a
  // plain SELECT from it would raise an error.
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmpreval') IS NULL")});
  RunQuery(&q, true);
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
}

// Through the document list: the item's kind picks the documents, the dialog's box picks
// printing or showing; only transfers count.
TEST_F(RevaluationTest, TheListsItemsChooseTheDocumentsAndTheBoxChoosesPrintOrShow) {
  ResetXLReportTablesExist();
  InstallAssetsForms();
  // Act 2 alone gets a template. Act 1 stays without one for the last case, which expects the
  // message about it.
  StoreTemplate(TReppReval::ActName(2), Template({"{@Nom}"}, {{QStringLiteral("Lst_range"), {"{QLst.Name}"}}}));
  TGridMoveDoc list;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  TDataSet* ds = list.GetDataSet();
  // Finds the submenu by its object name and the item in it by its text. The check of menu() skips
  // actions that have no submenu, and a null result is caught by the caller's ASSERT.
  const auto item = [&](int Act, const QString& Kind) -> QAction* {
    for (QAction* a : list.nPrints->actions())
      if (a->objectName() == QStringLiteral("nRevala%1").arg(Act) && a->menu())
        for (QAction* sub : a->menu()->actions())
          if (sub->text() == Kind) return sub;
    return nullptr;
  };
  struct Case {
    const char* What;
    int Act;
    const char* Kind;
    bool Box;
    QList<int> Current;  // the current row, then the marked ones
    const char* Result;  // "print", "show" or the message
    QString Nom;
  } cases[] = {
      {"Просмотр with the box prints", 2, "Просмотр", true, {801}, "print", QStringLiteral("R-1")},
      {"Печать without the box shows", 2, "Печать", false, {801}, "show", QStringLiteral("R-1")},
      {"the marked transfers, the last one's number", 2, "Печать выбранных", true, {802, 801, 802, 803}, "print", QStringLiteral("R-3")},
      {"a receipt is no transfer", 2, "Печать", true, {802}, "Нужно выбрать документы перемещения!!!", QString()},
      {"no template", 1, "Печать", true, {801}, "Нет шаблона", QString()},
  };
  for (const Case& c : cases) {
    QAction* a = item(c.Act, U(c.Kind));
    ASSERT_NE(a, nullptr) << c.What;
    for (QAction* p : list.nPrints->actions())
      if (p->objectName().startsWith(QLatin1String("nRevala"))) {
        EXPECT_TRUE(p->isVisible()) << p->objectName().toStdString();
      }
    // Marks left by the case before would add documents to this one. The loop below then marks the
    // entries from the second on: for {802, 801, 802, 803} the current row is 802 and the marked
    // ones are 801, 802 and 803.
    list.DataGrid()->SelectedRows().Clear();
    for (int i = 0; i < c.Current.size(); ++i) {
      ASSERT_TRUE(ds->Locate(QStringLiteral("i_key"), Variant(c.Current[i]), 0)) << c.What;
      if (i > 0) list.DataGrid()->SelectedRows().Insert(ds->GetBookmark());
    }
    // Marking has moved the cursor to the last marked row, so it goes back to the current one. The
    // final check of i_key relies on this position.
    ASSERT_TRUE(ds->Locate(QStringLiteral("i_key"), Variant(c.Current[0]), 0));
    QString result;
    QStringList rows;
    XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      result = QStringLiteral("print");
      rows = SheetGrid(File);
      return true;
    };
    OleContainerHooks::OpenDocument = [&](const QUrl& Url) {
      result = QStringLiteral("show");
      rows = SheetGrid(Url.toLocalFile());
      return true;
    };
    // The two outcomes begin with a Latin p or s and the messages are in Russian, so the first
    // byte is enough to tell them apart.
    const bool message = c.Result[0] != 'p' && c.Result[0] != 's';
    amb::test::ScriptedPrompter prompter;
    if (message) prompter.Answer(IDOK);
    const bool withTemplate = c.Act == 2;
    if (withTemplate)
      amb::test::onModal([&](QWidget* W) {
        // The first two cases set the box against the item's wording, Просмотр with it and Печать
        // without it, which shows that the box decides and not the item. isVisibleTo asks whether
        // the control was hidden within the dialog, whatever the state of the dialog itself.
        auto* d = qobject_cast<TFormCfgReval*>(W);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->BtnOk->text(), U("Печать"));
        EXPECT_FALSE(d->cbBuild->isVisibleTo(d));
        d->cbPrint->setChecked(c.Box);
        QTest::mouseClick(d->BtnOk, Qt::LeftButton);
      });
    // The dialog's handler and the prompter are set up before this call, because a modal window
    // would hold it until someone answers.
    a->trigger();
    QApplication::processEvents();
    // A message takes the place of any other outcome, so one that was not expected shows up with
    // its text in the failure.
    if (!prompter.Texts().isEmpty()) result = prompter.Texts().join(QLatin1Char(';'));
    EXPECT_EQ(result, U(c.Result)) << c.What;
    if (!c.Nom.isEmpty()) {
      EXPECT_EQ(rows.value(0), c.Nom) << c.What;
    }
    // The list stays where it was.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("i_key"))->AsInteger(), c.Current[0]) << c.What;
  }
}

TEST_F(RevaluationTest, TheDemoTemplatesOfTheFourActsFill) {
  Exec(AmbSchema::DemoScript(QStringLiteral("407_asset_inventory_templates.sql")));
  for (int n = 1; n <= 4; ++n) {
    std::unique_ptr<TReppReval> act = NewRevalAct(n);
    ASSERT_TRUE(act->LoadTemplate()) << n;
    act->DocKeys = QStringLiteral("801,803");
    act->DocNumber = QStringLiteral("R-3");
    QStringList rows;
    XLPrintWorkbookHook = [&](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      rows = SheetGrid(File);
      return true;
    };
    act->Execute(true, false);
    // Act 3 lists the other assets only.
    EXPECT_TRUE(rows.join(QLatin1Char('\n')).contains(n == 3 ? U("Станок") : U("Гараж"))) << n;
    // Act 4 is allowed one message, in line with the SetFont message the first case looks for; the
    // other acts must fill their templates without any.
    EXPECT_EQ(act->Report()->Messages().size(), n == 4 ? 1 : 0) << n << act->Report()->Messages().join(';').toStdString();
  }
}

}  // namespace
