// The advance documents list and the advance reports list on a small fixture of reports,
// documents and entries: their working tables and totals, filters, masters and defaults.
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "FldEdit.h"
#include "AmbError.h"
#include "AmbSchema.h"
#include "Budget.h"
#include "DataSet.h"
#include "EmpCou.h"
#include "EntryPagesFixture.h"
#include "AmbQuery.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormRspMis.h"
#include "GridRspDoc.h"
#include "GridRspMis.h"
#include "GuiTest.h"
#include "PdfPrint.h"
#include "IAmbDBGrid.h"
#include "KasRecords.h"
#include "RspRecords.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "ScriptedPrompter.h"
#include "StartTest.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtTest/QTest>
#include "StrUtils.h"
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

using entrytest::U;

namespace {

// Fields of each row ("|"-joined display texts).
QStringList Rows(TFormDataSet& List, const QStringList& Fields) {
  QStringList rows;
  TDataSet* ds = List.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList cells;
    for (const QString& f : Fields) cells << ds->FieldByName(f)->DisplayText().replace(QChar(0xA0), QLatin1Char(' ')).trimmed();
    rows << cells.join(QLatin1Char('|'));
  }
  ds->First();
  return rows;
}

class RspListsTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    ResetBudgetState();
    Rsp = static_cast<TRspSection*>(Arm->AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP")));
    RspSettings().FieldByName(QStringLiteral("CodeType0"))->SetAsInteger(901);
    RspSettings().FieldByName(QStringLiteral("CodeType1"))->SetAsInteger(902);
    RspSettings().FieldByName(QStringLiteral("FltPlaceRsp"))->SetAsString(QString());
    // Report 1: 1000 issued, 300 returned; 2: empty; 3: only a document without direction;
    // 4: issued and returned alike. Document 12 belongs to no report; 13 comes from stock.
    Admin->Exec(U("TRUNCATE RSPDOC, RspMission, RSPCARD, Employee, BuhSrcFin; DELETE FROM reference WHERE type='KasNazn';"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (1,'11','Иванов','Иван','Иванович'),"
                  " (2,'12','Петров','Петр','Петрович');"
                  "INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (5,'05','Городской',0), (6,'06','Областной',0);"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (901,'KasNazn','01','Выдача под отчет',0),"
                  " (902,'KasNazn','02','Возврат',0), (903,'KasNazn','03','Командировка',0);"
                  "INSERT INTO RspMission (Id, DateReg, CodeEmp, BudCode, CodeType, Comm, Closed, Reg) VALUES"
                  " (1,'") + Iso(3, 1) + U("',1,5,903,'Москва',0,7), (2,'") + Iso(3, 5) + U("',1,5,903,'Семинар',0,7),"
                  " (3,'") + Iso(3, 6) + U("',2,5,0,'',0,7), (4,'") + Iso(3, 7) + U("',2,5,0,'',1,7);"
                  "INSERT INTO RSPDOC (Code, NumDoc, DateReg, SumDoc, FlgDir, CodeEmp, BudCode, Reg, Table_Id, CodeDoc, RspMis, CodeType, Place) VALUES"
                  " (10,1,'") + Iso(3, 2) + U("',1000,0,1,5,7,'rspdoc',10,1,901,'01'), (11,2,'") + Iso(3, 3) +
                U("',300,1,1,5,7,'korder',55,1,902,'02'),"
                  " (12,3,'") + Iso(3, 4) + U("',50,0,2,5,7,'korder',0,0,901,'01'), (13,4,'") + Iso(3, 6) +
                U("',20,NULL,2,5,7,'StorDoc',77,3,901,'01'),"
                  " (14,5,'") + Iso(3, 8) + U("',100,0,2,5,7,'rspdoc',14,4,901,'01'), (15,6,'") + Iso(3, 9) +
                U("',100,1,2,5,7,'rspdoc',15,4,902,'01');"
                  "INSERT INTO BUHPROV (Plan_Id, BudCode, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Reg, HTable_Id, HDoc_Id, Table_Id, Doc_Id) VALUES"
                  " ('P1',5,'1','") + Iso(3, 2) + U("','") + Iso(3, 2) + U("','208','201',1000,7,'rspdoc',10,'rspdoc',10),"
                  " ('P1',5,'5','") + Iso(3, 8) + U("','") + Iso(3, 8) + U("','208','201',100,7,'rspdoc',14,'rspdoc',14),"
                  " ('P1',5,'6','") + Iso(3, 9) + U("','") + Iso(3, 9) + U("','201','208',100,7,'rspdoc',15,'rspdoc',15),"
                  " ('P1',5,'2','") + Iso(3, 3) + U("','") + Iso(3, 3) + U("','201','208',300,7,'korder',55,'korder',55);"));
  }
  void TearDown() override {
    TRefClass::RunSelectWindow = nullptr;
    GridWindowHooks::InputQuery = nullptr;
    ResetBudgetState();
    EntryPagesTest::TearDown();
  }
  template <class W>
  void Open(W& List) {
    List.AskFilter = false;
    List.SetDataSet(List.qSelect);
    if (!List.DataRec) List.DataRec = List.CreateRecord();
    List.SetQueryActive(false);
    List.Reopen();
  }
  template <class W>
  static void Free(W& List) {
    delete List.DataRec;
    List.DataRec = nullptr;
  }
  TRspSection* Rsp = nullptr;
};

