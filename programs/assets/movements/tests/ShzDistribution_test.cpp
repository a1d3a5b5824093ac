// Distribution documents of charged depreciation on the real test cluster: the fill, its
// concurrency with another fill and with the roll-back, the freeing of charges, the postings
// and the accounting certificate.
#include <algorithm>
#include "../../register/tests/AssetsFixture.h"

#include "AmbDBGrid.h"
#include "AmbPageControl.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FltSelect.h"
#include "GridProvDoc.h"
#include "GridShzHdr.h"
#include "GuiTest.h"
#include "MFCalcAmort.h"
#include "MfRec.h"
#include "PrSprBuhOf.h"
#include "ScriptedPrompter.h"
#include "ShpzRef.h"
#include "ShzPostings.h"
#include "WindowActions.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <atomic>
#include <thread>

using namespace assetstest;

namespace {

// Sets up six cards, each with one February 2026 charge, so that a fill has something to take and
// something to pass over, and gives the tests helpers that read the result back as short texts.
// Charges of cards 1 to 3 are free; card 4's is zero, card 5's is already held by another
// document, and card 6 belongs to chart P2. Codes 1 and 2 are linked to a posting template and
// code 3 is not. Documents move from filling to posting to printing, and the tests enter at the
// stage they need.
class ShzTest : public AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    // Cleared at both ends of a test, so that what an earlier test left does not reach this one
    // and what this one leaves does not reach the next.
    ResetShpzRefState();
    CalcPeriod() = TDateTime::EncodeDate(2026, 2, 1);
    // Chart accounts are not truncated, hence ON CONFLICT DO NOTHING. The closing dates are
    // emptied because a date left by another test would refuse postings in February. The template
    // has two rows: one for the whole sum and one for 10 percent of it, so a line of 100 gives
    // entries of 100 and 10. Its debit is a marker that turns into the code's account, 401.20, in
    // the entries.
    Exec(U("TRUNCATE MfShzLst, MfShzHdr, BuhShz, buhoperref, buhhoper, buhdoper, BuhOperDoc, BUHPROV;"
           "UPDATE BuhSrcFin SET DateClose=NULL WHERE Id IN (5, 6);"
           "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name) VALUES ('P1','401.20','20','Расходы'), ('P1','104.3','3','Амортизация')"
           " ON CONFLICT DO NOTHING;"
           "INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (10,'P1','A','Износ');"
           "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value, Comm, DebCBC, DebCOSGU) VALUES"
           " (10,'P1','ДБ','104.3','',NULL,'Износ','K2','271'), (10,'P1','ДБ','104.3','%',10,'Налог','K1','272');"
           "INSERT INTO BuhShz (Code, Name, Account) VALUES (1,'Цех','401.20'), (2,'Склад','401.20'), (3,'Без операции','401.20');"
           "INSERT INTO buhoperref (dref_id, dtable_id, table_id, plan_id, Code) VALUES (1,'MfShzLst','BuhShz','P1',10),"
           " (2,'MfShzLst','BuhShz','P1',10);"));
    // Made before the cards' charges, since the charge of card 5 is stamped with this document's
    // key.
    Other = AddDoc("99", "2026-01-31");
    A = AddCard(1, "Станок", "1000");
    // The one card in budget 6. With card 1 under the same code but in budget 5, it makes a fill
    // of code 1 produce two lines.
    B = AddCard(2, "Стол", "500", "0", 0, "04", 20, "P1", 6);
    C = AddCard(3, "Шкаф", "300");
    Z = AddCard(4, "Стул", "100");
    S = AddCard(5, "Полка", "100");
    X = AddCard(6, "Чужой план", "100", "0", 0, "04", 20, "P2");
    Charge(A, 1, "10");
    Charge(B, 1, "20");
    Charge(C, 2, "30");
    Charge(Z, 2, "0");
    Charge(S, 1, "40", Other);
    Charge(X, 1, "50");
  }
  void TearDown() override {
    // The certificate tests set this global hook to a lambda that captures their fixture, so it
    // must be gone before the fixture is destroyed.
    XLPrintWorkbookHook = nullptr;
    CalcPeriod() = TDateTime();
    ResetShpzRefState();
    AssetsTest::TearDown();
  }
  // Inserts straight into the table, past the document window and its proposals; the month is
  // fixed to February 2026 to match the charges. Returns the new key.
  int AddDoc(const char* Num, const char* Date, int Reg = 20) {
    return Scalar(QStringLiteral("INSERT INTO MfShzHdr (NumDoc, DateReg, cMonYear, Reg) VALUES ('%1', '%2', '2026-02-01', %3) RETURNING i_Key")
                      .arg(QLatin1String(Num), QLatin1String(Date)).arg(Reg))
        .toInt();
  }
  // By default a line entered by hand in budget 5. IsAuto=1 is what marks a line as filled from
  // charges, and Lines() shows such a line with an asterisk.
  int AddLine(int Doc, int Code, const char* Sum, int Bud = 5, int Auto = 0) {
    return Scalar(QStringLiteral("INSERT INTO MfShzLst (HdrCode, Shz, BudCode, ResSum, IsAuto) VALUES (%1, %2, %3, %4, %5) RETURNING i_Key")
                      .arg(Doc).arg(Code).arg(Bud).arg(QLatin1String(Sum)).arg(Auto))
        .toInt();
  }
  // Doc is the document that holds the charge; 0 means the charge is free and a fill may take it.
  void Charge(int Card, int Code, const char* Sum, int Doc = 0) {
    Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode, LosCode, LastSum, CalcMY, ShzDocCode, Place) VALUES (%1, %2, %3, '2026-02-01', %4, '04')")
             .arg(Card).arg(Code).arg(QLatin1String(Sum)).arg(Doc));
  }
  // code:budget:sum of the document's lines (a filled line marked *).
  QString Lines(int Doc) {
    // string_agg over no rows gives NULL, which COALESCE turns into an empty text, so a document
    // without lines compares equal to QString(). The sum is cast to two places to give one fixed
    // spelling, such as 10.00.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(Shz||':'||BudCode||':'||ResSum::numeric(19,2)||CASE WHEN IsAuto=1 THEN '*' ELSE '' END,"
                                 " ' ' ORDER BY Shz, BudCode), '') FROM MfShzLst WHERE HdrCode=%1")
                      .arg(Doc));
  }
  // The cards whose charges the document holds, by card number.
  QString Stamped(int Doc) {
    // Read from the charges and not from the lines, so it can disagree with Lines() when a line is
    // removed without freeing what it took.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(c.OfcNum::text, ' ' ORDER BY c.OfcNum), '') FROM MFLoss l"
                                 " JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE l.ShzDocCode=%1")
                      .arg(Doc));
  }
  // Each entry of the document as line-code:debit:credit:sum:centres.
  QString Entries(int Doc) {
    // The three centres are joined without a separator: 202020 is centre 20 three times. Sorting
    // by the sum within a code puts the 10 percent entry before the full one. The inner join
    // leaves out entries whose line no longer exists.
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(l.Shz||':'||p.Deb||':'||p.Cre||':'||p.SumPrv::numeric(19,2)||':'||p.Reg||p.DebReg||p.CreReg,"
                                 " ' ' ORDER BY l.Shz, p.SumPrv), '') FROM BUHPROV p JOIN MfShzLst l ON l.i_Key=p.Doc_Id"
                                 " WHERE p.Table_Id='mfshzlst' AND p.HTable_Id='mfshzhdr' AND p.HDoc_Id=%1")
                      .arg(Doc));
  }
  int Other = 0, A = 0, B = 0, C = 0, Z = 0, S = 0, X = 0;
};

