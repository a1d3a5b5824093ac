// The universal documents list: its rows and buttons, the entries statement, the sending to the
// higher body and the accounting certificate, driven as the chief accountant drives them.
#include "AmbDBGrid.h"
#include "AmbVariant.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FormUD.h"
#include "GridUD.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "PrSprBuh.h"
#include "ScriptedPrompter.h"
#include "SprRef.h"
#include "WindowActions.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using ledgertest::U;

namespace {

// Cases add documents and entries by SQL through the base fixture, open the list with OpenList and
// act on it as its buttons would, then compare the stored rows. The fixture's defaults are chart
// P1, budget 5 and centre 7; a case that needs others sets them before opening the list.
class GridUDTest : public ledgertest::LedgerTest {
protected:
  void TearDown() override {
    List.reset();
    // The print hook is global and would outlive the folder and the list of workbooks of the case
    // that set it.
    XLPrintWorkbookHook = nullptr;
    LedgerTest::TearDown();
  }
  // Opens a fresh list that does not block the case. List owns it, so the returned pointer ends
  // with the next call or the reset in TearDown.
  TGridUD* OpenList() {
    List = std::make_unique<TGridUD>();
    List->NonModal = true;
    // The documents of the fixture lie outside the current month.
    List->FltDateReg->SetIsOn(false);
    List->Execute();
    QApplication::processEvents();
    return List.get();
  }
  // Marks the documents with the given keys in the open list. A mark is put on the current row, so
  // each document is located first, and the last one stays current. A key that is not listed fails
  // the case and ends the marking, but the assertion returns only from this method, not from the
  // caller.
  void Mark(const QList<int>& Keys) {
    TDataSet* ds = List->GetDataSet();
    for (int key : Keys) {
      ASSERT_TRUE(ds->Locate(QStringLiteral("KeyDoc"), Variant(key), 0)) << key;
      List->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
    }
  }
  std::unique_ptr<TGridUD> List;
};

TEST_F(GridUDTest, ListsTheDocumentsOfTheBudgetAndChart) {
  const int a = AddDoc("U-1", 6, 10, "100");
  // Centre 7 and flag 1: this is the correcting document of the case.
  const int b = AddDoc("U-2", 6, 11, "50", 7, 1);
  Admin->Exec(QStringLiteral("INSERT INTO BUHUNIDOC (NumDoc, DateReg, BudCode, Reg, Plan_Id) VALUES ('X', '%1', 6, 7, 'P1'), ('Y', '%1', 5, 7, 'P2')")
                  .arg(Iso(6, 12)));
  TGridUD* list = OpenList();
  // X is left out by its budget and Y by its chart, which leaves U-1 and U-2.
  EXPECT_EQ(list->GetRecordCount(), 2) << list->qSelect->SQL().Text().toStdString();
  TDataSet* ds = list->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("KeyDoc"), Variant(b), 0));
  // Flag 1 is shown as a letter; an ordinary document shows only blanks.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("FlgTypeStr"))->AsString(), U("К"));
  ASSERT_TRUE(ds->Locate(QStringLiteral("KeyDoc"), Variant(a), 0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("FlgTypeStr"))->AsString().trimmed(), QString());
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Reg"))->DisplayText(), CouNumberText(7));
  EXPECT_TRUE(list->windowTitle().startsWith(U("Типовые документы "))) << list->windowTitle().toStdString();
  EXPECT_TRUE(list->windowTitle().endsWith(U("(Городской бюджет)"))) << list->windowTitle().toStdString();
  EXPECT_TRUE(list->BtnAdd->isEnabled());
  EXPECT_TRUE(list->BtnAddCor->isEnabled());
  // The document types are a plain reference of the common table.
  EXPECT_NE(dynamic_cast<TSprRef*>(DocTypeRef()), nullptr);
  // No send button outside the head body.
  EXPECT_EQ(list->BtnSend, nullptr);
  // "Корректирующие" lists the correcting documents only.
  auto* type = static_cast<TFltSelectValue*>(list->FltFlgType);
  // The filter compares with the stored flag, so "1" leaves U-2 alone.
  type->SetValueText(0, QStringLiteral("1"));
  type->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(list->GetRecordCount(), 1) << list->qSelect->SQL().Text().toStdString();
  // Switched off again, since the count of three below is to include the ordinary documents.
  type->SetIsOn(false);

  // Without a current budget: every budget, but nothing can be added.
  SetCurrentBudCode(0);
  // The budget is taken into account when the rows are read, so the open list must be reopened. X
  // now joins U-1 and U-2; Y still belongs to another chart.
  list->Reopen();
  list->RefreshActionControls();
  EXPECT_EQ(list->GetRecordCount(), 3);
  EXPECT_FALSE(list->BtnAdd->isEnabled());
  EXPECT_FALSE(list->BtnAddCor->isEnabled());
}