// ==== the documents list ====

// The source shows "Подотчет" for own documents and for any without a source key; the source
// filter treats such a document as own; the totals come from the whole list.
TEST_F(RspListsTest, DocumentsSourceTextFilterAndTotals) {
  TGridRspDoc list;
  list.FltDateReg->SetIsOn(false);
  Open(list);
  EXPECT_EQ(Rows(list, {QStringLiteral("Code"), QStringLiteral("Table_Id"), QStringLiteral("SumIn"), QStringLiteral("SumOut")}),
            (QStringList{U("10|Подотчет|1 000,00р|"), U("11|Касса||300,00р"), U("12|Подотчет|50,00р|"), U("13|Stor|20,00р|"),
                         U("14|Подотчет|100,00р|"), U("15|Подотчет||100,00р")}));
  EXPECT_EQ(list.TotalsText(), U(" Кол-во документов: 6 Приход: 1170,00 Расход: 400,00 Остаток: 770,00"));
  EXPECT_EQ(list.LTotals->text(), list.TotalsText());

  struct Case {
    const char* Name;
    QList<int> Ticked;
    QStringList Codes;
  };
  for (const Case& c : {Case{"own", {0}, {"10", "12", "14", "15"}}, Case{"cash and stock", {1, 2}, {"11", "13"}},
                        Case{"stock", {2}, {"13"}}}) {
    for (int code = 0; code < 3; ++code) list.FltTableId->SetItemChecked(code, c.Ticked.contains(code));
    list.SetQueryActive(false);
    list.Reopen();
    EXPECT_EQ(Rows(list, {QStringLiteral("Code")}), c.Codes) << c.Name;
  }
  Free(list);
}

// Under a report only its documents; a new document takes the rest of the advance, the report's
// budget and key; in an empty report also the report's purpose and comment.
TEST_F(RspListsTest, DocumentDefaultsUnderReport) {
  SetCurrentBudCode(6);
  struct Case {
    const char* Name;
    int Report;
    int Action;
    QStringList Codes;
    const char* Sum;
    int Dir;
    int Type;
    const char* Comm;
  };
  for (const Case& c : {Case{"return in a report with documents", 1, TGridRspDoc::actAddReturn, {"10", "11"}, "700", 1, 902, ""},
                        Case{"issue in an empty report", 2, actAdd, {}, "0", 0, 903, "Семинар"}}) {
    TRspMisRec mis;
    ASSERT_TRUE(mis.ReadByKey(Variant(c.Report))) << c.Name;
    TGridRspDoc list;
    list.FltDateReg->SetIsOn(false);
    list.SetMasterField(QStringLiteral("Id"));
    list.SetMasterRecord(&mis);
    Open(list);
    EXPECT_EQ(Rows(list, {QStringLiteral("Code")}), c.Codes) << c.Name;
    int action = c.Action;
    list.CheckAction(action, Variant(0));
    ASSERT_EQ(action, int(actAdd)) << c.Name;
    TFldsRec* rec = list.DataRec;
    EXPECT_EQ(rec->FieldByName(QStringLiteral("SumDoc"))->GetAsCurrency(), Currency::Parse(QLatin1String(c.Sum))) << c.Name;
    EXPECT_EQ(FieldIntOf(rec, QStringLiteral("FlgDir")), c.Dir) << c.Name;
    EXPECT_EQ(FieldIntOf(rec, QStringLiteral("CodeType")), c.Type) << c.Name;
    EXPECT_EQ(FieldTextOf(rec, QStringLiteral("Comm")), U(c.Comm)) << c.Name;
    EXPECT_EQ(FieldIntOf(rec, QStringLiteral("RspMis")), c.Report) << c.Name;
    EXPECT_EQ(FieldIntOf(rec, QStringLiteral("BudCode")), 5) << c.Name << ": the report's budget, not the main form's";
    EXPECT_EQ(FieldIntOf(rec, QStringLiteral("CodeEmp")), 1) << c.Name;
    EXPECT_EQ(FieldIntOf(rec, QStringLiteral("Reg")), 7) << c.Name;
    EXPECT_EQ(FieldTextOf(rec, QStringLiteral("Table_Id")), QStringLiteral("rspdoc")) << c.Name;
    Free(list);
  }
}

// "Приход" and "Расход" need a budget: the main form's standalone, the report's under a report.
TEST_F(RspListsTest, AddNeedsBudget) {
  Admin->Exec(QStringLiteral("UPDATE RspMission SET BudCode=NULL WHERE Id=2"));
  struct Case {
    const char* Name;
    int Report;
    int Current;
    bool Enabled;
  };
  for (const Case& c : {Case{"standalone without budget", 0, 0, false}, Case{"standalone with budget", 0, 5, true},
                        Case{"report without budget", 2, 5, false}, Case{"report with budget", 1, 0, true}}) {
    SetCurrentBudCode(c.Current);
    TRspMisRec mis;
    TGridRspDoc list;
    if (c.Report != 0) {
      ASSERT_TRUE(mis.ReadByKey(Variant(c.Report)));
      list.SetMasterField(QStringLiteral("Id"));
      list.SetMasterRecord(&mis);
    }
    Open(list);
    for (QAction* button : {list.BtnAddIn, list.BtnAddOut}) {
      bool enabled = true;
      list.GetCommandEnabled(button, enabled);
      EXPECT_EQ(enabled, c.Enabled) << c.Name << " " << button->text().toStdString();
    }
    Free(list);
  }
}