// ---- the fill ----

TEST_F(ShzTest, FillOffersUndistributedChargesAndTakesTheChosenCodes) {
  const int doc = AddDoc("1", "2026-02-15");
  amb::test::ScriptedPrompter guard;
  {
    // The block destroys this window before the second fill is opened, which has to read the
    // remaining charges afresh.
    TGridTempLst fill(doc);
    fill.NonModal = true;
    fill.Execute();
    QApplication::processEvents();
    TDataSet* ds = fill.GetDataSet();
    ASSERT_TRUE(ds && ds->Active());
    // Zero, stamped and other charts' charges are never offered.
    QStringList offered;
    // The offer is summed by code across budgets: 10 and 20 of cards 1 and 2 give "1:30". Code 2
    // shows the 30 of card 3, while the 40 held by the other document and the 50 of chart P2 would
    // raise code 1 if they were let in.
    for (ds->First(); !ds->Eof(); ds->Next())
      offered << ds->FieldByName(QStringLiteral("Shz"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("ResSum"))->AsCurrency().ToString();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("1:30"), QStringLiteral("2:30")}));
    // The mark counts, not the current row: code 1 is marked, code 2 is current.
    ASSERT_TRUE(ds->Locate(QStringLiteral("Shz"), Variant(1), 0));
    fill.DataGrid()->SelectedRows().SetCurrentRowSelected(true);
    ASSERT_TRUE(ds->Locate(QStringLiteral("Shz"), Variant(2), 0));
    fill.BtnSelect->trigger();
    QApplication::processEvents();
    // One code was marked, but its cards lie in budgets 5 and 6, so two lines are made.
    EXPECT_EQ(fill.LinesMade, 2);
  }
  // One line per budget of the code's cards.
  EXPECT_EQ(Lines(doc), QStringLiteral("1:5:10.00* 1:6:20.00*"));
  EXPECT_EQ(Stamped(doc), QStringLiteral("1 2"));
  {
    TGridTempLst fill(doc);
    fill.NonModal = true;
    fill.Execute();
    QApplication::processEvents();
    // Code 1 was taken by the first fill and is no longer offered; code 2 remains and is the
    // current row.
    ASSERT_EQ(fill.GetDataSet()->RecordCount(), 1);
    // Without marks the current row is taken.
    fill.BtnSelect->trigger();
    QApplication::processEvents();
  }
  EXPECT_EQ(Lines(doc), QStringLiteral("1:5:10.00* 1:6:20.00* 2:5:30.00*"));
  EXPECT_EQ(Stamped(doc), QStringLiteral("1 2 3"));
  // The other document still has its charge after both fills: stamps that exist are not moved.
  EXPECT_EQ(Stamped(Other), QStringLiteral("5"));
}

