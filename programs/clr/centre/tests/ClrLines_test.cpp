// The settlement centre's statement lines, their parts and the automatic distribution, driven
// through their windows on the test database: the remainder states and the operator filter,
// the operators' shares, the unclear flag, the entries of whole lines and of parts, the
// savings-bank registry copy, the line window and the proposal grid.
#include "AmbDBGrid.h"
#include "AmbSchema.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbPageControl.h"
#include "BnkRec.h"
#include "CbTpWindows.h"
#include "ClrArm.h"
#include "ClrMainForm.h"
#include "ClrPosting.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltSelect.h"
#include "FormAutoPay.h"
#include "FormBankLst.h"
#include "FormClrPay.h"
#include "FldEdit.h"
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include "GridAgr.h"
#include "GridDBank.h"
#include "GridBankLst.h"
#include "GridClrPay.h"
#include "GridParProv.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MTable.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "PdfPrint.h"
#include "WindowActions.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Closes a modal window left open by a failed check; one closed by its OK stays closed.
struct Closer {
  QWidget* W;
  ~Closer() {
    if (W->isVisible()) W->close();
  }
};

class TTestMainForm : public TMainForm {
public:
  TTestMainForm() { ModelessWindows = true; }
  bool StartWorkstation() override { return true; }
};

// Statement 9300 of 02.03.2026; the lines are added by each test.
const char* kClean =
    "DELETE FROM BUHPROV WHERE Table_Id='border' AND Doc_Id BETWEEN 9301 AND 9399;"
    "DELETE FROM ClrPay WHERE BnkCode BETWEEN 9301 AND 9399; DELETE FROM AmbTablesLog;"
    "DELETE FROM BANKDORDER WHERE code BETWEEN 9301 AND 9399; DELETE FROM BANKHORDER WHERE Code=9300;"
    "DELETE FROM flCbTpLst WHERE HdrCode BETWEEN 9400 AND 9499; DELETE FROM flCbTpHdr WHERE Id BETWEEN 9400 AND 9499;"
    "INSERT INTO BANKHORDER (Code, DateReg) VALUES (9300, '2026-03-02');"
    "INSERT INTO ClrRegion (Code, Name) VALUES (5, 'Пятый'), (7, 'Седьмой'), (11, 'Одиннадцатый'), (12, 'Двенадцатый'), (100, 'Сотый')"
    " ON CONFLICT DO NOTHING;";

class ClrLinesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kClean));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallLibMainHooks();
    Me = CurrentDatabase()->GetUserCode();
    Main = std::make_unique<TTestMainForm>();
    Main->Arm->OperatorFlags.set(TClrArm::kOperator);
    Main->Arm->OperatorFlags.set(TClrArm::kMainOperator);
    Main->resize(1200, 600);
    Main->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    Main.reset();
    FreeCurrentDatabase();
  }
  // A credit line of the centre: code, number, sum, distributed sum, operator.
  void Line(int Code, const char* Sum, const char* SumClr = "0", int Oper = -1, const char* Comm = "охрана") {
    Admin->Exec(QStringLiteral("INSERT INTO BANKDORDER (code, hcode, DateReg, NumDoc, IsDeb, SumDeb, SumCre, SumClr, CLR, OperCode, Comm, C_NAME, C_INN)"
                               " VALUES (%1, 9300, '2026-03-02', '%2', 2, 0, %3, %4, 1, %5, '%6', 'Плательщик %2', '52600%1')")
                    .arg(Code)
                    .arg(Code - 9300)
                    .arg(QString::fromLatin1(Sum), QString::fromLatin1(SumClr))
                    .arg(Oper < 0 ? Me : Oper)
                    .arg(U(Comm)));
  }
  static QList<int> Codes(TDataSet* Ds) {
    QList<int> codes;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) codes << Ds->FieldByName(QStringLiteral("code"))->AsInteger();
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  // Puts the list's cursor on the row whose Field holds Text (a key reads back in braces).
  static bool LocateText(TDataSet* Ds, const char* Field, const char* Text) {
    for (Ds->First(); !Ds->Eof(); Ds->Next())
      if (Ds->FieldByName(QLatin1String(Field))->AsString().contains(QLatin1String(Text), Qt::CaseInsensitive)) return true;
    return false;
  }
  static void MarkAll(TGridTools* List) {
    TDataSet* ds = List->GetDataSet();
    for (int row = 0; row < ds->RecordCount(); ++row) List->DataGrid()->SelectedRows().Insert(ds->RowBookmark(row));
  }
  static void Mark(TGridTools* List, const QList<int>& Keys, const char* Field = "code") {
    TDataSet* ds = List->GetDataSet();
    List->DataGrid()->SelectedRows().Clear();
    for (int row = 0; row < ds->RecordCount(); ++row) {
      TActiveRowScope scope(*ds, row);
      if (Keys.contains(ds->FieldByName(QLatin1String(Field))->AsInteger())) List->DataGrid()->SelectedRows().Insert(ds->RowBookmark(row));
    }
  }
  static bool PostWithoutTemplate(TTableRec& T) {
    SetFieldOf(&T, QStringLiteral("Deb"), Variant(QStringLiteral("201.11")));
    SetFieldOf(&T, QStringLiteral("Cre"), Variant(QStringLiteral("401.10")));
    return true;
  }
  QString Entries(int Line) {
    return Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(Reg || ':' || SumPrv::numeric(19,2), ',' ORDER BY SumPrv), '') FROM BUHPROV"
                                        " WHERE Table_Id='border' AND Doc_Id=%1")
                             .arg(Line));
  }
  QString LineLog(int Line) {
    return Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(Kind::text, ',' ORDER BY ID), '') FROM AmbTablesLog"
                                        " WHERE upper(TblID)='BANKDORDER' AND CodeINT=%1")
                             .arg(Line));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TTestMainForm> Main;
  int Me = 0;
};