// Under a card the person's documents (of the card's budget when cards are kept per budget),
// from the card's balance date while "Использовать дату карточки" is on.
TEST_F(RspListsTest, DocumentsUnderCard) {
  Admin->Exec(QStringLiteral("UPDATE RSPDOC SET BudCode=6 WHERE Code=15"));
  TRspCardRec card;
  card.ClearValues();
  card.FieldByName(QStringLiteral("CodeEmp"))->SetAsInteger(2);
  card.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(5);
  card.FieldByName(QStringLiteral("DateRest"))->SetAsDateTime(D(3, 6));
  ASSERT_TRUE(Rsp->CardByBudget());
  struct Case {
    bool UseDate;
    QStringList Codes;
  };
  for (const Case& c : {Case{true, {"13", "14"}}, Case{false, {"12", "13", "14"}}}) {
    TGridRspDoc list;
    list.FltDateReg->SetIsOn(false);
    list.SetMasterRecord(&card);
    list.FltUseDateRest->Value = c.UseDate;
    Open(list);
    EXPECT_EQ(Rows(list, {QStringLiteral("Code")}), c.Codes) << c.UseDate;
    int action = actAdd;
    list.CheckAction(action, Variant(0));
    EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("CodeEmp")), 2);
    EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("BudCode")), 5) << "the card's budget";
    EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("RspMis")), 0);
    Free(list);
  }
}

// A caller's condition replaces the filters, the master, the main form's budget and the
// workplaces of the settings.
TEST_F(RspListsTest, ExplicitWhereOverridesTheRest) {
  SetCurrentBudCode(6);
  RspSettings().FieldByName(QStringLiteral("FltPlaceRsp"))->SetAsString(QStringLiteral("99"));
  TRspCardRec card;
  card.ClearValues();
  card.FieldByName(QStringLiteral("CodeEmp"))->SetAsInteger(1);
  card.FieldByName(QStringLiteral("DateRest"))->SetAsDateTime(D(12, 1));
  TGridRspDoc list;
  list.SetMasterRecord(&card);
  static_cast<TFltSelect*>(list.FltEmp)->SetValue(Variant(1));
  list.FltEmp->SetIsOn(true);
  Open(list);
  EXPECT_TRUE(Rows(list, {QStringLiteral("Code")}).isEmpty()) << "the card, its date and the workplaces hide everything";
  list.ExplicitWhere = QStringLiteral("Rsp.CodeEmp=2 AND Rsp.Table_Id<>'rspdoc'");
  list.SetQueryActive(false);
  list.Reopen();
  EXPECT_EQ(Rows(list, {QStringLiteral("Code")}), (QStringList{QStringLiteral("12"), QStringLiteral("13")}));
  Free(list);
}

// The report window holds the documents list as its page: the report's documents without the
// name column, "Бюджет" hidden, "Из кассы" only once the cash journal is there to choose from;
// clicked, it offers the person's orders and leaves the page and the report open.
TEST_F(RspListsTest, ReportWindowDocumentsPage) {
  InstallRspDocumentsPage();
  QString offered;
  for (bool journal : {false, true}) {
    if (journal)
      RspDocHooks::SelectCashOrder = [&offered](QWidget*, const QString& Condition) {
        offered = Condition;
        return 0;
      };
    TRspMisRec mis;
    ASSERT_TRUE(mis.ReadByKey(Variant(1)));
    std::unique_ptr<TFormRspMis> form(TChildFormAvto::CreateForRecord<TFormRspMis>(nullptr, actChange, &mis));
    form->show();
    QApplication::processEvents();
    auto* page = qobject_cast<TGridRspDoc*>(form->GetPageForm(0));
    ASSERT_NE(page, nullptr) << journal;
    EXPECT_EQ(page->ReportWindow(), form.get());
    EXPECT_EQ(Rows(*page, {QStringLiteral("Code")}), (QStringList{QStringLiteral("10"), QStringLiteral("11")})) << journal;
    EXPECT_EQ(page->GetDataSet()->FindField(QStringLiteral("FIO")), nullptr);
    EXPECT_FALSE(page->NBud->isVisible());
    EXPECT_EQ(page->BtnAddFromKas->isVisible(), journal);
    EXPECT_TRUE(page->FltUseDateRest->UsrEdit);
    if (journal) {
      auto* button = qobject_cast<QAbstractButton*>(page->ButtonBar->widgetForAction(page->BtnAddFromKas));
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_TRUE(offered.contains(QStringLiteral("Ord.CodeKor=1"))) << offered.toStdString();
      EXPECT_TRUE(page->isVisible() && form->isVisible()) << "the report and its documents stay open";
    }
    form->BtnCancelClick();
  }
  RspDocHooks::SelectCashOrder = nullptr;
}

