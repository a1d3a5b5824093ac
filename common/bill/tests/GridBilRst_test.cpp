// Allocation of payments to bills through the selection windows, on the real test cluster.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormMaxSum.h"
#include "GridBilLsp.h"
#include "GridBilRst.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Checks the two selection windows that pair a payment with unpaid bills or a bill with
// unallocated payments, then the payments page of a bill and the window of a single allocation. A
// test opens a window over one master document, moves to a row, marks a sum on it and lets
// "Выбрать" or Allocate write the marks. Results are read both from the window and, through a
// separate connection, from listpay, bill and pay. The sum dialog is replaced by a hook and
// message boxes by scripted answers, so nothing waits for a user. PrintTo stands outside the
// namespace because gtest finds it by the namespace of QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }
// Takes a decimal point, as in 99.5, while the windows show and accept a comma.
Currency M(const char* S) { return Currency::Parse(QLatin1String(S)); }

// SetUp truncates and refills the tables, so a test may change or delete rows without affecting
// the next one.
class GridBilRstTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A session of its own: Scalar sees only what the windows have committed.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Payment 70 of 500 (receiver 1/11, centre 7); its advance invoices 80 (10.03) and 81 (20.03);
    // bills 90 (15.03, 100 left) and 91 (20.03, 200 left) of the same receiver; bill 92 of another.
    Admin->Exec(U("TRUNCATE bill, pay, listpay, listblc, TblToTbl;"
                  "INSERT INTO pay (keypay, FlgDir, Reg, SprRec, CodeRec, SumPrc, SumPay, DateReg, NumReg, Place, BudCode) VALUES"
                  " (70, 1, 7, 1, 11, 500, 0, '2024-03-05', 'P70', 'P1', 0);"
                  "INSERT INTO bill (keybill, FlgDir, Reg, SprRec, CodeRec, SumPrc, SumPay, SumStr, DateReg, NumReg, Place, BudCode) VALUES"
                  " (80, 1, 7, 1, 11, 50, 0, 0, '2024-03-10', 'A1', 'АВАНС', 0),"
                  " (81, 1, 7, 1, 11, 50, 0, 0, '2024-03-20', 'A2', 'АВАНС', 0),"
                  " (90, 1, 7, 1, 11, 150, 50, 0, '2024-03-15', 'B90', 'P1', 0),"
                  " (91, 1, 7, 1, 11, 200, 0, 0, '2024-03-20', 'B91', 'P1', 0),"
                  " (92, 1, 7, 1, 12, 300, 0, 0, '2024-03-20', 'B92', 'P1', 0);"
                  "INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID, Kind) VALUES ('pay', 70, 'bill', 80, 3), ('pay', 70, 'bill', 81, 3);"));
    billtest::OpenWindowsOnTest();
    // Centre 7 is the Reg of the payment and of each bill above.
    Arm = billtest::CentreArm(7);
    billtest::AddBilSection(*Arm);
    SavedAsk = AskMaxSumHook;
  }
  void TearDown() override {
    // The hook is global and AnswerSum's version captures this fixture, so it must not outlive the
    // test.
    AskMaxSumHook = SavedAsk;
    // The windows keep a plain pointer to the record in Doc, so they go before it, and the
    // database connection goes last.
    Window.reset();
    Lsp.reset();
    Doc.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // Opens window W over the document R with the given key. The returned pointer is only borrowed:
  // Window owns the object and the next Open destroys it, so a pointer from an earlier call must
  // not be used afterwards.
  template <class W, class R>
  W* Open(int Key) {
    auto rec = std::make_unique<R>();
    EXPECT_TRUE(rec->ReadByKey(Variant(Key)));
    Doc = std::move(rec);
    auto w = std::make_unique<W>();
    w->Master = Doc.get();
    W* raw = w.get();
    Window = std::move(w);
    // Prepare refuses when there is nothing to offer; the caller then gets nullptr and the window
    // is never shown.
    if (!raw->Prepare()) return nullptr;
    raw->ShowPlain();
    raw->Reopen();
    QApplication::processEvents();
    return raw;
  }
  // Field is a key of the rows offered, so on a payment's window "dkey" is a bill. A failed ASSERT
  // leaves only this helper; the calling test runs on.
  void GoTo(const char* Field, int Value) {
    ASSERT_TRUE(Window->GetDataSet()->Locate(QLatin1String(Field), Variant(Value), {})) << Field << '=' << Value;
  }
  // Answers the sum dialog with Value and remembers the limit it was given.
  void AnswerSum(const char* Value) {
    // The sum is parsed once and captured by value; returning true stands for a dialog closed with
    // OK.
    AskMaxSumHook = [this, v = M(Value)](Currency& Sum, Currency Limit) {
      Limits << Limit.ToString();
      Sum = v;
      return true;
    };
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TFldsRec> Doc;
  std::unique_ptr<TGridRstCustom> Window;
  std::unique_ptr<TGridBilLsp> Lsp;
  std::function<bool(Currency&, Currency)> SavedAsk;
  // Grows with each call of the hook and is not cleared, so a test compares the whole history; an
  // empty list means the sum was never asked for.
  QStringList Limits;
};

// Advance invoices of 10.03 and 20.03: a bill of 15.03 is refused (and drawn in italics), one of
// 20.03 is accepted, from either side.
TEST_F(GridBilRstTest, AdvanceInvoiceRefusesEarlierBills) {
  TGridPayRst* w = Open<TGridPayRst, TPayRec>(70);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), U("Неоплаченные счета"));
  // Bills 90 and 91. Bill 92 has another receiver, and the advance invoices 80 and 81 are not
  // offered although 50 is unpaid on each.
  EXPECT_EQ(w->GetRecordCount(), 2);
  AnswerSum("10");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  GoTo("dkey", 90);
  // The latest advance date decides: 15.03 is after invoice 80 of 10.03 but before invoice 81 of
  // 20.03. An equal date passes, as bill 91 shows below.
  EXPECT_TRUE(w->AdvanceRefused());
  w->MarkRow();
  EXPECT_EQ(prompter.Texts(), QStringList{U("По данному платежу есть авансовая СФ за более позднюю дату\r\nРазноска запрещена")});
  // The refusal comes before the sum is asked for.
  EXPECT_TRUE(Limits.isEmpty());
  GoTo("dkey", 91);
  EXPECT_FALSE(w->AdvanceRefused());
  w->MarkRow();
  // The smaller of the two rests: 200 left on the bill, 500 on the payment.
  EXPECT_EQ(Limits, QStringList{QStringLiteral("200")});
  EXPECT_EQ(w->Marked, M("10"));
  // The bill's own window sees the same advance date on the payment's row.
  auto* b = Open<TGridBilRst, TBilRec>(90);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->windowTitle(), U("Неразнесенные  платежи"));
  EXPECT_TRUE(b->AdvanceRefused());
  // Payment 70 is the only one in the table, so row 0 is also the current row.
  EXPECT_TRUE(b->AdvanceRefusedAt(0));
  b = Open<TGridBilRst, TBilRec>(91);
  EXPECT_FALSE(b->AdvanceRefused());
}