// Two workstations filling from the same charges: each charge is taken once.
TEST_F(ShzTest, TwoFillsAtOnceStampEachChargeOnce) {
  const int first = AddDoc("1", "2026-02-15");
  const int second = AddDoc("2", "2026-02-15");
  const QString info = amb::test::TestDatabase::Instance().ConnInfo();
  // Names each charge of chart P1, including the zero one and the one already stamped. Choosing
  // among them is left to mf_shz_fill, which is why the result below is three lines and not more.
  const QString keys = QStringLiteral("ARRAY(SELECT l.i_key FROM MFLoss l JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE c.Plan_Id='P1')");
  amb::pg::PgConnection one(info);
  // The transaction stays open after the fill, so its stamps are written but not committed while
  // the second fill starts.
  one.Exec(QStringLiteral("BEGIN"));
  EXPECT_EQ(one.Scalar(QStringLiteral("SELECT mf_shz_fill(%1, %2)").arg(first).arg(keys)), QStringLiteral("3"));
  std::atomic<bool> done{false};
  QString made;
  // The second fill needs a thread and a connection of its own, because its call blocks in the
  // database until the first one commits. made is read after join(), so it needs no lock.
  std::thread other([&] {
    amb::pg::PgConnection two(info);
    made = two.Scalar(QStringLiteral("SELECT mf_shz_fill(%1, %2)").arg(second).arg(keys));
    done = true;
  });
  QThread::msleep(300);
  // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been joined,
  // and that ends the whole program.
  EXPECT_FALSE(done.load()) << "the second fill must wait for the first";
  one.Exec(QStringLiteral("COMMIT"));
  other.join();
  // Once released, the fill must look at the charges as they are now. Had it relied on what it saw
  // before waiting, it would have taken the same three groups again.
  EXPECT_EQ(made, QStringLiteral("0"));
  EXPECT_EQ(Lines(second), QString());
  EXPECT_EQ(Stamped(first), QStringLiteral("1 2 3"));
}

// A fill beside a roll-back of the month waits and then finds nothing to take.
TEST_F(ShzTest, AFillWaitsForARunningRollBack) {
  const int doc = AddDoc("1", "2026-02-15");
  // The other document holds the charge of card 5. With the document deleted, no charge of the
  // month is held and the roll-back can go through.
  Exec(QStringLiteral("DELETE FROM MfShzHdr WHERE i_Key=%1").arg(Other));
  const QString info = amb::test::TestDatabase::Instance().ConnInfo();
  amb::pg::PgConnection rollback(info);
  // Left open on purpose: the roll-back has done its work but has not committed, which is the
  // state the fill has to wait out.
  rollback.Exec(QStringLiteral("BEGIN"));
  EXPECT_NE(rollback.Scalar(QStringLiteral("SELECT mf_rollback_amort('04', 20, 'P1', '2026-02-01', 'none')")), QStringLiteral("0"));
  std::atomic<bool> done{false};
  QString made;
  std::thread fill([&] {
    amb::pg::PgConnection two(info);
    // The keys are picked while the roll-back is uncommitted, so the query still sees the charges
    // as they were. The fill is therefore given keys that are out of date when its turn comes, and
    // it has to check them again.
    made = two.Scalar(QStringLiteral("SELECT mf_shz_fill(%1, ARRAY(SELECT l.i_key FROM MFLoss l JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE c.Plan_Id='P1'))").arg(doc));
    done = true;
  });
  QThread::msleep(300);
  // The same rule as above: a check that returned from the test here would leave the thread
  // unjoined.
  EXPECT_FALSE(done.load()) << "the fill must wait for the roll-back";
  rollback.Exec(QStringLiteral("COMMIT"));
  fill.join();
  EXPECT_EQ(made, QStringLiteral("0"));
  EXPECT_EQ(Lines(doc), QString());
}

// A filled line or document deleted gives its charges back, and the month can be rolled back.
TEST_F(ShzTest, DeletingFilledLinesFreesTheirChargesForTheRollBack) {
  const int doc = AddDoc("1", "2026-02-15");
  Exec(QStringLiteral("SELECT mf_shz_fill(%1, ARRAY(SELECT l.i_key FROM MFLoss l JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE c.Plan_Id='P1'))").arg(doc));
  ASSERT_EQ(Stamped(doc), QStringLiteral("1 2 3"));
  // Code 1 was filled as two lines, one for each budget; this is the line with the charge of card
  // 2, and deleting it must leave card 1 held.
  const QString lineOf6 = Scalar(QStringLiteral("SELECT i_Key FROM MfShzLst WHERE HdrCode=%1 AND Shz=1 AND BudCode=6").arg(doc));
  Exec(QStringLiteral("DELETE FROM MfShzLst WHERE i_Key=%1").arg(lineOf6));
  EXPECT_EQ(Stamped(doc), QStringLiteral("1 3"));
  // A card whose budget changed since the fill still goes back with the last line of its code.
  Exec(QStringLiteral("UPDATE MFCard SET BudCode=6 WHERE OfcKey=%1").arg(A));
  Exec(QStringLiteral("DELETE FROM MfShzLst WHERE HdrCode=%1 AND Shz=1").arg(doc));
  EXPECT_EQ(Stamped(doc), QStringLiteral("3"));
  // The whole document: the rest, and then the month rolls back.
  Exec(QStringLiteral("DELETE FROM MfShzHdr WHERE i_Key IN (%1, %2)").arg(doc).arg(Other));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MFLoss WHERE COALESCE(ShzDocCode,0)<>0")), QStringLiteral("0"));
  // The function returns something other than 0 when it has rolled charges back, which it can do
  // now that none is held.
  EXPECT_NE(Scalar(QStringLiteral("SELECT mf_rollback_amort('04', 20, 'P1', '2026-02-01', 'none')")), QStringLiteral("0"));
}

// ---- the windows ----