// A report's "ФИО" shows the person's number with the whole name beside it; a report whose
// person was cleared is not saved: "Обязательный ввод!" names the field and the stored person
// stays.
TEST_F(RspListsTest, ReportNeedsAccountablePerson) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TRspMisRec mis;
  ASSERT_TRUE(mis.ReadByKey(Variant(2)));
  std::unique_ptr<TFormRspMis> form(TChildFormAvto::CreateForRecord<TFormRspMis>(nullptr, actChange, &mis));
  form->show();
  QApplication::processEvents();
  QApplication::setActiveWindow(form.get());
  EXPECT_EQ(form->ECodeEmp->text(), QStringLiteral("11"));
  EXPECT_EQ(form->ECodeEmp->DisplayControl()->property("text").toString(), U("Иванов Иван Иванович"));
  ASSERT_TRUE(form->ECodeEmp->isEnabled());
  form->ECodeEmp->setFocus();
  form->ECodeEmp->selectAll();
  QTest::keyClick(form->ECodeEmp, Qt::Key_Delete);
  form->EComm->setFocus();
  QApplication::processEvents();
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Обязательный ввод!"))) << prompter.Texts().at(0).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CodeEmp FROM RspMission WHERE Id=2")), QStringLiteral("1"));
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// Marked documents get numbers from the one asked, in row order whatever the order of marking,
// with their own entries; a failure on the way changes nothing.
TEST_F(RspListsTest, RenumberMarkedInRowOrder) {
  TGridRspDoc list;
  list.FltDateReg->SetIsOn(false);
  list.ExplicitWhere = QStringLiteral("Rsp.Table_Id='rspdoc'");
  Open(list);
  ASSERT_EQ(Rows(list, {QStringLiteral("Code")}), (QStringList{QStringLiteral("10"), QStringLiteral("14"), QStringLiteral("15")}));
  TDataSet* ds = list.GetDataSet();
  IAmbDBGrid* grid = list.GetGridIntf();
  ASSERT_NE(grid, nullptr);
  for (int row : {3, 1, 2}) {
    ds->SetRecNo(row);
    grid->SetCurrentRowSelected(true);
  }
  QString asked;
  GridWindowHooks::InputQuery = [&asked](const QString& Caption, const QString& Prompt, QString& Value) {
    asked = Caption + QLatin1Char('/') + Prompt + QLatin1Char('/') + Value;
    Value = QStringLiteral("10");
    return true;
  };
  ds->SetRecNo(2);
  list.RenumberMarked();
  EXPECT_EQ(asked, U("Перенумеровать.../Нач.номер/5"));
  const auto numbers = [this] {
    return Scalar(QStringLiteral("SELECT string_agg(d.Code||'='||d.NumDoc||'/'||COALESCE(p.NumDoc,'-'), ' ' ORDER BY d.Code)"
                                 " FROM RSPDOC d LEFT JOIN BUHPROV p ON p.Table_Id='rspdoc' AND p.Doc_Id=d.Code"));
  };
  EXPECT_EQ(numbers(), QStringLiteral("10=10/10 11=2/- 12=3/- 13=4/- 14=11/11 15=12/12"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc FROM BUHPROV WHERE Table_Id='korder'")), QStringLiteral("2")) << "a cash order's entry stays";

  // A start that is no whole number stops before anything changes.
  GridWindowHooks::InputQuery = [](const QString&, const QString&, QString& Value) {
    Value = QStringLiteral("1x");
    return true;
  };
  EXPECT_THROW(list.RenumberMarked(), EConvertError);
  EXPECT_EQ(numbers(), QStringLiteral("10=10/10 11=2/- 12=3/- 13=4/- 14=11/11 15=12/12"));

  // An entry that refuses its new number rolls the documents back too.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION tst_refuse_num() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF NEW.NumDoc='22' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER tst_refuse_num BEFORE UPDATE ON BUHPROV FOR EACH ROW EXECUTE FUNCTION tst_refuse_num();"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  const bool done = RenumberRspDocs(Db->DatabaseName, {10, 14, 15}, 20);
  Admin->Exec(QStringLiteral("DROP TRIGGER tst_refuse_num ON BUHPROV; DROP FUNCTION tst_refuse_num();"));
  EXPECT_FALSE(done);
  EXPECT_EQ(numbers(), QStringLiteral("10=10/10 11=2/- 12=3/- 13=4/- 14=11/11 15=12/12"));
  Free(list);
}

// A cash order taken into a report: marked, its advance document made and moved into the report
// in one transaction; a failure of the move leaves the order unmarked and without a document.
TEST_F(RspListsTest, CashOrderIntoReportAtOnce) {
  Admin->Exec(U("TRUNCATE KASSORDER; INSERT INTO KASSORDER (Code, FlgDir, Stat, NumDoc, DateDoc, DateReg, SumDoc, SprKor, CodeKor, Osnov,"
                " CodeType, FlgAcc, BudCode, RegCode) VALUES (60, 1, 1, 9, '") + Iso(3, 10) + U("', '") + Iso(3, 10) +
              U("', 250, 3, 1, 'Под отчет', 901, 0, 5, 7)"));
  const auto state = [this] {
    return Scalar(QStringLiteral("SELECT k.FlgAcc||'/'||COALESCE((SELECT string_agg(d.RspMis||':'||d.SumDoc::numeric(19,2)||':'||d.FlgDir, ',')"
                                 " FROM RSPDOC d WHERE d.Table_Id='korder' AND d.CodeDoc=k.Code),'-') FROM KASSORDER k WHERE k.Code=60"));
  };
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION tst_refuse_mis() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF NEW.RspMis=2 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
                             "CREATE TRIGGER tst_refuse_mis BEFORE UPDATE ON RSPDOC FOR EACH ROW EXECUTE FUNCTION tst_refuse_mis();"));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_FALSE(MoveCashOrderToReport(Db->DatabaseName, 60, 2));
  }
  Admin->Exec(QStringLiteral("DROP TRIGGER tst_refuse_mis ON RSPDOC; DROP FUNCTION tst_refuse_mis();"));
  EXPECT_EQ(state(), QStringLiteral("0/-"));
  EXPECT_TRUE(MoveCashOrderToReport(Db->DatabaseName, 60, 2));
  EXPECT_EQ(state(), QStringLiteral("1/2:250.00:0")) << "an expense order is money issued to the person";
}