// 150 marked on a row of 100 with 120 left on the bill: the limit is 100; marks beyond the
// rest hide "Выбрать", which is hidden before anything is marked.
TEST_F(GridBilRstTest, LimitsAndTheSelectButton) {
  // The two rests differ on purpose: the bill has 170 - 50 = 120 left, the payment 100 - 0 = 100,
  // and the smaller one must become the limit.
  Admin->Exec(QStringLiteral("UPDATE pay SET SumPrc=100; UPDATE bill SET SumPrc=170 WHERE keybill=90"));
  // With the links in place the advance invoice of 20.03 would refuse bill 90 of 15.03.
  Admin->Exec(QStringLiteral("DELETE FROM TblToTbl"));
  TGridBilRst* w = Open<TGridBilRst, TBilRec>(90);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Total, M("120"));
  EXPECT_FALSE(w->BtnSelect->isVisible());
  EXPECT_EQ(w->LSum->text(), U("Cумма: 120,00"));
  AnswerSum("100");
  w->MarkRow();
  EXPECT_EQ(Limits, QStringList{QStringLiteral("100")});
  EXPECT_TRUE(w->BtnSelect->isVisible());
  EXPECT_EQ(w->LMark->text(), U("Отмечено : 100,00"));
  // 120 left on the bill less the 100 marked; the payment's own row drops to 100 - 100 = 0.
  EXPECT_EQ(w->LRest->text(), U("Остаток: 20,00"));
  EXPECT_EQ(w->GetDataSet()->FieldByName(QStringLiteral("sumrest"))->AsCurrency(), M("0"));
  // Unmarking brings the button down again.
  AnswerSum("0");
  w->MarkRow();
  EXPECT_FALSE(w->BtnSelect->isVisible());
  // The dialog itself: a value past the limit becomes the limit, one of the other sign 0.
  struct Case {
    const char* Typed;
    const char* Limit;
    bool Accepted;
    const char* Value;
  };
  // 150 over a limit of 100 is cut to 100; 5 against -50 has the wrong sign and becomes 0; -20
  // lies between -50 and 0 and stands.
  const Case cases[] = {{"150", "100", false, "100"}, {"5", "-50", false, "0"}, {"-20", "-50", true, "-20"}, {"99,5", "100", true, "99.5"}};
  for (const Case& c : cases) {
    TFormMaxSum f;
    f.Setup(Currency(), M(c.Limit));
    f.ESum->setText(QLatin1String(c.Typed));
    // ValidateSum replaces a refused value as well as returning false, so Value has to be read
    // after it.
    EXPECT_EQ(f.ValidateSum(), c.Accepted) << c.Typed;
    EXPECT_EQ(f.Value(), M(c.Value)) << c.Typed;
  }
}