TEST_F(ShzTest, NewDocumentsAndLinesTakeTheirProposalsAndPostedOnesStay) {
  // Gives the one existing document the number 41, so that the proposal for the next is known to
  // be 42.
  Exec(QStringLiteral("UPDATE MfShzHdr SET NumDoc='41'"));
  TGridShzHdr list;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  int doc = 0;
  // Held by pointer so that it can be dropped before the next prompter, the one expecting the
  // refusal, is created.
  auto guard = std::make_unique<amb::test::ScriptedPrompter>();
  // Registered before the add button is triggered, because that call does not return until the new
  // document's window is closed.
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormShzHdr*>(W);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->eNumDoc->text(), QStringLiteral("42"));
    EXPECT_EQ(form->Record->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), TDateTime::Today());
    EXPECT_EQ(form->Record->FieldByName(QStringLiteral("cMonYear"))->GetAsDateTime(), CalcPeriod());
    EXPECT_EQ(form->Record->FieldByName(QStringLiteral("Reg"))->GetAsInteger(), 20);
    form->BtnOk->click();
    // When OK is refused the window stays open; rejecting it lets the test go on and fail at the
    // lookup of number 42 instead of hanging.
    if (form->isVisible()) form->reject();
  });
  list.BtnAdd->trigger();
  QApplication::processEvents();
  guard.reset();
  doc = Scalar(QStringLiteral("SELECT i_Key FROM MfShzHdr WHERE NumDoc='42'")).toInt();
  ASSERT_NE(doc, 0);

  // A posted document refuses its delete with the document's text.
  const int line = AddLine(doc, 1, "100");
  // The line needs entries before the delete is tried, since it is the entries that block it. The
  // list is then read again and placed on this document.
  ASSERT_TRUE(RebuildDocumentPostings(nullptr, doc, QStringLiteral("42"), TDateTime::Today()));
  list.Reopen();
  ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("i_Key"), Variant(doc), 0));
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    list.BtnDelete->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Для данного документа существуют проводки. Удаление невозможно")});
  }
  EXPECT_TRUE(ShzLineHasPostings(line));
  // The database refuses as well, so a delete from elsewhere cannot orphan entries.
  EXPECT_THROW(Exec(QStringLiteral("DELETE FROM MfShzLst WHERE i_Key=%1").arg(line)), std::exception);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MfShzHdr WHERE i_Key=%1").arg(doc)), QStringLiteral("1"));

  // Another centre's document can be viewed only.
  const int foreign = AddDoc("7", "2026-02-15", 7);
  list.FltCou->SetIsOn(false);
  list.Reopen();
  ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("i_Key"), Variant(foreign), 0));
  // Recalculates the buttons for the row Locate has moved to, before their state is read.
  list.RefreshActionControls();
  EXPECT_FALSE(list.BtnChange->isEnabled());
  EXPECT_FALSE(list.BtnDelete->isEnabled());
}