// "Перечень" opens the agreements' list to choose from, says nothing, and a closed list chooses none.
void ExpectRegionChooserOpens() {
  amb::test::ScriptedPrompter prompter;
  bool shown = false;
  amb::test::onModal([&](QWidget* W) {
    shown = qobject_cast<TGridAgr*>(W) != nullptr;
    W->close();
  });
  EXPECT_FALSE(ChooseRegionFromLists(nullptr));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

// "Перечень" of the distribution window opens the list of agreements to choose a region from,
// with nothing said.
TEST_F(ClrLinesTest, RegionListOpensForChoosing) {
  ExpectRegionChooserOpens();
}

// A remainder of exactly 0.01 is neither "with remainder" nor "without"; a plain operator sees
// his own lines only.
TEST_F(ClrLinesTest, RemainderStatesAndThePlainOperatorsLines) {
  Line(9301, "100", "99.99");
  Line(9302, "100", "40");
  Line(9303, "50", "50");
  Line(9304, "70", "0", 999);
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  ASSERT_TRUE(list->IsDataSetActive());
  const struct {
    QAction* Button;
    QList<int> Lines;
  } cases[] = {{list->BtnRest, {9302, 9304}}, {list->BtnNoRest, {9303}}, {list->BtnAll, {9301, 9302, 9303, 9304}}};
  for (const auto& c : cases) {
    c.Button->trigger();
    EXPECT_EQ(Codes(list->GetDataSet()), c.Lines) << c.Button->text().toStdString();
  }
  EXPECT_TRUE(list->BtnChangeOper->isVisible());
  amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/clr_bank_lines.png"));
  list->close();
  delete list;
  QApplication::processEvents();

  Main->Arm->OperatorFlags.reset(TClrArm::kMainOperator);
  TGridBankLst* plain = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  plain->BtnAll->trigger();
  EXPECT_EQ(Codes(plain->GetDataSet()), (QList<int>{9301, 9302, 9303}));
  EXPECT_FALSE(plain->FltOperCode->CanRestored);
  EXPECT_FALSE(plain->BtnChangeOper->isVisible());
  // Without the operator right the statement lines are not offered; the parts still are.
  Main->Arm->OperatorFlags.reset();
  Main->ApplyVisibility();
  EXPECT_FALSE(Main->nBnk->isVisible());
  EXPECT_TRUE(Main->nClrPay->isVisible());
}

// Three statement lines printed as "Печать" prints them, their purposes whole: every page names
// each line by its statement date and document number.
TEST_F(ClrLinesTest, LinesPrintNamesItsRowsOnEveryPage) {
  for (int code = 9301; code <= 9303; ++code)
    Line(code, "1500.5", "0", -1, "Оплата за охрану объекта по договору № 17 за март 2026 года");
  prtest::TPdfPrint printer;
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  list->BtnAll->trigger();
  const QList<prtest::TPdfPageWords> pages = printer.Pages([&] { list->PrintGrid(1); });
  list->close();
  delete list;
  ASSERT_FALSE(pages.isEmpty());
  int sums = 0;
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList words = prtest::WordTexts(pages.at(i));
    for (const char* key : {"Дата", "выписки", "док-та", "1", "2", "3"})
      EXPECT_TRUE(words.contains(U(key))) << key << ": " << words.join(QLatin1Char(' ')).toStdString();
    sums += int(words.count(QStringLiteral("1500,50")));
  }
  EXPECT_EQ(sums, 6) << "each line's sum and remainder once";
}