// A document the cash desk made, and one whose entries lie in a closed period, open for viewing.
TEST_F(RspListsTest, CashAndClosedDocumentsOnlyViewed) {
  CloseBefore(3, 5);
  TGridRspDoc list;
  list.FltDateReg->SetIsOn(false);
  Open(list);
  struct Case {
    int Code;
    int Asked;
    int Result;
    int Messages;
    const char* Message;
  };
  for (const Case& c : {Case{11, actChange, actView, 1, "Документ введен в кассе"},
                        Case{10, actDelete, actView, 2, "Дата документа \rменьше даты последнего закрытого периода проводок"},
                        Case{14, actChange, actChange, 0, ""}, Case{10, actCopy, actCopy, 0, ""}}) {
    amb::test::ScriptedPrompter prompter;
    for (int i = 0; i < c.Messages; ++i) prompter.Answer(IDOK);
    int action = c.Asked;
    list.CheckAction(action, Variant(c.Code));
    EXPECT_EQ(action, c.Result) << c.Code;
    // The open-date check says its own word first.
    const QStringList texts = prompter.Texts();
    EXPECT_EQ(texts.isEmpty() ? QString() : texts.last(), U(c.Message)) << c.Code;
  }
  Free(list);
}

// ==== the reports list ====

// Sums by documents (one without direction counts in neither); an empty report has the rest 0 and
// counts as open: "Ненулевой остаток" yes keeps it, no drops it.
TEST_F(RspListsTest, ReportSumsAndNonZeroRest) {
  TGridRspMis list;
  list.FindMasterKind();
  ASSERT_EQ(list.MasterKind, 0);
  list.FltDateReg->SetIsOn(false);
  const QStringList fields{QStringLiteral("Id"), QStringLiteral("SumIn"), QStringLiteral("SumOut"), QStringLiteral("SumDif"),
                           QStringLiteral("Closed")};
  struct Case {
    const char* Name;
    bool On;
    bool Value;
    QStringList Rows;
    const char* Totals;
  };
  for (const Case& c :
       {Case{"off", false, false, {"1|1 000,00р|300,00р|700,00р|", "2||||", "3||||", "4|100,00р|100,00р||*"},
             " Кол-во документов: 4 Приход: 1100,00 Расход: 400,00 Остаток: 700,00"},
        Case{"yes", true, true, {"1|1 000,00р|300,00р|700,00р|", "2||||", "3||||"}, " Кол-во документов: 3 Приход: 1000,00 Расход: 300,00 Остаток: 700,00"},
        Case{"no", true, false, {"4|100,00р|100,00р||*"}, " Кол-во документов: 1 Приход: 100,00 Расход: 100,00 Остаток: 0,00"}}) {
    list.FltSumRestExist->Value = c.Value;
    list.FltSumRestExist->SetIsOn(c.On);
    Open(list);
    EXPECT_EQ(Rows(list, fields), c.Rows) << c.Name;
    EXPECT_EQ(list.TotalsText(), U(c.Totals)) << c.Name;
  }
  // The empty report's rest is a zero, not a missing value.
  list.FltSumRestExist->SetIsOn(false);
  Open(list);
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("Id"), Variant(2), {}));
  EXPECT_TRUE(ds->FieldByName(QStringLiteral("SumIn"))->IsNull());
  EXPECT_FALSE(ds->FieldByName(QStringLiteral("SumDif"))->IsNull());
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SumDif"))->AsCurrency(), Currency());
  Free(list);
}