// A correcting document is an add with the flag; its new row carries the list's defaults.
TEST_F(GridUDTest, CorrectionAddsACorrectingDocument) {
  AddDoc("U-1", 6, 10, "100");
  TGridUD* list = OpenList();
  // The date last used for a document is what a new row starts with, as checked below.
  SetBuhCurDocDate(D(6, 15));
  // CheckAction takes the action by reference and may replace it, so it is passed in a variable
  // and read back afterwards.
  int action = actAddCorrection;
  list->CheckAction(action, Variant(0));
  EXPECT_EQ(action, actAdd);
  TFldsRec* rec = list->DataRec;
  EXPECT_EQ(rec->FieldByName(QStringLiteral("FlgType"))->GetAsInteger(), 1);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("Reg"))->GetAsInteger(), 7);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("BudCode"))->GetAsInteger(), 5);
  EXPECT_EQ(rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), D(6, 15));
  // The same record serves the next add. The flag set by the correction must not stay in it, or an
  // ordinary document would be stored as a correcting one.
  action = actAdd;
  list->CheckAction(action, Variant(0));
  EXPECT_EQ(rec->FieldByName(QStringLiteral("FlgType"))->GetAsInteger(), 0);
}

// Change and delete of a document in the closed period open it for viewing.
TEST_F(GridUDTest, ClosedPeriodDocumentsOpenForViewing) {
  // With the period closed before 1 June, the document of 20 May is closed and the one of 10 June
  // is open.
  CloseBefore(6, 1);
  const int old = AddDoc("U-0", 5, 20, "10");
  const int open = AddDoc("U-1", 6, 10, "10");
  TGridUD* list = OpenList();
  amb::test::ScriptedPrompter prompter;
  // One message for the change and one for the deletion of the closed document; the open one takes
  // no answer.
  prompter.Answer(IDOK).Answer(IDOK);
  for (int act : {actChange, actDelete}) {
    // A copy is passed because the call rewrites it to viewing; it is set again before the open
    // document is tried.
    int action = act;
    list->CheckAction(action, Variant(old));
    EXPECT_EQ(action, actView) << act;
    action = act;
    list->CheckAction(action, Variant(open));
    EXPECT_EQ(action, act) << act;
  }
}

// The entries of the filtered documents whatever the budget of the list, then the total.
TEST_F(GridUDTest, EntriesStatementOfTheListedDocuments) {
  const int a = AddDoc("U-1", 6, 10, "300", 7, 0, "первый");
  const int b = AddDoc("U-2", 6, 11, "50", 7, 0, "второй");
  // Moved to budget 6, the second document leaves the list but is still expected in the statement.
  Admin->Exec(QStringLiteral("UPDATE BUHUNIDOC SET BudCode=6 WHERE KeyDoc=%1").arg(b));
  // A document of chart P2, whose entry of 9 must appear neither in the rows nor in the total.
  const int other = Scalar(QStringLiteral("INSERT INTO BUHUNIDOC (NumDoc, DateReg, BudCode, Plan_Id) VALUES ('Y','%1',5,'P2') RETURNING KeyDoc")
                               .arg(Iso(6, 12)))
                        .toInt();
  AddEntry(a, "101.1", "201", "100", 6, 10, "U-1");
  AddEntry(a, "101.2", "201", "200", 6, 10, "U-1");
  AddEntry(b, "201", "401.10", "50", 6, 11, "U-2");
  AddEntry(other, "201", "401.10", "9", 6, 12, "Y");
  TGridUD* list = OpenList();
  // Only U-1 is listed, so any row of U-2 below comes from the statement leaving the budget aside.
  ASSERT_EQ(list->GetRecordCount(), 1);
  TGridUDProv statement(list);
  statement.setWindowFlag(Qt::Window, true);
  // The statement selects its documents through the filter of the open list, so the filter is
  // handed over before the rows are read.
  statement.ListFilter = static_cast<TDBFlt*>(list->Flt);
  statement.Reopen();
  TDataSet* ds = statement.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("no"))->AsString() + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("comm"))->AsString() +
                QLatin1Char(' ') + ds->FieldByName(QStringLiteral("numdoc"))->AsString() + QLatin1Char(' ') +
                ds->FieldByName(QStringLiteral("deb"))->AsString() + QLatin1Char('>') + ds->FieldByName(QStringLiteral("cre"))->AsString() +
                QLatin1Char('=') + QString::number(ds->FieldByName(QStringLiteral("sumprv"))->AsFloat());
  // Two entries of U-1, one of U-2 and the total.
  ASSERT_EQ(rows.size(), 4);
  // The total is 100 + 200 + 50 = 350. Its place at the end is checked here because the sorting
  // below would hide it. The number and the accounts are empty in this row, hence the two blanks.
  EXPECT_EQ(rows.last(), U("2 Итого по документам  >=350"));
  // Sorted so that the comparison does not depend on the order of the entries.
  rows.sort();
  EXPECT_EQ(rows.join(QStringLiteral("; ")), U("1 второй U-2 201>401.10=50; 1 первый U-1 101.1>201=100; 1 первый U-1 101.2>201=200; "
                                              "2 Итого по документам  >=350"));
}