// Seven lines to three operators: 2, 2 and the last one the rest; then the unclear flag on
// the lines that lack it.
TEST_F(ClrLinesTest, SharesBetweenOperatorsAndTheUnclearFlag) {
  for (int code = 9301; code <= 9307; ++code) Line(code, "10");
  Admin->Exec(QStringLiteral("UPDATE BANKDORDER SET NotOk=1 WHERE code=9301"));
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  list->ChooseOperators = [](bool Several, QList<int>& Users) {
    Users = Several ? QList<int>{501, 502, 503} : QList<int>{504};
    return true;
  };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  MarkAll(list);
  list->nSplitOper->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(n, ' ' ORDER BY n) FROM (SELECT OperCode || ':' || count(*) AS n FROM BANKDORDER"
                                         " WHERE code BETWEEN 9301 AND 9307 GROUP BY OperCode) s")),
            QStringLiteral("501:2 502:2 503:3"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(code::text, ',' ORDER BY code) FROM BANKDORDER WHERE OperCode=503")),
            QStringLiteral("9305,9306,9307"));
  Mark(list, {9301, 9302});
  list->nSetNotOk->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(code::text, ',' ORDER BY code) FROM BANKDORDER WHERE NotOk=1")), QStringLiteral("9301,9302"));
  Mark(list, {9303});
  list->nDelNotOk->trigger();
  prompter.Answer(IDOK);
  Mark(list, {9306, 9307});
  list->BtnChangeOper->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(code::text, ',' ORDER BY code) FROM BANKDORDER WHERE OperCode=504")), QStringLiteral("9306,9307"));
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Операторы проставлены"), U("Нет подходящих документов"), U("Замена произведена")}));
}

// Entries of whole lines: lines posted already refuse the run; each line is posted with its log
// row in a transaction of its own, so a failing line stops the run with the lines before it
// kept; one part in region 11 is posted as 7, no part as the own centre.
TEST_F(ClrLinesTest, EntriesOfWholeLinesOneTransactionEach) {
  Line(9301, "100");
  Line(9302, "40");
  Line(9303, "25");
  Line(9304, "10");
  Admin->Exec(U("INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, Del) VALUES (9301, 11, 100, 0), (9304, 5, 4, 0), (9304, 7, 6, 0);"
                "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, SumPrv, Deb, Cre) VALUES ('border', 9303, 'border', 9303, 25, '201.11', '401.10');"));
  Admin->Exec(U("CREATE OR REPLACE FUNCTION public.t_fail_9301() RETURNS trigger LANGUAGE plpgsql AS"
                " $$BEGIN IF NEW.Doc_Id=9301 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END$$;"
                "CREATE TRIGGER t_fail_9301 BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION public.t_fail_9301();"));
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  list->BtnAll->trigger();
  list->EditTemplate = PostWithoutTemplate;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  Mark(list, {9301, 9303});
  list->BtnPosting->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Данные выписки уже содержат проводки. Генерация невозможна\r\n№ 3 от 02.03.2026")});
  EXPECT_EQ(Entries(9301), QString());
  // A line spread over two regions is posted by its parts, not whole.
  prompter.Answer(IDOK);
  Mark(list, {9304});
  list->BtnPosting->trigger();
  EXPECT_EQ(prompter.Texts().last(), U("Нет записей для генерации проводок"));

  Mark(list, {9301, 9302});
  QString error;
  try {
    list->PostingClick();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
  EXPECT_EQ(Entries(9302), QString::number(PostingRegion(0)) + QStringLiteral(":40.00")) << "the later line went first and stays";
  EXPECT_EQ(LineLog(9302), QStringLiteral("2"));
  EXPECT_EQ(Entries(9301), QString());
  EXPECT_EQ(LineLog(9301), QString()) << "no log row without its entries";

  Admin->Exec(U("DROP TRIGGER t_fail_9301 ON BUHPROV; DROP FUNCTION public.t_fail_9301();"));
  prompter.Answer(IDOK);
  Mark(list, {9301});
  list->BtnPosting->trigger();
  EXPECT_EQ(Entries(9301), QStringLiteral("7:100.00"));
  EXPECT_EQ(LineLog(9301), QStringLiteral("2"));
  EXPECT_EQ(prompter.Texts().last(), U("Проводки добавлены"));
}

// The registry chooser offers registries within five kopecks of the line and not copied yet.
TEST_F(ClrLinesTest, RegistryChooserOffersWithinFiveKopecks) {
  Admin->Exec(U("INSERT INTO flCbTpHdr (Id, DateReg, IsClr) VALUES (9401, '2026-03-01', 0), (9402, '2026-03-01', 0), (9403, '2026-03-01', 1),"
                " (9404, '2026-03-01', 0);"
                "INSERT INTO flCbTpLst (HdrCode, SumPure, CodeCou) VALUES (9401, 100.04, 5), (9402, 100.06, 5), (9403, 100, 5), (9404, 99.96, 5);"));
  TGridCbTpHdr_ chooser;
  PresetRegistryChooser(chooser, Currency::FromInt(100));
  chooser.Reopen();
  QList<int> ids;
  TDataSet* ds = chooser.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (int id = ds->FieldByName(QStringLiteral("Id"))->AsInteger(); id >= 9400 && id < 9500) ids << id;
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (QList<int>{9401, 9404}));
}