// "Выбрать" writes the marked rows; both documents' allocated sums follow.
TEST_F(GridBilRstTest, AllocationUpdatesBothDocuments) {
  TGridPayRst* w = Open<TGridPayRst, TPayRec>(70);
  ASSERT_NE(w, nullptr);
  GoTo("dkey", 91);
  // No answer is set up here: a double click marks the row at its full limit, the lesser of 200
  // and 500.
  w->GridDblClick();
  EXPECT_EQ(w->Marked, M("200"));
  EXPECT_TRUE(w->BtnSelect->isVisible());
  w->BtnSelect->trigger();
  EXPECT_EQ(w->ModalResult(), mrOk);
  // DatePay is the payment's date, 05.03, not the bill's 20.03.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT KeyBill||' '||KeyPay||' '||SumPay::numeric(19,2)||' '||DatePay::date FROM listpay")),
            QStringLiteral("91 70 200.00 2024-03-05"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2) FROM bill WHERE keybill=91")), QStringLiteral("200.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2) FROM pay WHERE keypay=70")), QStringLiteral("200.00"));
}

// A row whose allocation the database refuses is reported once; the others stay written.
TEST_F(GridBilRstTest, RefusedAllocationsReported) {
  // Dated 21.03, after both advance invoices, so it can be marked; its 100 and the 200 of bill 91
  // fit into the payment's 500.
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, FlgDir, Reg, SprRec, CodeRec, SumPrc, SumPay, SumStr, DateReg, NumReg, Place, BudCode)"
                             " VALUES (93, 1, 7, 1, 11, 100, 0, 0, '2024-03-21', 'B93', 'P1', 0)"));
  TGridPayRst* w = Open<TGridPayRst, TPayRec>(70);
  ASSERT_NE(w, nullptr);
  for (int bill : {91, 93}) {
    GoTo("dkey", bill);
    w->GridDblClick();
  }
  EXPECT_EQ(w->Marked, M("300"));
  // Deleted only after marking: the open window still holds the row, and the failure comes when it
  // is written.
  Admin->Exec(QStringLiteral("DELETE FROM bill WHERE keybill=93"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  // Allocate returns true and the window closes with mrOk even though one of the two rows was not
  // written.
  EXPECT_TRUE(w->Allocate());
  // The database's own refusal, then the summary once.
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Счет 93 не найден"), U("Были разнесены не все отмеченные суммы")}));
  EXPECT_EQ(w->ModalResult(), mrOk);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyBill||':'||SumPay::numeric(19,2), ' ') FROM listpay")), QStringLiteral("91:200.00"));
}

// Nothing to offer: the window does not open and says why.
TEST_F(GridBilRstTest, NothingToAllocate) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK).Answer(IDOK);
  // A negative payment needs bills with something already paid, as the message below says; SumPay
  // of 0 on each bill leaves none.
  Admin->Exec(QStringLiteral("UPDATE pay SET SumPrc=-100; UPDATE bill SET SumPay=0, SumStr=SumPrc"));
  // The inner parentheses keep the comma of the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((Open<TGridPayRst, TPayRec>(70)), nullptr);
  // The only payment is now fully allocated, 50 of 50, so the bill's side has nothing to offer
  // either.
  Admin->Exec(QStringLiteral("UPDATE pay SET SumPrc=50, SumPay=50"));
  auto* rec = new TBilRec;
  Doc.reset(rec);
  ASSERT_TRUE(rec->ReadByKey(Variant(91)));
  EXPECT_FALSE(ShowBillRestWindow(rec, QString()));
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Оплаченных счетов по корреспонденту нет."), U("Неразнесенных остатков по плательщику нет.")}));
}