TEST_F(ShzTest, TheLinesPageKeepsFilledLinesReadOnlyAndAddsOnlyWithABudget) {
  const int doc = AddDoc("1", "2026-02-15");
  // Takes the charges of code 2 alone: the 30 of card 3 becomes a line, while the zero charge of
  // card 4 is passed over. Together with the hand-made line that gives two rows.
  Exec(QStringLiteral("SELECT mf_shz_fill(%1, ARRAY(SELECT i_key FROM MFLoss WHERE LosCode=2))").arg(doc));
  const int hand = AddLine(doc, 3, "7.5");
  TShzHdrRec rec;
  // The form works on this record through a pointer. It is declared before the form and so is
  // destroyed after it.
  ASSERT_TRUE(rec.ReadByKey(Variant(doc)));
  std::unique_ptr<TFormShzHdr> form(TChildFormAvto::CreateForRecord<TFormShzHdr>(nullptr, actChange, &rec));
  form->resize(820, 520);
  form->show();
  QApplication::processEvents();
  auto* lines = qobject_cast<TGridShzLst*>(form->GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  TDataSet* ds = lines->GetDataSet();
  ASSERT_EQ(ds->RecordCount(), 2);
  ASSERT_TRUE(ds->Locate(QStringLiteral("Shz"), Variant(2), 0));
  lines->RefreshActionControls();
  // The break-down is offered for a filled line; a line entered by hand, checked further on, has
  // no charges behind it to show.
  EXPECT_TRUE(lines->BtnShowLoss->isEnabled());
  int mode = 0;
  // The handler notes the mode the line's window opened in and rejects it, so nothing is changed
  // and trigger() can return.
  amb::test::onModal([&](QWidget* W) {
    if (auto* f = qobject_cast<TChildFormAvto*>(W)) mode = f->Mode;
    if (auto* f = qobject_cast<TChildFormAvto*>(W)) f->reject();
  });
  lines->BtnChange->trigger();
  QApplication::processEvents();
  EXPECT_EQ(mode, int(actView)) << "a filled line is only viewed";
  ASSERT_TRUE(ds->Locate(QStringLiteral("i_Key"), Variant(hand), 0));
  lines->RefreshActionControls();
  EXPECT_FALSE(lines->BtnShowLoss->isEnabled());

  // The break-down lists exactly the charges of the line.
  ASSERT_TRUE(ds->Locate(QStringLiteral("Shz"), Variant(2), 0));
  TGridShowLoss loss(doc, 2);
  loss.NonModal = true;
  loss.Execute();
  QApplication::processEvents();
  ASSERT_EQ(loss.GetDataSet()->RecordCount(), 1);
  // Here C is the key of card 3, whose charge of 30 makes up the line.
  EXPECT_EQ(loss.GetDataSet()->FieldByName(QStringLiteral("OfcCode"))->AsInteger(), C);

  amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/FormShzHdr.png"));

  // With no budget chosen a new line would have nothing to belong to, so the add button goes off
  // when the controls are refreshed.
  SetCurrentBudCode(0);
  lines->RefreshActionControls();
  EXPECT_FALSE(lines->BtnAdd->isEnabled());
  form->reject();
}

// ---- postings ----

TEST_F(ShzTest, RebuildsWriteEntriesByTheCodesTemplatesOnly) {
  amb::test::ScriptedPrompter guard;
  const int empty = AddDoc("5", "2026-02-15");
  // An operation document of a document without lines stays as it is.
  Exec(QStringLiteral("INSERT INTO BuhOperDoc (Plan_Id, HTable_Id, HDoc_Id, Table_Id, Doc_Id, SumDoc) VALUES ('P1','mfshzhdr',%1,'x',1,1)").arg(empty));
  EXPECT_FALSE(RebuildDocumentPostings(nullptr, empty, QStringLiteral("5"), TDateTime::EncodeDate(2026, 2, 15)));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BuhOperDoc WHERE HDoc_Id=%1").arg(empty)), QStringLiteral("1"));

  const int doc = AddDoc("6", "2026-02-15");
  const int one = AddLine(doc, 1, "100");
  const int two = AddLine(doc, 2, "50");
  AddLine(doc, 3, "70");
  ASSERT_TRUE(RebuildDocumentPostings(nullptr, doc, QStringLiteral("6"), TDateTime::EncodeDate(2026, 2, 15)));
  // Code 3 has no template link: no entries and no message.
  EXPECT_EQ(Entries(doc), QStringLiteral("1:401.20:104.3:10.00:202020 1:401.20:104.3:100.00:202020 2:401.20:104.3:5.00:202020"
                                         " 2:401.20:104.3:50.00:202020"));
  // The number and the date in the entries come from the arguments of the call. DISTINCT folds the
  // entries into one value, so a single entry with other data would show up as a second item.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT NumDoc||' '||to_char(DateReg,'DD.MM.YYYY'), ',') FROM BUHPROV")),
            QStringLiteral("6 15.02.2026"));

  // Chosen lines: only their own operation documents are written again.
  const QString twoKeys = Scalar(QStringLiteral("SELECT string_agg(KeyProv::text, ',' ORDER BY KeyProv) FROM BUHPROV WHERE Doc_Id=%1").arg(two));
  // Doubles the stored sums of all lines, so that a rebuild of the second line by mistake would
  // show as 100 and 10 in place of 50 and 5.
  Exec(QStringLiteral("UPDATE MfShzLst SET ResSum=ResSum*2"));
  // The sum is passed in by the caller: 200 gives entries of 200 and 20 for the first line. The
  // second keeps both its sums and its keys.
  ASSERT_TRUE(RebuildLinePostings(one, doc, 1, TDateTime::EncodeDate(2026, 2, 15), QStringLiteral("6"), Currency::FromInt(200), 5));
  EXPECT_EQ(Entries(doc), QStringLiteral("1:401.20:104.3:20.00:202020 1:401.20:104.3:200.00:202020 2:401.20:104.3:5.00:202020"
                                         " 2:401.20:104.3:50.00:202020"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyProv::text, ',' ORDER BY KeyProv) FROM BUHPROV WHERE Doc_Id=%1").arg(two)), twoKeys);
}

TEST_F(ShzTest, RebuildsAreRefusedOrUndoneWholeOnFailure) {
  const int doc = AddDoc("6", "2026-02-15");
  const int one = AddLine(doc, 1, "100");
  const int two = AddLine(doc, 2, "50");
  ASSERT_TRUE(RebuildDocumentPostings(nullptr, doc, QStringLiteral("6"), TDateTime::EncodeDate(2026, 2, 15)));
  const QString before = Entries(doc);
  struct Case {
    const char* Name;
    int Budget;
    const char* Close;
    const char* Message;
  };
  // The document is dated 15 February. A closing date of 28 February refuses it, while NULL means
  // that nothing is closed, so in the first case the missing budget alone is the cause.
  const Case cases[] = {{"no budget", 0, "NULL", "Не выбран бюджет"},
                        {"closed period", 5, "'2026-02-28'", "Дата документа меньше даты\nпоследнего закрытого периода проводок"}};
  for (const Case& c : cases) {
    SetCurrentBudCode(c.Budget);
    Exec(QStringLiteral("UPDATE BuhSrcFin SET DateClose=%1 WHERE Id=5").arg(QLatin1String(c.Close)));
    // The sums are changed to make the comparison below mean something: if entries were rewritten
    // in spite of the refusal, they would be built from 1 and differ from before.
    Exec(QStringLiteral("UPDATE MfShzLst SET ResSum=1"));
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_FALSE(RebuildDocumentPostings(nullptr, doc, QStringLiteral("6"), TDateTime::EncodeDate(2026, 2, 15))) << c.Name;
    EXPECT_EQ(prompter.Texts(), QStringList{U(c.Message)}) << c.Name;
    EXPECT_EQ(Entries(doc), before) << c.Name;
  }
  // A line in a closed period is refused the same way.
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    // Relies on the last case of the loop, which left the period closed up to 28 February and
    // budget 5 chosen.
    EXPECT_FALSE(RebuildLinePostings(one, doc, 1, TDateTime::EncodeDate(2026, 2, 15), QStringLiteral("6"), Currency::FromInt(1), 5));
    EXPECT_EQ(Entries(doc), before);
  }
  // A closing that comes in while the rebuild waits for the chart is seen under the lock.
  SetCurrentBudCode(5);
  Exec(QStringLiteral("UPDATE BuhSrcFin SET DateClose=NULL WHERE Id=5; UPDATE MfShzLst SET ResSum=3"));
  {
    amb::pg::PgConnection closing(amb::test::TestDatabase::Instance().ConnInfo());
    // A second connection takes the chart's lock and sets the closing date without committing. The
    // rebuild cannot see that date yet and has to wait for the lock.
    closing.Exec(QStringLiteral("BEGIN; SELECT AmbSerialize('buhplan', lower('P1'));"
                                "UPDATE BuhSrcFin SET DateClose='2026-02-28' WHERE Id=5"));
    // The commit is what runs in the thread here: the rebuild and its message stay on the main
    // thread, with the windows and the prompter.
    std::thread commit([&] {
      QThread::msleep(300);
      closing.Exec(QStringLiteral("COMMIT"));
    });
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    // A check of the closing date made before the lock would still read NULL and let the rebuild
    // through; the refusal shows that the date is read once the lock is held. EXPECT keeps the
    // test going to the join() below.
    EXPECT_FALSE(RebuildDocumentPostings(nullptr, doc, QStringLiteral("6"), TDateTime::EncodeDate(2026, 2, 15)));
    commit.join();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Дата документа меньше даты\nпоследнего закрытого периода проводок")});
    EXPECT_EQ(Entries(doc), before);
  }
  // A failure on the second line leaves the first line's old entries in place.
  Exec(QStringLiteral("UPDATE BuhSrcFin SET DateClose=NULL WHERE Id=5"));
  // The trigger raises just for the key of the second line, so the first line has been rebuilt by
  // the time of the failure. The closing date was emptied beforehand, otherwise the refusal would
  // come first and the trigger would not be reached.
  Exec(QStringLiteral("CREATE OR REPLACE FUNCTION shz_test_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                      " IF NEW.Doc_Id=%1 THEN RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$;"
                      "CREATE TRIGGER shz_test_fail BEFORE INSERT ON BuhOperDoc FOR EACH ROW EXECUTE FUNCTION shz_test_fail();")
           .arg(two));
  EXPECT_THROW(RebuildDocumentPostings(nullptr, doc, QStringLiteral("6"), TDateTime::EncodeDate(2026, 2, 15)), std::exception);
  Exec(QStringLiteral("DROP TRIGGER shz_test_fail ON BuhOperDoc; DROP FUNCTION shz_test_fail();"));
  // The stored sums are 3 by now, so equality with before proves that the first line's new entries
  // were undone with the rest.
  EXPECT_EQ(Entries(doc), before);
}