// The line window: its amounts, the registry copy and the entries of parts on its pages, the
// date check of the save and the log row written with the line.
TEST_F(ClrLinesTest, LineWindowWithItsPartsRegistryAndEntries) {
  Line(9301, "100");
  Admin->Exec(U("INSERT INTO flCbTpHdr (Id, DateReg, IsClr, DayNN) VALUES (9401, '2026-03-01', 0, 0);"
                "INSERT INTO flCbTpLst (HdrCode, SumPure, CodeCou, NamePay) VALUES (9401, 30, 5, 'А'), (9401, 20.5, 0, 'Б'), (9401, 49.5, 12, 'В');"
                "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, SumPrv, Deb, Cre) VALUES ('border', 9301, 'border', 9301, 0.01, '201.11', '401.10');"));
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("code"), Variant(9301), {}));
  amb::test::ScriptedPrompter prompter;
  bool checked = false;
  amb::test::onModal([&](QWidget* W) {
    Closer closeIt{W};
    auto* form = qobject_cast<TFormBankLst*>(W);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->windowTitle().startsWith(U("Кредит от 02.03.2026"))) << form->windowTitle().toStdString();
    EXPECT_EQ(form->LHdrDate->text(), QStringLiteral("02.03.2026"));
    EXPECT_EQ(form->LSumClr->text(), QStringLiteral("0,00"));
    prompter.Answer(IDOK);
    form->BtnSource->click();
    EXPECT_EQ(prompter.Texts().last(), U("Документ-источник не найден"));
    auto* parts = qobject_cast<TGridClrPay*>(form->GetPageForm(TFormBankLst::PgClrPay));
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->BtnRegistry, nullptr);
    EXPECT_EQ(parts->PageMode(), TGridClrPay::pmPage);
    Currency offered;
    parts->ChooseRegistry = [&](Currency Sum) {
      offered = Sum;
      return 9401;
    };
    parts->BtnRegistry->trigger();
    EXPECT_EQ(offered, Currency::FromInt(100));
    EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(RegionCode || ':' || SumAll::numeric(19,2), ',' ORDER BY SumAll) FROM ClrPay WHERE BnkCode=9301")),
              QStringLiteral("100:20.50,5:30.00,12:49.50"));
    EXPECT_EQ(FieldIntOf(form->GetRecord(), QStringLiteral("NotOk")), 1);
    EXPECT_EQ(form->GetRecord()->FieldByName(QStringLiteral("BadSum"))->GetAsCurrency().ToString(2), QStringLiteral("20.50"));
    EXPECT_EQ(form->LSumClr->text(), QStringLiteral("100,00"));
    EXPECT_EQ(form->LSumOst->text(), QStringLiteral("0,00"));
    prompter.Answer(IDOK);
    parts->BtnRegistry->trigger();
    EXPECT_EQ(prompter.Texts().last(), U("Реестр уже скопирован в разноску"));

    // Entries of 0.01 do not stop a posting of every part.
    parts->EditTemplate = PostWithoutTemplate;
    prompter.Answer(IDOK).Answer(IDOK);
    parts->BtnPosting->trigger();
    EXPECT_EQ(Entries(9301), QStringLiteral("100:20.50,5:30.00,12:49.50")) << "the entry of 0.01 has no region";
    EXPECT_EQ(LineLog(9301), QStringLiteral("2"));
    parts->BtnPosting->trigger();
    EXPECT_EQ(prompter.Texts().last(), U("Сумма по проводкам уже есть. Генерация только по выделенным."));

    // The parts carry the line's date: a changed date is refused until they are redone.
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/clr_bank_line.png"));
    form->GetRecord()->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::FromDate(QDate(2026, 3, 3)));
    prompter.Answer(IDOK);
    EXPECT_FALSE(form->ValidateRecord());
    EXPECT_EQ(prompter.Texts().last(), U("Дата документа не совпадает с датой разноски"));
    form->GetRecord()->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::FromDate(QDate(2026, 3, 2)));
    // Page actions save the line first; the window's own save is the one counted here.
    Admin->Exec(QStringLiteral("DELETE FROM AmbTablesLog WHERE upper(TblID)='BANKDORDER'"));
    form->BtnOk->click();
    checked = true;
  });
  list->ExecuteAction(actChange);
  QApplication::processEvents();
  EXPECT_TRUE(checked);
  EXPECT_EQ(LineLog(9301), QStringLiteral("2")) << "one row with the line's save";
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT NotOk || ':' || BadSum::numeric(19,2) || ':' || SumClr::numeric(19,2) || ':' || LastOper"
                                         " FROM BANKDORDER WHERE code=9301")),
            QStringLiteral("1:20.50:100.00:") + QString::number(Me));
}