// The reports list printed as "Печать" prints it, its comments whole: every page it takes names
// each report by its date and person.
TEST_F(RspListsTest, ReportsPrintNamesThemOnEveryPage) {
  Admin->Exec(U("UPDATE RspMission SET Comm='Командировка в Москву на семинар по бюджетному учету и отчетности' WHERE Id IN (1, 2);"));
  prtest::TPdfPrint printer;
  TGridRspMis list;
  list.FindMasterKind();
  list.FltDateReg->SetIsOn(false);
  Open(list);
  list.show();
  QApplication::processEvents();
  const QList<prtest::TPdfPageWords> pages = printer.Pages([&] { list.PrintGrid(1); });
  list.close();
  Free(list);
  ASSERT_FALSE(pages.isEmpty());
  int rests = 0;
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList words = prtest::WordTexts(pages.at(i));
    for (const QString& key : {U("Дата"), U("Ф.И.О."), DateToStrDmy(D(3, 1)), DateToStrDmy(D(3, 7)), U("Иванов"), U("Петров")})
      EXPECT_TRUE(words.contains(key)) << key.toStdString() << ": " << words.join(QLatin1Char(' ')).toStdString();
    rests += int(words.count(U("700,00р")));
  }
  EXPECT_EQ(rests, 1) << "the rest once";
}

// Under a card only the person's reports from the card's balance date; a new one is dated so.
TEST_F(RspListsTest, ReportsUnderCard) {
  SetCurrentBudCode(5);
  TRspCardRec card;
  card.ClearValues();
  card.FieldByName(QStringLiteral("CodeEmp"))->SetAsInteger(1);
  card.FieldByName(QStringLiteral("DateRest"))->SetAsDateTime(D(3, 2));
  TGridRspMis list;
  list.SetMasterRecord(&card);
  list.FindMasterKind();
  ASSERT_EQ(list.MasterKind, 1);
  EXPECT_EQ(list.FltDateReg, nullptr) << "no filter fields under a card";
  Open(list);
  EXPECT_EQ(Rows(list, {QStringLiteral("Id")}), QStringList{QStringLiteral("2")});
  int action = actAdd;
  list.CheckAction(action, Variant(0));
  ASSERT_EQ(action, int(actAdd));
  EXPECT_EQ(list.DataRec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(3, 2));
  EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("CodeEmp")), 1);
  EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("BudCode")), 5);
  EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("Reg")), 7);
  Free(list);
}

// The cash order journal's selector: only the order's person with something left (or nothing
// yet), whatever the date; a new report is the person's, dated and centred as the order.
TEST_F(RspListsTest, CashOrderSelector) {
  SetCurrentBudCode(5);
  Admin->Exec(U("TRUNCATE KASSORDER; INSERT INTO KASSORDER (Code, FlgDir, DateDoc, DateReg, SumDoc, SprKor, CodeKor, BudCode, RegCode)"
                " VALUES (60, 1, '") + Iso(4, 1) + U("', '") + Iso(4, 1) + U("', 250, 3, 2, 5, 9)"));
  TKasOrdRec order;
  ASSERT_TRUE(order.ReadByKey(Variant(60)));
  TGridRspMis list;
  list.SetupCashOrderSelector(&order);
  EXPECT_EQ(list.MasterKind, 2);
  EXPECT_TRUE(InActionSet(actSelect, list.Actions));
  EXPECT_FALSE(list.FltEmp->UsrEdit);
  Open(list);
  EXPECT_EQ(Rows(list, {QStringLiteral("Id")}), QStringList{QStringLiteral("3")}) << "report 4 is balanced, 1 and 2 are another's";
  int action = actAdd;
  list.CheckAction(action, Variant(0));
  ASSERT_EQ(action, int(actAdd));
  EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("CodeEmp")), 2);
  EXPECT_EQ(list.DataRec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(4, 1));
  EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("Reg")), 9);
  Free(list);
}

// Without a budget on the main form the add asks one: cancelled, nothing is added.
TEST_F(RspListsTest, NewReportAsksBudget) {
  SetCurrentBudCode(0);
  int asked = 0;
  Variant answer(0);
  TRefClass::RunSelectWindow = [&](TRefClass& Ref, const TRefSelectRequest&) {
    ++asked;
    EXPECT_EQ(&Ref, BudgetRef());
    return answer;
  };
  TGridRspMis list;
  list.FindMasterKind();
  list.FltDateReg->SetIsOn(false);
  Open(list);
  for (int budget : {0, 6}) {
    answer = Variant(budget);
    int action = actAdd;
    list.CheckAction(action, Variant(0));
    EXPECT_EQ(action, budget == 0 ? int(actNone) : int(actAdd)) << budget;
    if (budget != 0) {
      EXPECT_EQ(FieldIntOf(list.DataRec, QStringLiteral("BudCode")), 6);
    }
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RspMission")), QStringLiteral("4"));
  Free(list);
}

// A report with entries of a closed period opens for viewing instead of being deleted.
TEST_F(RspListsTest, ReportWithClosedEntriesNotDeleted) {
  CloseBefore(3, 5);
  TGridRspMis list;
  list.FindMasterKind();
  list.FltDateReg->SetIsOn(false);
  Open(list);
  for (int id : {1, 4}) {
    amb::test::ScriptedPrompter prompter;
    if (id == 1) prompter.Answer(IDOK);
    int action = actDelete;
    list.CheckAction(action, Variant(id));
    EXPECT_EQ(action, id == 1 ? int(actView) : int(actDelete)) << id;
    EXPECT_EQ(prompter.Texts().contains(U("Есть проводки из закрытого периода проводок")), id == 1) << id;
  }
  Free(list);
}

// Deleting report 1 from the list releases its issue and its return: they belong to no report
// and still count for their person; the other reports keep theirs.
TEST_F(RspListsTest, DeletedReportReleasesItsDocuments) {
  TGridRspMis list;
  list.FindMasterKind();
  list.FltDateReg->SetIsOn(false);
  Open(list);
  ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("Id"), Variant(1), {}));
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormRspMis*>(Window);
    ASSERT_NE(form, nullptr);
    form->BtnOk->click();
  });
  list.BtnDelete->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM RspMission WHERE Id=1")), QStringLiteral("0"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Code||':'||COALESCE(RspMis,0), ',' ORDER BY Code) FROM RSPDOC")),
            QStringLiteral("10:0,11:0,12:0,13:3,14:4,15:4"));
  Free(list);
}