// "Проводки" of the list: the marked documents, another centre's skipped.
TEST_F(ShzTest, TheListRebuildsMarkedDocumentsOfAllowedCentresOnly) {
  const int own = AddDoc("1", "2026-02-15");
  const int foreign = AddDoc("2", "2026-02-15", 7);
  AddLine(own, 1, "100");
  AddLine(foreign, 1, "100");
  TGridShzHdr list;
  // Switched off so that the document of centre 7 is listed and can be marked; the rebuild itself
  // has to leave it out, and with the filter on that would not be tested.
  list.FltCou->SetIsOn(false);
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  TDataSet* ds = list.GetDataSet();
  // Marks add up over the loop, so both documents are selected when the button is triggered. The
  // single question covers them both.
  for (int key : {own, foreign}) {
    ASSERT_TRUE(ds->Locate(QStringLiteral("i_Key"), Variant(key), 0));
    list.DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  }
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDYES);
  list.BtnMakeProv->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Пересоздать проводки для выбранных документов?")});
  EXPECT_NE(Entries(own), QString());
  EXPECT_EQ(Entries(foreign), QString());
}

// Edits of the number and date in the document window reach its entries at once; "Сохранить"
// then stores the document with the number and date its entries already carry.
TEST_F(ShzTest, NumberAndDateEditsAreCarriedIntoTheEntries) {
  const int doc = AddDoc("6", "2026-02-15");
  AddLine(doc, 1, "100");
  ASSERT_TRUE(RebuildDocumentPostings(nullptr, doc, QStringLiteral("6"), TDateTime::EncodeDate(2026, 2, 15)));
  TShzHdrRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(doc)));
  std::unique_ptr<TFormShzHdr> form(TChildFormAvto::CreateForRecord<TFormShzHdr>(nullptr, actChange, &rec));
  form->show();
  QApplication::processEvents();
  // Reads the number from the entries and not from the document. More than one number among them
  // would come out as a list with commas.
  const auto numbers = [&] { return Scalar(QStringLiteral("SELECT string_agg(DISTINCT NumDoc, ',') FROM BUHPROV WHERE HDoc_Id=%1").arg(doc)); };
  const struct {
    const char* Typed;
    const char* Stored;
  } cases[] = {{"12a", "6"}, {"0", "6"}, {"15", "15"}};
  for (const auto& c : cases) {
    // A field hands over its text when it loses focus, so each case enters the number field, sets
    // the text and moves on to the date. The refused texts come first and show the entries still
    // at 6; 15 is then carried over.
    form->eNumDoc->setFocus();
    form->eNumDoc->setText(QLatin1String(c.Typed));
    form->eDateReg->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(numbers(), QLatin1String(c.Stored)) << c.Typed;
  }
  // A date in a closed period moves the document date only.
  Exec(QStringLiteral("UPDATE BuhSrcFin SET DateClose='2026-02-28'"));
  // The same way round for the date: the focus goes in, the text is set, and leaving for the
  // number field carries it into the entries.
  form->eDateReg->setFocus();
  form->eDateReg->setText(QStringLiteral("20.02.2026"));
  form->eNumDoc->setFocus();
  QApplication::processEvents();
  // An entry has two dates. The document date follows the edit to 20 February, while the posting
  // date stays at the 15th because the period is closed.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT to_char(DateDoc,'DD.MM')||' '||to_char(DateReg,'DD.MM'), ',') FROM BUHPROV")),
            QStringLiteral("20.02 15.02"));
  EXPECT_TRUE(form->BtnCancel->isEnabled()) << "the entries were written, and \"Выход\" would take them back";
  {
    // No answer is scripted and the list of texts must stay empty: saving must not ask or refuse
    // over the closed period.
    amb::test::ScriptedPrompter prompter;
    form->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList());
  }
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc||' '||to_char(DateReg,'DD.MM') FROM MfShzHdr WHERE i_Key=%1").arg(doc)), QStringLiteral("15 20.02"));
}