// Three marked documents sent: three new ones at centre 100 with the negated entries of the open
// period, the note in the sources' comments, the list standing on the last new document.
TEST_F(GridUDTest, SendingMarkedDocumentsToTheHigherBody) {
  CloseBefore(6, 1);
  // Set before the list is opened: the send button exists at centre 100 but not at the fixture's
  // centre 7.
  Cou->CouNo = 100;
  const int a = AddDoc("U-1", 6, 10, "300", 100, 0, "первый");
  const int b = AddDoc("U-2", 6, 11, "80", 100, 0, "второй");
  const int c = AddDoc("U-3", 5, 20, "40", 100, 0, "");
  AddEntry(a, "101.1", "201", "100", 6, 10, "U-1", "CBC1", 100);
  AddEntry(a, "101.2", "201", "200", 6, 12, "U-1", "CBC1", 100);
  // Of the two entries of U-2, this one of 25 May lies in the closed period and is not sent; the
  // one of 11 June is. The new document is therefore -50 and not -80.
  AddEntry(b, "101.1", "201", "30", 5, 25, "U-2", "CBC1", 100);
  AddEntry(b, "101.1", "201", "50", 6, 11, "U-2", "CBC1", 100);
  // U-3 has no entry in the open period, so its new document is stored with a sum of 0 and no
  // entries.
  AddEntry(c, "101.1", "201", "40", 5, 20, "U-3", "CBC1", 100);
  TGridUD* list = OpenList();
  ASSERT_NE(list->BtnSend, nullptr);
  EXPECT_TRUE(list->BtnSend->text().contains(HigherBodyName()));
  Mark({a, b, c});
  amb::test::ScriptedPrompter prompter;
  // A single question covers all marked documents and names their number.
  prompter.Answer(IDYES);
  list->SendToHigher();
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().first().contains(QStringLiteral("(3)"))) << prompter.Texts().first().toStdString();
  // The marks are cleared after sending, so a second press does not send the same documents again
  // by their old marks.
  EXPECT_EQ(list->DataGrid()->SelectedRows().Count(), 0);
  const QString note = SendingNote();
  // The note is put before the existing comment. U-3 had none, so its comment is the note alone.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Comm, '|' ORDER BY KeyDoc) FROM BUHUNIDOC WHERE KeyDoc IN (%1,%2,%3)").arg(a).arg(b).arg(c)),
            note + U("первый|") + note + U("второй|") + note);
  // Describes each new document as its number, centre and sum, followed by its entries with their
  // amount, three centres and date. New documents are found by keys above that of U-3, the last
  // one added by the case, and their entries must carry the new key in both Doc_Id and HDoc_Id.
  const QString sent = Scalar(QStringLiteral(
      "SELECT string_agg(d.NumDoc||' '||d.Reg||' '||d.SumDoc::numeric(19,2)||' ['||COALESCE((SELECT string_agg(p.SumPrv::numeric(19,2)||'@'||"
      "p.Reg||'/'||p.DebReg||'/'||p.CreReg||' '||to_char(p.DateReg,'MM-DD'), ',' ORDER BY p.KeyProv) FROM BUHPROV p WHERE p.Table_Id='unidoc'"
      " AND p.Doc_Id=d.KeyDoc AND p.HDoc_Id=d.KeyDoc),'')||']', '; ' ORDER BY d.KeyDoc) FROM BUHUNIDOC d WHERE d.KeyDoc>%1").arg(c));
  // In the list's order: by date.
  EXPECT_EQ(sent.toStdString(),
            "U-3 100 0.00 []; U-1 100 -300.00 [-100.00@100/100/100 06-10,-200.00@100/100/100 06-12]; "
            "U-2 100 -50.00 [-50.00@100/100/100 06-11]");
  // Keys grow as documents are stored, so the highest is that of the last one sent, the copy of
  // U-2.
  const int last = Scalar(QStringLiteral("SELECT max(KeyDoc) FROM BUHUNIDOC")).toInt();
  EXPECT_EQ(list->CurrentKey().ToInt(), last);
}