// The demo rows: the reports list shows the trip with 1000.00 issued, 300.00 returned and 700.00
// left, and the report without documents with nothing left; the screens come from them.
TEST(RspListsDemo, ReportsListShowsDemoSums) {
  ResetBuhState();
  ResetBudgetState();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  auto arm = amb::test::OpenDemoWorkstation(admin);
  TAmbDatabase* db = CurrentDatabase();
  static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 20;
  static_cast<TBuhSection*>(arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")))->SetDatabase(db);
  arm->AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP"));
  SetCurrentBudCode(1);
  // Every accountable person with a card is an employee the centre's look-ups offer.
  EXPECT_EQ(admin.Scalar(QStringLiteral("SELECT count(*) FROM RSPCARD c JOIN Employee Emp ON Emp.KeyEmp=c.CodeEmp WHERE (") +
                         EmpCouCondition(QStringLiteral("Emp.")) + QStringLiteral(") IS NOT TRUE")),
            QStringLiteral("0"));
  {
    TGridRspMis reports;
    reports.NonModal = true;
    reports.AskFilter = false;
    reports.resize(1200, 300);
    reports.Execute();
    QApplication::processEvents();
    ASSERT_EQ(reports.MasterKind, 0);
    EXPECT_EQ(Rows(reports, {QStringLiteral("Id"), QStringLiteral("FIO"), QStringLiteral("SumIn"), QStringLiteral("SumOut"), QStringLiteral("SumDif")}),
              (QStringList{U("1|Смирнов Андрей Петрович|1 000,00р|300,00р|700,00р"), U("2|Кузнецова Ольга Ивановна|500,00р|450,00р|50,00р"),
                           U("3|Смирнов Андрей Петрович|||")}));
    EXPECT_EQ(reports.TotalsText(), U(" Кол-во документов: 3 Приход: 1500,00 Расход: 750,00 Остаток: 750,00"));
    EXPECT_TRUE(reports.windowTitle().startsWith(U("Авансовые отчеты ")));
    EXPECT_TRUE(amb::test::grabPng(&reports, amb::test::screensFolder() + QStringLiteral("/advance_reports_list.png")));
    reports.close();
  }
  {
    TGridRspDoc docs;
    docs.NonModal = true;
    docs.AskFilter = false;
    docs.resize(1200, 300);
    docs.Execute();
    QApplication::processEvents();
    EXPECT_EQ(docs.GetRecordCount(), 5);
    EXPECT_EQ(docs.TotalsText(), U(" Кол-во документов: 5 Приход: 1700,00 Расход: 750,00 Остаток: 950,00"));
    EXPECT_TRUE(amb::test::grabPng(&docs, amb::test::screensFolder() + QStringLiteral("/advance_docs_list.png")));
    docs.close();
  }
  arm.reset();
  ResetBudgetState();
  FreeCurrentDatabase();
}

}  // namespace

namespace {

// Clicks the list's button of Action as a clerk would.
void ClickAction(TGridRspDoc& List, QAction* Action) {
  auto* button = qobject_cast<QAbstractButton*>(List.ButtonBar->widgetForAction(Action));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
}

}  // namespace