// The list of all distribution entries is limited to the lines' entries of the current chart.
TEST_F(ShzTest, TheEntriesListShowsDistributionEntriesWithTheirCodes) {
  const int doc = AddDoc("6", "2026-02-15");
  AddLine(doc, 2, "50");
  ASSERT_TRUE(RebuildDocumentPostings(nullptr, doc, QStringLiteral("6"), TDateTime::EncodeDate(2026, 2, 15)));
  // Two rows that must stay out of the list: one of the current chart from another table, and one
  // from the right table but of another chart.
  Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, Table_Id, Doc_Id, SumPrv) VALUES ('P1','mfmove',1,9), ('P2','mfshzlst',1,9)"));
  TGridProvDoc list;
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  TDataSet* ds = list.GetDataSet();
  // A line of 50 under the two-row template gives two entries, 50 and 5.
  ASSERT_EQ(ds->RecordCount(), 2);
  for (ds->First(); !ds->Eof(); ds->Next()) EXPECT_EQ(ds->FieldByName(QStringLiteral("Shz"))->AsInteger(), 2);
}

// ---- the certificate ----

class ShzCertificateTest : public ShzTest {
protected:
  // Adds what the certificate needs to the base data: a legal entity with code 701 and a stored
  // report template. The label set on Arm matches the Arm column of the template's row. The old
  // rows are deleted first, so that the set-up can be repeated on the same database.
  void SetUp() override {
    ShzTest::SetUp();
    Arm->SetArmLabel(QStringLiteral("assets"));
    Exec(U("DELETE FROM XLReportHdr WHERE Name='05040833 (Бухгалтерская справка)';"
           "DELETE FROM Firm WHERE code=701;"
           "INSERT INTO Firm (code, shifr, name, Inn, KPP, OKPO, BuhFIO) VALUES (701,'S','Школа № 5','7701','7702','123','Петрова А.А.')"));
    TAmbQuery q;
    // Switched on before the text is assigned, so that :n and :t are recognised as parameters.
    // Binding them keeps the template's content out of the SQL text.
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES ('assets', :n, :t)")});
    q.SetParamValue(QStringLiteral("n"), Variant(SprBuhOfReportName()));
    q.SetParamValue(QStringLiteral("t"), Variant(SprBuhOfDemoTemplate()));
    q.ExecSQL();
    // Takes the place of printing. The workbook is copied under a new number so that the test can
    // read it after the call, whatever becomes of the file it was given. The lambda uses members
    // of the fixture, and the base TearDown clears the hook.
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      const QString copy = Dir.filePath(QStringLiteral("print%1.xlsx").arg(++Count));
      QFile::copy(File, copy);
      Printed << copy;
      return true;
    };
  }
  void TearDown() override {
    SetCurrentFirmCode(0);
    ShzTest::TearDown();
  }
  // Opens the list, moves to the document and runs the report from its menu, then returns the rows
  // of the sheet with cells joined by a bar. takeLast removes the file from the list, so a later
  // call that prints nothing gives an empty result and not the previous sheet.
  QStringList Print(int Doc) {
    TGridShzHdr list;
    list.NonModal = true;
    list.Execute();
    QApplication::processEvents();
    EXPECT_TRUE(list.GetDataSet()->Locate(QStringLiteral("i_Key"), Variant(Doc), 0));
    list.PrSprBuhOf->ReportMenuClick(1);
    return Printed.isEmpty() ? QStringList() : prtest::SheetRows(Printed.takeLast());
  }
  // The copies live in this directory, which Qt removes together with the fixture.
  QTemporaryDir Dir;
  QStringList Printed;
  int Count = 0;
};