// A failure while one document is sent leaves nothing of it (no copy, no entries, no note on
// its source), and the documents sent before it stay sent.
TEST_F(GridUDTest, AFailedSendLeavesNothingOfThatDocument) {
  CloseBefore(6, 1);
  Cou->CouNo = 100;
  const int a = AddDoc("U-1", 6, 10, "300", 100, 0, "первый");
  const int b = AddDoc("U-2", 6, 11, "80", 100, 0, "второй");
  AddEntry(a, "101.1", "201", "300", 6, 10, "U-1", "CBC1", 100);
  AddEntry(b, "101.1", "201", "80", 6, 11, "U-2", "CBC1", 100);
  // The note on the second source fails, after its copy and the copy's entries were written.
  Admin->Exec(QStringLiteral(
      "CREATE OR REPLACE FUNCTION t_fail_note() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
      " IF NEW.KeyDoc = %1 AND NEW.Comm IS DISTINCT FROM OLD.Comm THEN RAISE EXCEPTION 'injected'; END IF;"
      " RETURN NEW; END $$;"
      "CREATE TRIGGER t_fail_note BEFORE UPDATE ON BUHUNIDOC FOR EACH ROW EXECUTE FUNCTION t_fail_note();").arg(b));
  // Removes the trigger and its function when the case is left, whether at its end, by a failed
  // assertion or by an exception. Otherwise they would stay on the table for later cases. It uses
  // the fixture's connection, which is still open when the locals of the case are destroyed.
  struct TDropTrigger {
    amb::pg::PgConnection& Admin;
    ~TDropTrigger() { Admin.Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail_note ON BUHUNIDOC; DROP FUNCTION IF EXISTS t_fail_note()")); }
  } drop{*Admin};
  TGridUD* list = OpenList();
  Mark({a, b});
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDYES);
  // U-1 is earlier by date and is sent whole; the trigger then stops U-2 at its last step.
  EXPECT_ANY_THROW(list->SendToHigher());
  // Only documents newer than both sources are read: one copy, that of U-1, with its one entry. A
  // copy of U-2 left behind would show up as a second part.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(d.NumDoc||' '||d.SumDoc::numeric(19,2)||' '||(SELECT count(*) FROM BUHPROV p"
                                  " WHERE p.Table_Id='unidoc' AND p.Doc_Id=d.KeyDoc), '; ' ORDER BY d.KeyDoc) FROM BUHUNIDOC d"
                                  " WHERE d.KeyDoc>%1").arg(b)),
            QStringLiteral("U-1 -300.00 1"));
  // The note stands in U-1 alone; the comment of U-2 is as it was.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Comm, '|' ORDER BY KeyDoc) FROM BUHUNIDOC WHERE KeyDoc IN (%1,%2)").arg(a).arg(b)),
            SendingNote() + U("первый|второй"));
}