// "Приход" opens a new document's window and writes nothing while it stands open: neither the
// document nor, on a new report's documents page, the report. The document's "Сохранить" stores
// a new report with it; "Нет" to the report's "Сохранить?" leaves the tables as they were.
TEST_F(RspListsTest, NewDocumentWaitsForSave) {
  InstallRspDocumentsPage();
  SetCurrentBudCode(5);
  Admin->Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('rspmission', 'id'), 100);"
                             "SELECT setval(pg_get_serial_sequence('rspdoc', 'code'), 100)"));
  amb::test::ScriptedPrompter prompter;
  const auto counts = [this] { return Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM RspMission)||'/'||(SELECT COUNT(*) FROM RSPDOC)")); };
  const QString before = counts();
  QString whileOpen;
  bool docSeen = false, saveDoc = false;
  // The document window: the tables are read while it stands, then it is left or saved.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* doc = qobject_cast<TChildFormAvto*>(w); doc && doc->isVisible() && doc->objectName() == QStringLiteral("FormRspDoc")) {
        if (docSeen) return;
        docSeen = true;
        whileOpen = counts();
        if (saveDoc) {
          doc->BtnOk->click();
        } else {
          prompter.Answer(IDNO);
          doc->BtnCancel->click();
          prompter.Clear();
        }
        return;
      }
  });
  watch.start(20);
  const auto add = [&](TGridRspDoc& List) {
    docSeen = false;
    whileOpen.clear();
    ClickAction(List, List.BtnAdd);
    for (int i = 0; i < 100 && !docSeen; ++i) QTest::qWait(20);
    QTest::qWait(50);
  };
  {
    TGridRspDoc list;
    list.FltDateReg->SetIsOn(false);
    Open(list);
    list.show();
    add(list);
    EXPECT_TRUE(docSeen) << "the standalone list";
    EXPECT_EQ(whileOpen, before) << "the standalone list";
    EXPECT_EQ(counts(), before);
    Free(list);
  }
  for (bool save : {false, true}) {
    saveDoc = save;
    TRspMisRec mis;
    mis.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::Today());
    for (const auto& [name, value] : {std::pair{"CodeEmp", 1}, {"BudCode", 5}, {"Reg", 7}})
      mis.FieldByName(QLatin1String(name))->SetAsInteger(value);
    std::unique_ptr<TFormRspMis> form(TChildFormAvto::CreateForRecord<TFormRspMis>(nullptr, actAdd, &mis));
    form->show();
    QApplication::processEvents();
    auto* page = qobject_cast<TGridRspDoc*>(form->GetPageForm(0));
    ASSERT_NE(page, nullptr);
    add(*page);
    EXPECT_TRUE(docSeen) << save;
    EXPECT_EQ(whileOpen, before) << save << ": a new report";
    if (save) {
      // The report is stored with its document, which belongs to it and shows on its page.
      const QString report = Scalar(QStringLiteral("SELECT MAX(Id) FROM RspMission"));
      EXPECT_EQ(report, QStringLiteral("101"));
      EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Code||':'||RspMis, ',') FROM RSPDOC WHERE Code>100")), QStringLiteral("101:") + report);
      EXPECT_EQ(page->GetRecordCount(), 1);
    } else {
      EXPECT_EQ(counts(), before);
    }
    prompter.Answer(IDNO);
    form->BtnCancel->click();
    QApplication::processEvents();
    EXPECT_EQ(counts(), before) << save << ": a new report left unsaved";
    prompter.Clear();
  }
}

namespace {

// "Из кассы" on a new report's documents page stores the report with the order moved into it, and
// the page shows the order; "Нет" to the report's "Сохранить?" takes back both, the order free
// again. On a stored report "Нет" takes the move back too.
TEST_F(RspListsTest, CashOrderMovedIntoANewReportGoesWithIt) {
  InstallRspDocumentsPage();
  SetCurrentBudCode(5);
  Admin->Exec(U("TRUNCATE KASSORDER; INSERT INTO KASSORDER (Code, FlgDir, DateDoc, DateReg, SumDoc, SprKor, CodeKor, BudCode, RegCode, NumDoc)"
                " VALUES (60, 1, '") + Iso(4, 1) + U("', '") + Iso(4, 1) + U("', 250, 3, 1, 5, 7, 3);"
                "SELECT setval(pg_get_serial_sequence('rspmission', 'id'), 100);"));
  RspDocHooks::SelectCashOrder = [](QWidget*, const QString&) { return 60; };
  const auto state = [this] {
    return Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM RspMission)||'/'||(SELECT COALESCE(flgacc,0) FROM KASSORDER WHERE Code=60)||'/'||"
                                 "COALESCE((SELECT string_agg(COALESCE(RspMis,0)::text, ',') FROM RSPDOC WHERE Table_Id='korder' AND CodeDoc=60),'-')"));
  };
  const QString before = state();
  ASSERT_EQ(before.section(QLatin1Char('/'), 1), U("0/-"));
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "a stored report" : "a new report");
    amb::test::ScriptedPrompter prompter;
    TRspMisRec mis;
    if (stored) {
      ASSERT_TRUE(mis.ReadByKey(Variant(1)));
    } else {
      mis.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::Today());
      for (const auto& [name, value] : {std::pair{"CodeEmp", 1}, {"BudCode", 5}, {"Reg", 7}})
        mis.FieldByName(QLatin1String(name))->SetAsInteger(value);
    }
    std::unique_ptr<TFormRspMis> form(TChildFormAvto::CreateForRecord<TFormRspMis>(nullptr, stored ? actChange : actAdd, &mis));
    form->show();
    QApplication::processEvents();
    auto* page = qobject_cast<TGridRspDoc*>(form->GetPageForm(0));
    ASSERT_NE(page, nullptr);
    const int rows = page->GetRecordCount();
    ClickAction(*page, page->BtnAddFromKas);
    const QString report = stored ? U("1") : Scalar(QStringLiteral("SELECT MAX(Id) FROM RspMission"));
    EXPECT_NE(report, U("100")) << "the new report is stored with the order";
    EXPECT_EQ(state().section(QLatin1Char('/'), 1), U("1/") + report) << "the order's document is in the report, not in report 0";
    EXPECT_EQ(page->GetRecordCount(), rows + 1);
    prompter.Answer(IDNO);
    form->BtnCancel->click();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
    EXPECT_EQ(state(), before) << "left unsaved: the report and the move taken back";
  }
  RspDocHooks::SelectCashOrder = nullptr;
}

}  // namespace