// F2 in the parts list of the line window is the window's "Сохранить": the line is saved and
// closed, and the list below opens no window of its own.
TEST_F(ClrLinesTest, F2InThePartsListSavesTheLineOnly) {
  Line(9301, "100");
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("code"), Variant(9301), {}));
  Admin->Exec(QStringLiteral("DELETE FROM AmbTablesLog WHERE upper(TblID)='BANKDORDER'"));
  bool pressed = false;
  QStringList others;
  amb::test::onModal([&](QWidget* W) {
    Closer closeIt{W};
    auto* form = qobject_cast<TFormBankLst*>(W);
    ASSERT_NE(form, nullptr);
    auto* parts = qobject_cast<TGridClrPay*>(form->GetPageForm(TFormBankLst::PgClrPay));
    ASSERT_NE(parts, nullptr);
    QWidget* grid = parts->DataGrid();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QApplication::processEvents();
    // A window the list would open is named here, not left waiting.
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != form && top != Main.get()) {
          others << top->windowTitle();
          top->close();
        }
    });
    watch.start(300);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::qWait(400);
    pressed = true;
  });
  list->ExecuteAction(actChange);
  QApplication::processEvents();
  EXPECT_TRUE(pressed);
  EXPECT_EQ(others, QStringList());
  EXPECT_EQ(LineLog(9301), QStringLiteral("2")) << "F2 saved the line";
}

// A demo line of the centre opens with its entries page ready for a new entry: the line
// carries the budget the page posts to.
TEST_F(ClrLinesTest, DemoLineOffersNewEntries) {
  for (const char* name : {"470_clr.sql", "492_clr_line_budgets.sql"}) Admin->Exec(AmbSchema::DemoScript(QLatin1String(name)));
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  list->BtnAll->trigger();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("code"), Variant(4702), {}));
  bool checked = false;
  amb::test::onModal([&](QWidget* W) {
    Closer closeIt{W};
    auto* form = qobject_cast<TFormBankLst*>(W);
    ASSERT_NE(form, nullptr);
    QTabBar* tabs = form->Pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TFormBankLst::PgProv).center());
    QApplication::processEvents();
    auto* entries = qobject_cast<TGridParProv*>(form->GetPageForm(TFormBankLst::PgProv));
    ASSERT_NE(entries, nullptr);
    QWidget* add = entries->ButtonBar->widgetForAction(entries->BtnAdd);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled());
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/clr_demo_line_entries.png"));
    checked = true;
    form->BtnCancel->click();
  });
  QTest::mouseClick(list->ButtonBar->widgetForAction(list->BtnChange), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(checked);
}

// The entries page's region: one live part's region (11 as 7), else the own centre.
TEST_F(ClrLinesTest, EntriesRegionOfALine) {
  Line(9301, "100");
  const struct {
    const char* Parts;
    int Region;
  } cases[] = {{"", PostingRegion(0)}, {"(9301, 11, 30, 0)", 7}, {"(9301, 11, 30, 0), (9301, 5, 20, 1)", 7}, {"(9301, 5, 30, 0), (9301, 12, 20, 0)", PostingRegion(0)}};
  for (const auto& c : cases) {
    Admin->Exec(QStringLiteral("DELETE FROM ClrPay WHERE BnkCode=9301"));
    if (*c.Parts) Admin->Exec(QStringLiteral("INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, Del) VALUES ") + QString::fromLatin1(c.Parts));
    EXPECT_EQ(LineEntriesRegion(9301), c.Region) << c.Parts;
  }
}