// Without marks the current document is copied for the higher body: the date asked, the note in
// the comment, the entries negated at centre 100.
TEST_F(GridUDTest, SendingTheCurrentDocumentMakesACopy) {
  Cou->CouNo = 100;
  const int a = AddDoc("U-1", 6, 10, "300", 100, 0, "первый");
  AddEntry(a, "101.1", "201", "300", 6, 10, "U-1", "CBC1", 100);
  TGridUD* list = OpenList();
  ASSERT_NE(list->BtnSend, nullptr);
  bool sendCopy = false;
  QString comm;
  // Two windows come one after the other: the date, then the document. The handler of the second
  // is set inside that of the first, before OK is clicked, because that click lets the document
  // window open.
  amb::test::onModal([&](QWidget* Date) {
    auto* edit = Date->findChild<TDateEdit*>();
    if (edit) edit->setText(QDate(Y, 6, 15).toString(QStringLiteral("dd.MM.yyyy")));
    amb::test::onModal([&](QWidget* W) {
      if (auto* ud = qobject_cast<TFormUD*>(W)) {
        // The flag and the comment are copied out while the window is open and checked after
        // sending. A document window that never came would leave the flag false and fail the case.
        sendCopy = ud->SendCopy;
        comm = ud->Record->FieldByName(QStringLiteral("Comm"))->GetAsString();
        ud->BtnOk->click();
      } else {
        // Any other window is closed so that it does not hold up the run.
        W->close();
      }
    });
    if (auto* ok = Date->findChild<QPushButton*>(QStringLiteral("BtnOk"))) ok->click();
  });
  list->SendToHigher();
  QApplication::processEvents();
  EXPECT_TRUE(sendCopy);
  // The sending mode ends with the copy, so the next add in this list is an ordinary one.
  EXPECT_FALSE(list->SendMode);
  EXPECT_EQ(comm, SendingNote() + U("первый"));
  // Reads every document but the source, joined with its entries. One copy with one entry gives a
  // single part: the date typed in the window, and -300 both as the sum and as the entry.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(d.Reg||' '||to_char(d.DateReg,'MM-DD')||' '||d.SumDoc::numeric(19,2)||' '||p.SumPrv::numeric(19,2)||"
                                  "'@'||p.Reg||'/'||p.DebReg||'/'||p.CreReg, ';') FROM BUHUNIDOC d JOIN BUHPROV p ON p.Doc_Id=d.KeyDoc"
                                  " AND p.Table_Id='unidoc' WHERE d.KeyDoc<>%1").arg(a)),
            QStringLiteral("100 06-15 -300.00 -300.00@100/100/100"));
}

// Adds to the list fixture a current firm, a workstation label and a catcher for printed
// workbooks. The printing cases click the report menu and then look into Printed: its size tells
// whether anything was printed, and its entries lead to the sheets.
class CertificateTest : public GridUDTest {
protected:
  void SetUp() override {
    GridUDTest::SetUp();
    // The firm's name, numbers and accountant are the texts expected in the head and foot of the
    // certificate. It is deleted first so that the row of an earlier case does not clash.
    Admin->Exec(U("DELETE FROM XLReportHdr WHERE Name = '05040833 (Бухгалтерская справка)';"
                  "DELETE FROM Firm WHERE code = 701;"
                  "INSERT INTO Firm (code, shifr, name, Inn, KPP, OKPO, BuhFIO) VALUES (701, 'S', 'Школа № 5', '7701', '7702', '123', 'Петрова А.А.')"));
    SetCurrentFirmCode(701);
    // StoreTemplate files the template under the label of the current workstation, so the label
    // has to be set before it is called.
    Arm->SetArmLabel(QStringLiteral("chiefacc"));
    prtest::KeepPrintedWorkbooks(Dir, Printed);
  }
  void TearDown() override {
    // The current firm is global and would otherwise be seen by later cases.
    SetCurrentFirmCode(0);
    GridUDTest::TearDown();
  }
  // Stores the demo template under the workstation's label and the report's name. The values are
  // passed as parameters, so the template needs no quoting. Cases call it when they want printing
  // to succeed; until then the report finds no template.
  void StoreTemplate() {
    TAmbQuery q;
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES (:a, :n, :t)")});
    q.SetParamValue(QStringLiteral("a"), Variant(CurrentVirtualArm()->GetArmLabel()));
    q.SetParamValue(QStringLiteral("n"), Variant(SprBuhReportName()));
    q.SetParamValue(QStringLiteral("t"), Variant(SprBuhDemoTemplate()));
    q.ExecSQL();
  }
  QTemporaryDir Dir;
  QStringList Printed;
};