// The payments page offers "Добавить оплату" while something is left, never for an advance
// invoice.
TEST_F(GridBilRstTest, PaymentsPageOfABill) {
  // Bill 90 already carries SumPay 50, so this row agrees with its stored sum.
  Admin->Exec(QStringLiteral("INSERT INTO listpay (keylsp, KeyBill, KeyPay, SumPay, DatePay) VALUES (1, 90, 70, 50, '2024-03-06')"));
  struct Case {
    int Bill;
    bool Add;
  };
  // Bill 90 has 150 - 50 = 100 left and bill 91 all of its 200; bill 80 has 50 unpaid but is an
  // advance invoice.
  const Case cases[] = {{90, true}, {80, false}, {91, true}};
  for (const Case& c : cases) {
    auto rec = std::make_unique<TBilRec>();
    ASSERT_TRUE(rec->ReadByKey(Variant(c.Bill)));
    Doc = std::move(rec);
    Lsp = std::make_unique<TGridBilLsp>();
    Lsp->SetMasterRecord(Doc.get());
    Lsp->ShowPlain();
    Lsp->Reopen();
    QApplication::processEvents();
    EXPECT_EQ(Lsp->CanAddPayment(), c.Add) << c.Bill;
    EXPECT_EQ(Lsp->BtnAdd->isEnabled(), c.Add) << c.Bill;
    if (c.Bill == 90) {
      EXPECT_EQ(Lsp->GetRecordCount(), 1);
      EXPECT_EQ(Lsp->GetDataSet()->FieldByName(QStringLiteral("sumrest"))->AsCurrency(), M("500"));
      EXPECT_EQ(Lsp->BtnAdd->text(), U("Добавить оплату"));
    }
  }
  // A paid-up bill with allocations has nothing left to add.
  Admin->Exec(QStringLiteral("UPDATE bill SET SumPay=150 WHERE keybill=90"));
  // Read after the update, so the record carries the new SumPay: 150 - 150 leaves 0.
  auto rec = std::make_unique<TBilRec>();
  ASSERT_TRUE(rec->ReadByKey(Variant(90)));
  Doc = std::move(rec);
  Lsp = std::make_unique<TGridBilLsp>();
  Lsp->SetMasterRecord(Doc.get());
  Lsp->ShowPlain();
  Lsp->Reopen();
  EXPECT_FALSE(Lsp->CanAddPayment());
}

// One allocation: its date and sum edited, its bill and payment shown beside it, read only.
TEST_F(GridBilRstTest, AllocationWindow) {
  // Both documents start with the 50 of this allocation in SumPay, so the change below is measured
  // from a consistent state.
  Admin->Exec(QStringLiteral("INSERT INTO listpay (keylsp, KeyBill, KeyPay, SumPay, DatePay) VALUES (1, 91, 70, 50, '2024-03-06');"
                             "UPDATE bill SET SumPay=50 WHERE keybill=91; UPDATE pay SET SumPay=50"));
  auto lsp = std::make_unique<TLspRec>();
  ASSERT_TRUE(lsp->ReadByKey(Variant(1)));
  TFormLsp f;
  f.SetModeAndRecord(actChange, lsp.get());
  f.ShowPlain();
  QApplication::processEvents();
  EXPECT_EQ(f.windowTitle(), U("Запись разнесения оплаты (Изменение)"));
  auto text = [&](const char* Name) {
    auto* e = f.findChild<QLineEdit*>(QLatin1String(Name));
    // A missing field gives "?", which fails the comparison instead of dereferencing null.
    return e ? e->text() : QStringLiteral("?");
  };
  EXPECT_EQ(text("PBillNumReg"), QStringLiteral("B91"));
  EXPECT_EQ(text("PPayNumReg"), QStringLiteral("P70"));
  EXPECT_EQ(text("PBillSumPrc"), QStringLiteral("200,00"));
  EXPECT_FALSE(f.findChild<QLineEdit*>(QStringLiteral("PBillNumReg"))->isEnabled());
  auto* sum = f.findChild<QLineEdit*>(QStringLiteral("ESumPay"));
  ASSERT_NE(sum, nullptr);
  EXPECT_TRUE(sum->isEnabled());
  sum->setText(QStringLiteral("80"));
  // The result is set before closing because closing with mrOk is what stores the typed sum.
  f.SetModalResult(mrOk);
  f.close();
  // The new sum replaces the old one in both documents: 80, not 50 + 80 = 130.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2) FROM bill WHERE keybill=91")), QStringLiteral("80.00"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT SumPay::numeric(19,2) FROM pay")), QStringLiteral("80.00"));
}

// Bill 91 is marked first so that the picture shows a window in use; only the success of grabPng
// is checked, the image is not compared with anything.
TEST_F(GridBilRstTest, Picture) {
  TGridPayRst* w = Open<TGridPayRst, TPayRec>(70);
  ASSERT_NE(w, nullptr);
  GoTo("dkey", 91);
  w->GridDblClick();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/bill_allocation.png")));
}

}  // namespace