// A new part from the line's page takes the line's remainder and payer, its region typed or
// chosen from the lists; a cancelled part opens for viewing; a cancel in the list of all parts
// brings the line's distributed sum up to date.
TEST_F(ClrLinesTest, PartsOfALineAndTheirCancel) {
  Line(9301, "100");
  Admin->Exec(U("INSERT INTO ClrPay (ID, BnkCode, RegionCode, SumAll, Del, KorName, DocDate) VALUES"
                " ('93010000-0000-4000-8000-000000000001', 9301, 5, 60, 0, 'Альфа', '2026-03-02'),"
                " ('93010000-0000-4000-8000-000000000002', 9301, 7, 25, 1, 'Бета', '2026-03-02');"
                "UPDATE BANKDORDER SET SumClr=60 WHERE code=9301;"));
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("code"), Variant(9301), {}));
  amb::test::ScriptedPrompter prompter;
  bool added = false;
  amb::test::onModal([&](QWidget* W) {
    Closer closeLine{W};
    auto* form = qobject_cast<TFormBankLst*>(W);
    ASSERT_NE(form, nullptr);
    auto* parts = qobject_cast<TGridClrPay*>(form->GetPageForm(TFormBankLst::PgClrPay));
    ASSERT_NE(parts, nullptr);
    TFormClrPay::ChooseRegion = [](TFldsRec* Part) {
      SetFieldOf(Part, QStringLiteral("RegionCode"), Variant(12));
      return true;
    };
    amb::test::onModal([&](QWidget* P) {
      Closer closePart{P};
      auto* part = qobject_cast<TFormClrPay*>(P);
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->GetRecord()->FieldByName(QStringLiteral("SumAll"))->GetAsCurrency().ToString(2), QStringLiteral("40.00")) << "the remainder";
      EXPECT_EQ(part->EKorName->text(), U("Плательщик 1"));
      EXPECT_TRUE(part->Pages->isTabVisible(TFormClrPay::PgSend));
      EXPECT_FALSE(part->Pages->isTabVisible(TFormClrPay::PgReceive));
      ASSERT_TRUE(part->BtnRegionList->isVisible());
      part->BtnRegionList->click();
      EXPECT_EQ(part->ERegion->text(), QStringLiteral("012"));
      part->BtnOk->click();
      added = true;
    });
    parts->ExecuteAction(actAdd);
    QApplication::processEvents();
    EXPECT_EQ(form->LSumClr->text(), QStringLiteral("100,00"));
    // The cancelled part is only shown.
    ASSERT_TRUE(LocateText(parts->GetDataSet(), "ID", "93010000-0000-4000-8000-000000000002"));
    prompter.Answer(IDOK);
    int mode = 0;
    amb::test::onModal([&](QWidget* P) {
      Closer closePart{P};
      if (auto* part = qobject_cast<TFormClrPay*>(P)) mode = part->Mode;
    });
    parts->ExecuteAction(actDelete);
    QApplication::processEvents();
    EXPECT_EQ(mode, int(actView));
    EXPECT_EQ(prompter.Texts().last(), U("Разноска уже анулированна"));
    form->BtnOk->click();
  });
  list->ExecuteAction(actChange);
  QApplication::processEvents();
  TFormClrPay::ChooseRegion = ChooseRegionFromLists;
  EXPECT_TRUE(added);
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(RegionCode || ':' || SumAll::numeric(19,2), ',' ORDER BY RegionCode) FROM ClrPay WHERE BnkCode=9301 AND Del=0")),
            QStringLiteral("5:60.00,12:40.00"));
  EXPECT_EQ(Admin->Scalar(U("SELECT SumClr::numeric(19,2) FROM BANKDORDER WHERE code=9301")), QStringLiteral("100.00"));

  // Cancelled from the list of all parts, the line's sums follow at once.
  TGridClrPay* all = Main->OpenList<TGridClrPay>();
  QApplication::processEvents();
  EXPECT_EQ(all->PageMode(), TGridClrPay::pmAlone);
  ASSERT_TRUE(LocateText(all->GetDataSet(), "ID", "93010000-0000-4000-8000-000000000001"));
  amb::test::onModal([&](QWidget* P) {
    auto* part = qobject_cast<TFormClrPay*>(P);
    ASSERT_NE(part, nullptr);
    part->BtnOk->click();
  });
  all->ExecuteAction(actDelete);
  QApplication::processEvents();
  EXPECT_EQ(Admin->Scalar(U("SELECT SumClr::numeric(19,2) || ':' || LastOper FROM BANKDORDER WHERE code=9301")), QStringLiteral("40.00:") + QString::number(Me));
  EXPECT_EQ(Admin->Scalar(U("SELECT Kind FROM AmbTablesLog WHERE CodeGUID='93010000-0000-4000-8000-000000000001'")), QStringLiteral("3"));
}