TEST_F(CertificateTest, FilledFromTheDocumentAndTheLegalEntity) {
  const int doc = AddDoc("U-7", 6, 9, "300");
  AddEntry(doc, "101.1", "201", "100", 6, 10, "U-7", "KBK1");
  AddEntry(doc, "101.2", "201", "200.5", 6, 10, "U-7", "KBK2");
  TGridUD* list = OpenList();
  // The certificate is made for the row the list stands on.
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("KeyDoc"), Variant(doc), 0));
  TPr_SprBuh menu;
  menu.OwnerWindow = list;
  menu.Kind = 1;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The first click, with no template stored, gives one message and prints nothing.
  menu.ReportMenuClick(1);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  EXPECT_TRUE(Printed.isEmpty());

  StoreTemplate();
  // The same menu object now succeeds: the template is looked up on each click, and its absence is
  // not remembered.
  menu.ReportMenuClick(1);
  ASSERT_EQ(Printed.size(), 1);
  // Each row of the sheet becomes one text with its cells parted by a bar, so a whole row can be
  // compared at once.
  const QStringList cells = prtest::SheetRows(Printed.first());
  const QString all = cells.join(QLatin1Char('\n'));
  EXPECT_TRUE(cells.contains(U("Школа № 5|Коды"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("ИНН 7701  КПП 7702|Форма по ОКУД|0504833"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("по ОКПО|123"))) << all.toStdString();
  // The document's own date, 9 June, appears once in words with the full year and once in digits
  // with a year of two digits, padded with a zero where needed.
  EXPECT_TRUE(cells.contains(U("за 9 июня %1|Дата|09/06/%2").arg(Y).arg(Y % 100, 2, 10, QLatin1Char('0')))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("Главный бухгалтер|Петрова А.А."))) << all.toStdString();
  // A date cell holds the number of the day, so the entry's date of 10 June is expected as a whole
  // number without a fraction.
  const QString serial = QString::number(D(6, 10).Value(), 'f', 0);
  EXPECT_TRUE(cells.contains(serial + U("|U-7|entry|101.1|KBK1|201|CBC1|100"))) << all.toStdString();
  // An entry has a row of its own, with the debit code that was passed to AddEntry beside the
  // debit account. The amount is 200.5, without a padded zero.
  EXPECT_TRUE(cells.contains(serial + U("|U-7|entry|101.2|KBK2|201|CBC1|200.5"))) << all.toStdString();
}

// Printing from a new document's window stores it first; a document that cannot be stored is
// not printed.
TEST_F(CertificateTest, PrintingANewDocumentStoresItFirst) {
  amb::test::ScriptedPrompter prompter;
  StoreTemplate();
  CloseBefore(6, 1);
  // The record belongs to the case and is declared before the window, so it outlives the window
  // and can be read after printing.
  auto rec = std::make_unique<TUDRec>(Db->DatabaseName);
  rec->ClearValues();
  rec->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(5);
  rec->FieldByName(QStringLiteral("Reg"))->SetAsInteger(7);
  rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(6, 10));
  rec->FieldByName(QStringLiteral("NumDoc"))->SetAsString(QStringLiteral("N-1"));
  std::unique_ptr<TFormUD> form(TChildFormAvto::CreateForRecord<TFormUD>(nullptr, actAdd, rec.get()));
  form->show();
  QApplication::processEvents();
  // Typed over the record's N-1, so that N-2 in the table proves that the window's contents were
  // stored and not the record as it was handed over.
  form->ENumDoc->setText(QStringLiteral("N-2"));
  TPr_SprBuh menu;
  menu.OwnerWindow = form.get();
  menu.Kind = 1;
  menu.ReportMenuClick(1);
  ASSERT_EQ(Printed.size(), 1);
  // The key is given when the document is stored. It is read from the same record the window works
  // on, and a zero would mean that nothing was saved.
  const int key = rec->FieldByName(QStringLiteral("KeyDoc"))->GetAsInteger();
  ASSERT_NE(key, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc FROM BUHUNIDOC WHERE KeyDoc=%1").arg(key)), QStringLiteral("N-2"));

  // Told when the date is taken and again when the save is refused.
  prompter.Answer(IDOK).Answer(IDOK);
  // 10 May lies in the closed period, so the save that printing needs is refused.
  form->EDateReg->setText(QDate(Y, 5, 10).toString(QStringLiteral("dd.MM.yyyy")));
  form->ENumDoc->setText(QStringLiteral("N-3"));
  menu.ReportMenuClick(1);
  // Still one workbook, and the table keeps N-2: neither the print nor the new number went
  // through.
  EXPECT_EQ(Printed.size(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc FROM BUHUNIDOC WHERE KeyDoc=%1").arg(key)), QStringLiteral("N-2"));
  // Back in the open period, so the refused date no longer stands in the window when it is left.
  form->EDateReg->setText(QDate(Y, 6, 10).toString(QStringLiteral("dd.MM.yyyy")));
  // Stored for its print, the document is asked about when the window is left.
  prompter.Answer(IDYES);
  form->BtnCancel->click();
  QApplication::processEvents();
}

}  // namespace