TEST_F(ShzCertificateTest, CellsOfTheDemoTemplate) {
  SetCurrentFirmCode(701);
  const int doc = AddDoc("6", "2026-02-09");
  AddLine(doc, 1, "100");
  ASSERT_TRUE(RebuildDocumentPostings(nullptr, doc, QStringLiteral("6"), TDateTime::EncodeDate(2026, 2, 9)));
  QStringList cells = Print(doc);
  QString all = cells.join(QLatin1Char('\n'));
  EXPECT_TRUE(cells.contains(U("Школа № 5|Коды"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("ИНН 7701  КПП 7702|Форма по ОКУД|0504833"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("за 9 февраля 2026|Дата|09/02/26"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("Главный бухгалтер|Петрова А.А."))) << all.toStdString();
  // By the debit CBC: K1 (the tax line) before K2.
  const int tax = all.indexOf(U("Налог"));
  const int wear = all.indexOf(U("Износ"));
  EXPECT_TRUE(tax >= 0 && wear > tax) << all.toStdString();

  // A document without postings: its header once; no legal entity: the four fields empty.
  SetCurrentFirmCode(0);
  // Both lines use code 3, which has no template, and no rebuild is run. Two lines also show that
  // the header is not repeated for each of them.
  const int bare = AddDoc("7", "2026-02-10");
  AddLine(bare, 3, "5");
  AddLine(bare, 3, "6");
  cells = Print(bare);
  all = cells.join(QLatin1Char('\n'));
  EXPECT_TRUE(cells.contains(U("Коды"))) << all.toStdString();
  // With no legal entity the values after the two captions are empty; the row is accepted with or
  // without a space left at the end of the first cell.
  EXPECT_TRUE(cells.contains(U("ИНН   КПП|Форма по ОКУД|0504833")) || cells.contains(U("ИНН   КПП |Форма по ОКУД|0504833")))
      << all.toStdString();
  EXPECT_TRUE(cells.contains(U("по ОКПО"))) << all.toStdString();
  EXPECT_FALSE(all.contains(U("Петрова"))) << all.toStdString();
  // Counts rows that consist of the document number alone: a header printed per line would give
  // two.
  EXPECT_EQ(cells.count(QStringLiteral("7")), 1) << all.toStdString();
}

}  // namespace

namespace {

// A line's delete looks at the line's own entries: a posted line of one document stays, the same
// code's unposted line of another goes. Leaving by F10 after a line went asks whether to save the
// document; after a refused delete nothing is asked.
TEST_F(ShzTest, ALineDeleteLooksAtTheLinesOwnEntries) {
  // Two documents with a line of the same code 2, of which one will be posted. A check that went
  // by the code alone would refuse the delete in both.
  const int posted = AddDoc("1", "2026-02-15");
  const int open = AddDoc("2", "2026-02-15");
  const int postedLine = AddLine(posted, 2, "50");
  const int openLine = AddLine(open, 2, "60");
  // An earlier document posted by the same template: its operation document is not this line's.
  const int earlier = AddDoc("0", "2026-02-15");
  const int earlierLine = AddLine(earlier, 1, "10");
  ASSERT_TRUE(RebuildDocumentPostings(nullptr, earlier, QStringLiteral("0"), TDateTime::EncodeDate(2026, 2, 15)));
  ASSERT_TRUE(RebuildDocumentPostings(nullptr, posted, QStringLiteral("1"), TDateTime::EncodeDate(2026, 2, 15)));
  // Opens the document, tries to delete the given line and leaves by F10. Both outcomes run
  // through the same steps and differ in the prompts expected. An ASSERT inside ends this lambda
  // and not the test.
  const auto deleteIn = [&](int Doc, int Line, bool Refused) {
    TShzHdrRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(Doc)));
    std::unique_ptr<TFormShzHdr> form(TChildFormAvto::CreateForRecord<TFormShzHdr>(nullptr, actChange, &rec));
    form->show();
    QApplication::processEvents();
    auto* lines = qobject_cast<TGridShzLst*>(form->GetPageForm(0));
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->GetDataSet()->Locate(QStringLiteral("i_Key"), Variant(Line), 0));
    amb::test::ScriptedPrompter prompter;
    if (Refused) {
      prompter.Answer(IDOK);
    } else {
      // The line's window confirms the delete.
      amb::test::onModal([](QWidget* W) {
        // OK confirms the delete in the line's own window; if that window is still open afterwards
        // it is rejected, so that trigger() returns.
        if (auto* f = qobject_cast<TChildFormAvto*>(W)) f->BtnOk->click();
        if (W->isVisible()) static_cast<QDialog*>(W)->reject();
      });
    }
    lines->BtnDelete->trigger();
    QApplication::processEvents();
    // Drops a modal answer that was not used, so that it cannot catch a window opened by the F10
    // that follows.
    amb::test::cancelModalAnswers();
    // Scripted after the delete, since the question belongs to leaving the document. In the
    // refused case nothing was changed, and a question there would add a second text and fail the
    // comparison.
    if (!Refused) prompter.AnswerNo();
    QTest::keyClick(form.get(), Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), Refused ? QStringList{U("Для данного ШПЗ существуют проводки. Удаление невозможно")} : QStringList{U("Сохранить?")});
    EXPECT_FALSE(form->isVisible());
  };
  deleteIn(posted, postedLine, true);
  deleteIn(open, openLine, false);
  // "Нет" to "Сохранить?" brought the open document's deleted line back.
  QList<int> kept{postedLine, earlierLine, openLine};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(i_Key::text, ',' ORDER BY i_Key) FROM MfShzLst")),
            QStringLiteral("%1,%2,%3").arg(kept[0]).arg(kept[1]).arg(kept[2]));
}

}  // namespace