// The entries dialog of the centre: its own caption, no payment kind, the accounts offered.
TEST_F(ClrLinesTest, PostingDialogWithoutPaymentKind) {
  TTableRec tpl;
  FillPostingTemplate(tpl);
  bool seen = false;
  amb::test::onModal([&](QWidget* W) {
    Closer closeIt{W};
    auto* form = qobject_cast<TFormAddBankSel*>(W);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->windowTitle().startsWith(U("Добавление проводок по выделенным"))) << form->windowTitle().toStdString();
    EXPECT_FALSE(form->ECodeType->isVisible());
    EXPECT_TRUE(form->EDeb->isVisible());
    EXPECT_TRUE(form->ECre->isVisible());
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/clr_posting_dialog.png"));
    seen = true;
    form->BtnCancel->click();
  });
  EXPECT_FALSE(EditPostingTemplate(tpl));
  EXPECT_TRUE(seen);
}

// "Разнести" refuses a region without an amount, an amount without a region and a proposal with
// nothing to distribute, writing nothing.
TEST_F(ClrLinesTest, AutomaticDistributionRefusals) {
  Line(9301, "100", "0", -1, "ЦОУ-7");
  TFormAutoPay form;
  form.SetLines({9301});
  TMTable* t = form.mtPay.get();
  ASSERT_EQ(t->RecordCount(), 1);
  const struct {
    int Region;
    const char* Sum;
    const char* Message;
  } cases[] = {{7, "0", "Должны быть указаны положительные суммы для разноски"}, {0, "5", "Нужно указать район"},
               {0, "0", "Необходимо указать район/сумму для разноски"}};
  amb::test::ScriptedPrompter prompter;
  for (const auto& c : cases) {
    t->First();
    t->Edit();
    if (c.Region) t->FieldByName(QStringLiteral("ResRegion"))->SetAsInteger(c.Region);
    else t->FieldByName(QStringLiteral("ResRegion"))->Clear();
    t->FieldByName(QStringLiteral("ResSum"))->SetAsCurrency(Currency::Parse(QString::fromLatin1(c.Sum)));
    t->Post();
    prompter.Answer(IDOK);
    EXPECT_FALSE(form.ValidateRecord()) << c.Message;
    EXPECT_EQ(prompter.Texts().last(), U(c.Message));
  }
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM ClrPay WHERE BnkCode=9301")), QStringLiteral("0"));
}

TEST(ParsePaySum, TypedAmounts) {
  const struct {
    const char* Text;
    bool Ok;
    const char* Sum;
  } cases[] = {{"1234,56", true, "1234.56"}, {"1234.56", true, "1234.56"}, {"1 234,5 руб", true, "1234.50"}, {"12,345", true, "12.35"},
               {"-5", true, "-5.00"}, {"", false, ""}, {"abc", false, ""}};
  for (const auto& c : cases) {
    Currency sum;
    EXPECT_EQ(ParsePaySum(QString::fromUtf8(c.Text), sum), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_EQ(sum.ToString(2), QString::fromLatin1(c.Sum)) << c.Text;
    }
  }
}

