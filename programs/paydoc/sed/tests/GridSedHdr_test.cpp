// The register of received days and the day window on the real test cluster: the two kinds,
// the importer each add runs, the delete of a day with its documents and its check, and the
// exported flags of the day's pages.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FormImpSed.h"
#include "FormImpUved.h"
#include "FormImpXml.h"
#include "FormImpZF.h"
#include "FltNumeric.h"
#include "GridSedHdr.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SedRec.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Two statement days (1 with documents, 2 without), a day of queries (3), and a statement day
// (4) whose outgoing document has a statement document with one allocation marked deleted.
const char* const kRows =
    "TRUNCATE AmbSedHdr, AmbSedLst; DELETE FROM BANKDORDER; DELETE FROM plp; DELETE FROM ClrPay; DELETE FROM BUHPROV;"
    "DELETE FROM Pay;"
    "INSERT INTO AmbSedHdr (ID, Kind, DateReg, Account, BegSum, DbSum, KrSum, EndSum, FlgCorr, IsUved, Comm, UserName, ChgDate)"
    " OVERRIDING SYSTEM VALUE VALUES"
    " (1, NULL, '2024-03-15', '03123', 1000, 300, 200, 1100, 1, 0, 'Март', 'Иванова', '2024-03-16 09:30'),"
    " (2, 0, '2024-03-18', '03123', 1100, 0, 0, 1100, 0, 1, NULL, NULL, NULL),"
    " (3, 1, '2024-03-15', NULL, NULL, NULL, NULL, NULL, 0, 0, 'Запросы', NULL, NULL),"
    " (4, 0, '2024-03-19', '03123', 1100, 0, 50, 1050, 0, 0, NULL, NULL, NULL);"
    "INSERT INTO AmbSedLst (ID, HdrCode, ImpCode, IsDeb, SUM_PP) OVERRIDING SYSTEM VALUE VALUES"
    " (11, 1, '00000011-0000-4000-8000-000000000000', 1, 300),"
    " (12, 1, '00000012-0000-4000-8000-000000000000', 2, 200),"
    " (31, 3, '00000031-0000-4000-8000-000000000000', 1, 10),"
    " (41, 4, '00000041-0000-4000-8000-000000000000', 2, 50);"
    "INSERT INTO BANKDORDER (code, ImpCode, IsDeb) OVERRIDING SYSTEM VALUE VALUES (70, '00000041-0000-4000-8000-000000000000', 2);"
    "INSERT INTO ClrPay (BnkCode, Del) VALUES (70, 1);";

class GridSedHdrTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore(Settings.path()));
    OpenUserSettingsFile();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallLibMainHooks();
  }
  void TearDown() override {
    SedHdrHooks::PageFormClass = nullptr;
    SedHdrHooks::InitPage = nullptr;
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  std::unique_ptr<TGridSedHdr> OpenList(int Kind) {
    auto list = std::make_unique<TGridSedHdr>();
    list->SetRegisterKind(Kind);
    Rec = std::unique_ptr<TFldsRec>(list->CreateRecord());
    list->SetRecord(Rec.get());
    list->AskFilter = false;
    list->KeepAskFilter = false;
    list->FltDateReg->SetIsOn(false);
    list->show();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  static QList<int> Keys(TFormDataSet* List) {
    QList<int> keys;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("ID"))->AsInteger();
    return keys;
  }
  static QStringList BarTexts(TGridSedHdr* List) {
    QStringList out;
    for (QAction* a : List->ButtonBar->actions())
      if (a->isVisible() && !a->text().isEmpty()) out << a->text();
    return out;
  }
  std::unique_ptr<TFormSedHdr> OpenDay(int Id, int Mode = actChange) {
    DayRec = std::make_unique<TSedHdrRec>();
    EXPECT_TRUE(DayRec->ReadByKey(Variant(Id)));
    std::unique_ptr<TFormSedHdr> day(TChildFormAvto::CreateForRecord<TFormSedHdr>(nullptr, Mode, DayRec.get()));
    day->show();
    QApplication::processEvents();
    return day;
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  QTemporaryDir Settings;
  std::unique_ptr<TFldsRec> Rec;
  std::unique_ptr<TSedHdrRec> DayRec;
};

// Each kind lists its own days with its captions; the statement register carries the three
// further add commands right behind the add button, the query register none.
TEST_F(GridSedHdrTest, KindsCaptionsAndCommands) {
  auto days = OpenList(0);
  EXPECT_EQ(days->windowTitle(), U("Реестр банковских выписок"));
  EXPECT_EQ(static_cast<TDBFlt*>(days->Flt)->Title, U("Фильтр по реестру банковских выписок"));
  EXPECT_EQ(Keys(days.get()), (QList<int>{1, 2, 4}));
  const QList<QAction*> bar = days->ButtonBar->actions();
  const int add = bar.indexOf(days->BtnAdd);
  ASSERT_GE(add, 0);
  ASSERT_LT(add + 3, bar.size());
  EXPECT_EQ(bar[add]->text(), U("Добавить( .vp)"));
  EXPECT_EQ(bar[add + 1], days->BtnAddVt);
  EXPECT_EQ(bar[add + 2], days->BtnAddUf);
  EXPECT_EQ(bar[add + 3], days->BtnAddXml);
  EXPECT_EQ(days->BtnAddVt->text(), U("Добавить( .vt)"));
  EXPECT_EQ(days->BtnAddUf->toolTip(), U("Загрузить из уведомлений"));
  EXPECT_EQ(days->BtnAddXml->toolTip(), U("Загрузить из уведомлений формата .xml"));
  EXPECT_EQ(ControlTag(days->BtnAddXml), ControlTag(days->BtnAdd));
  days->SetRegisterKind(0);  // a repeat adds nothing
  EXPECT_EQ(days->ButtonBar->actions().size(), bar.size());
  days->resize(900, 300);
  EXPECT_TRUE(amb::test::grabPng(days.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_sed_register.png")));

  auto queries = OpenList(1);
  EXPECT_EQ(queries->windowTitle(), U("Реестр запросов на выяснение принадлежности платежа"));
  EXPECT_EQ(static_cast<TDBFlt*>(queries->Flt)->Title, U("Фильтр по реестру запросов"));
  EXPECT_EQ(Keys(queries.get()), QList<int>{3});
  EXPECT_EQ(queries->BtnAddVt, nullptr);
  for (const QString& t : BarTexts(queries.get())) EXPECT_FALSE(t.contains(QStringLiteral("( ."))) << t.toStdString();
}

// The importer of an add: the query importer for kind 1 whatever the flags; for kind 0 the
// notices, the XML or the statement importer by the flag of the command that runs.
TEST_F(GridSedHdrTest, AddRunsTheImporterOfItsCommand) {
  struct Seen {
    QString Class;
    bool Vt = false;
  };
  Seen seen;
  auto watch = [&seen](TAmbForm* Form) {
    seen.Class = QString::fromLatin1(Form->metaObject()->className());
    if (auto* s = qobject_cast<TFormImpSed*>(Form)) seen.Vt = s->Vt();
  };
  const auto run = [&](QAction* Command) {
    seen = {};
    amb::test::onModal([&watch](QWidget* W) {
      if (auto* f = qobject_cast<TAmbForm*>(W)) {
        watch(f);
        f->close();
      }
    });
    Command->trigger();
    QApplication::processEvents();
    return seen;
  };
  auto days = OpenList(0);
  EXPECT_EQ(run(days->BtnAdd).Class, QStringLiteral("TFormImpSed"));
  EXPECT_FALSE(seen.Vt);
  EXPECT_EQ(run(days->BtnAddVt).Class, QStringLiteral("TFormImpSed"));
  EXPECT_TRUE(seen.Vt);
  EXPECT_EQ(run(days->BtnAddUf).Class, QStringLiteral("TFormImpUved"));
  EXPECT_EQ(run(days->BtnAddXml).Class, QStringLiteral("TFormImpXml"));
  EXPECT_FALSE(days->AddVt() || days->AddUf() || days->AddXml()) << "the flags are one-shot";
  auto queries = OpenList(1);
  EXPECT_EQ(run(queries->BtnAdd).Class, QStringLiteral("TFormImpZF"));
}

// A day with documents but no work goes with them; a day without documents leaves nothing;
// an allocation marked deleted still blocks, in the register's check and in the delete itself.
TEST_F(GridSedHdrTest, DeleteTakesTheDocumentsAndRespectsWork) {
  amb::test::ScriptedPrompter prompter;
  auto days = OpenList(0);
  struct Case {
    int Id;
    int ActionAfter;
  } cases[] = {{1, actDelete}, {2, actDelete}, {4, actView}};
  for (const Case& c : cases) {
    int action = actDelete;
    if (c.ActionAfter == actView) prompter.Answer(IDOK);
    days->CheckAction(action, Variant(c.Id));
    EXPECT_EQ(action, c.ActionAfter) << c.Id;
  }
  EXPECT_EQ(prompter.Texts(), QStringList{U("В банковских выписках есть проводки/платежи/разноски CLR. Удаление невозможно")});

  for (const int id : {1, 2}) {
    TSedHdrRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(id)));
    EXPECT_TRUE(rec.Delete()) << id;
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(ID::text, ',' ORDER BY ID) FROM AmbSedHdr")), QStringLiteral("3,4"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(ID::text, ',' ORDER BY ID) FROM AmbSedLst")), QStringLiteral("31,41"));

  prompter.Clear();
  prompter.Answer(IDOK);
  EXPECT_FALSE(DeleteSedDay(4));
  EXPECT_EQ(prompter.Texts().size(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst WHERE HdrCode = 4")), QStringLiteral("1"));
  // Entries and payments block as well.
  Admin->Exec(QStringLiteral("DELETE FROM ClrPay; UPDATE BANKDORDER SET KeyPay = 5;"
                             "INSERT INTO Pay (KeyGroup) VALUES (5)"));
  int action = actDelete;
  prompter.Answer(IDOK);
  days->CheckAction(action, Variant(4));
  EXPECT_EQ(action, int(actView));
  Admin->Exec(QStringLiteral("DELETE FROM Pay; INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('border', 70)"));
  action = actDelete;
  prompter.Answer(IDOK);
  days->CheckAction(action, Variant(4));
  EXPECT_EQ(action, int(actView));
}

// The day window: only the comment is editable; the user line and the caption by kind; the
// incoming page counts as exported when no incoming document lacks its order (none at all
// included), the outgoing one when an outgoing document has its statement document.
TEST_F(GridSedHdrTest, DayWindowFlagsAndControls) {
  QList<std::tuple<int, int, bool>> inits;
  SedHdrHooks::InitPage = [&inits](TAmbForm*, int Kind, int Direction, bool Exported) { inits << std::tuple{Kind, Direction, Exported}; };
  {
    auto day = OpenDay(1);
    EXPECT_FALSE(day->ExportedIn());
    EXPECT_FALSE(day->ExportedOut());
    EXPECT_EQ(day->lUserName->text(), U("Иванова от 16.03.2024"));
    EXPECT_EQ(day->windowTitle().left(26), U("Банковские выписки за день"));
    for (QWidget* w : std::initializer_list<QWidget*>{day->EDateReg, day->EAccount, day->EBegSum, day->EDbSum, day->EKrSum,
                                                     day->EEndSum, day->EFlgCorr, day->EIsUved})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(day->EComm->isEnabled());
    EXPECT_EQ(day->PageControl->count(), 2);
    EXPECT_TRUE(inits.isEmpty()) << "no page windows while none is set";
    day->resize(960, 420);
    EXPECT_TRUE(amb::test::grabPng(day.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_sed_day.png")));
    day->BtnCancelClick();
  }
  Admin->Exec(QStringLiteral("INSERT INTO plp (keyplp, ImpCode) OVERRIDING SYSTEM VALUE VALUES (9, '00000011-0000-4000-8000-000000000000')"));
  {
    auto day = OpenDay(1, actView);
    EXPECT_TRUE(day->ExportedIn());
    EXPECT_FALSE(day->ExportedOut());
    day->BtnCancelClick();
  }
  {
    auto day = OpenDay(4, actView);
    EXPECT_TRUE(day->ExportedIn()) << "no incoming documents";
    EXPECT_TRUE(day->ExportedOut());
    day->BtnCancelClick();
  }
  auto queries = OpenDay(3, actView);
  EXPECT_TRUE(queries->windowTitle().startsWith(U("Запросы на выяснение принадлежности платежа за день")));
  queries->BtnCancelClick();
}

}  // namespace