// The automatic distribution from the list: lines without a remainder are left out, the grid
// takes typed amounts and regions by its rules, "Разнести" writes the parts with a log row each.
TEST_F(ClrLinesTest, AutomaticDistributionFromTheList) {
  Line(9301, "2000", "0", -1, "ОПЛАТА ЦОУ-7 ЗА МАЙ");
  Line(9302, "300", "0", -1, "охрана");
  Line(9303, "50", "50", -1, "ЦОУ-5");
  TGridBankLst* list = Main->OpenList<TGridBankLst>();
  QApplication::processEvents();
  list->BtnAll->trigger();
  amb::test::ScriptedPrompter prompter;
  bool shown = false;
  list->RunAutoPay = [&](TGridBankLst* Source) {
    TFormAutoPay form;
    form.SetLines(Source->AutoPayLines());
    form.show();
    QApplication::processEvents();
    shown = true;
    EXPECT_EQ(form.windowTitle(), U("Автоматическая разноска платежей"));
    EXPECT_EQ(form.BtnOk->text(), U("Разнести"));
    TMTable* t = form.mtPay.get();
    const QByteArray Region5 = Admin->Scalar(QStringLiteral("SELECT Name FROM ClrRegion WHERE Code=5")).trimmed().toUtf8();
    EXPECT_EQ(t->RecordCount(), 2) << "the line without a remainder is left out";
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Res"))->AsInteger(), 0);
    EXPECT_EQ(t->FieldByName(QStringLiteral("ResRegion"))->AsInteger(), 7);
    const struct {
      const char* Field;
      const char* Text;
      const char* Message;
      const char* Sum;
    } cells[] = {{"ResSum", "1234,56", "", "1234.56"},       {"ResSum", "2000,01", "Сумма не должна превышать остаток", "1234.56"},
                 {"ResSum", "--", "Неверное значение", "1234.56"}, {"ResRegion", "99", "Неверный район", "1234.56"},
                 {"ResRegion", Region5.constData(), "", "1234.56"}};
    for (const auto& c : cells) {
      const int asked = int(prompter.Texts().size());
      if (*c.Message) prompter.Answer(IDOK);
      form.SetCell(t->FieldByName(QLatin1String(c.Field)), QString::fromUtf8(c.Text));
      EXPECT_EQ(prompter.Texts().size() > asked ? prompter.Texts().last() : QString(), U(c.Message)) << c.Text;
      EXPECT_EQ(t->FieldByName(QStringLiteral("ResSum"))->AsCurrency().ToString(2), QString::fromLatin1(c.Sum)) << c.Text;
    }
    EXPECT_EQ(t->FieldByName(QStringLiteral("ResRegion"))->AsInteger(), 5);
    EXPECT_EQ(t->FieldByName(QStringLiteral("SumOst"))->AsCurrency().ToString(2), QStringLiteral("765.44"));
    t->Next();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Res"))->AsInteger(), 6);
    // With only the purpose searched, a line without a code is proposed nothing.
    form.eClrOnly->click();
    t->Last();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Res"))->AsInteger(), -1);
    EXPECT_EQ(t->FieldByName(QStringLiteral("ResName"))->AsString().trimmed(), U("Совпадений не найдено"));
    form.eClrOnly->click();
    amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/clr_auto_pay.png"));
    const bool ok = form.ValidateRecord();
    form.close();
    return ok;
  };
  MarkAll(list);
  list->BtnAutoPay->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(BnkCode || ':' || RegionCode || ':' || SumAll::numeric(19,2), ',' ORDER BY BnkCode) FROM ClrPay")),
            QStringLiteral("9301:7:2000.00"));
  EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM AmbTablesLog WHERE upper(TblID)='CLRPAY'")), QStringLiteral("1"));
  EXPECT_EQ(Admin->Scalar(U("SELECT SumClr::numeric(19,2) FROM BANKDORDER WHERE code=9301")), QStringLiteral("2000.00"));
}

}  // namespace

namespace {

// The region proposal of "Перечень": a criterion that finds two regions proposes nothing, one
// that finds a single region proposes it; an agreement whose latest state is preliminary is
// listed only under "Прочие".
TEST(RegionProposal, CriteriaCountOnlyWithOneRegion) {
  amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
  c.Exec(QString::fromUtf8(
      "DELETE FROM ClrAgrHst WHERE AgrCode BETWEEN 801 AND 899;"
      "INSERT INTO ClrAgrHst (RegionCode, AgrCode, HstCode, INN, Account, Name, SqnLstSum, SgnDate, SqnStat, AgrNum, AgrDate) VALUES"
      " (1, 801, 1, '1111', 'ACC', 'Альфа', 10, '2025-01-01', 16, '801', '2025-01-01'),"
      " (2, 802, 1, '2222', 'ACC', 'Бета', 20, '2025-01-01', 16, '802', '2025-01-01'),"
      " (3, 803, 1, 'INN1', 'OTHER', 'Гамма', 30, '2025-01-01', 16, '803', '2025-01-01'),"
      " (3, 803, 2, 'INN1', 'OTHER', 'Гамма', 30, '2025-06-01', 0, '803', '2025-01-01');"));
  const auto run = [&](int State) {
    QStringList out;
    for (const QStringList& r : c.Rows(QStringLiteral("SELECT RegCode || ':' || AgrCode || ':' || StatName || ':' || FlgAcc || FlgInn || FlgSum || FlgName FROM (") +
                                       RegionProposalSql(QStringLiteral("ACC"), QStringLiteral("INN1"), QStringLiteral("99"), U("Нет такого"), State) +
                                       QStringLiteral(") x WHERE AgrCode BETWEEN 801 AND 899")))
      out << r.value(0);
    return out.join(QLatin1Char(' '));
  };
  EXPECT_EQ(run(0), QString());
  EXPECT_EQ(run(1), QString());
  EXPECT_EQ(run(2), U("3:803:предв.:0100"));
}

}  // namespace

namespace {

// "Перечень" shows its chooser to the clerk who edits a distribution row, not a refusal.
TEST(RegionProposal, ChooserOpens) {
  amb::test::OpenCurrentOnTest();
  InstallPrompterHooks();
  ExpectRegionChooserOpens();
  FreeCurrentDatabase();
}

}  // namespace
