// The register of invoice corrections on the test database: the checks before a save, the roles
// that follow each other, the delete with its storno and destination invoices, and two clerks
// registering one invoice at once.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "BillFix.h"
#include "CouSection.h"
#include "FormMain.h"
#include "FltFlags.h"
#include "GridBilInv.h"
#include "InvoiceArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FltNumeric.h"
#include "FormDataSet.h"
#include "GuiTest.h"
#include "InvoiceRowsFixture.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "AmbSqlIniFile.h"
#include "AmbSpeedButton.h"
#include "StornoBill.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <thread>

// GoogleTest finds this overload through QString's own namespace, which is the global one, so it
// has to stand outside the unnamed namespace below. Without it a failed comparison would not show
// the text in readable form.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The Cyrillic literals are narrow strings in UTF-8, so they are decoded here and never passed to
// QString as Latin-1.
QString U(const char* s) { return QString::fromUtf8(s); }

// 1 ordinary, 2 its storno; 3 ordinary; 4 with its storno 5, both in correction 10 with
// destination 6; 7 ordinary without storno; 8 ordinary with its storno 9.
const char* kRows =
    "TRUNCATE bill, listblc, listnom, listtax, listfee, pay, listpay, BUHPROV, AmbBillFix;"
    "DELETE FROM Firm WHERE code BETWEEN 1 AND 9;"
    "INSERT INTO Firm (code, shifr, name, Inn) VALUES (1, 'ОХР', 'Охрана', '5900000001'), (2, 'ШК5', 'Школа № 5', '5900000002');"
    "INSERT INTO bill (keybill, keygroup, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec, SprDst, CodeDst,"
    "                  SumPrc, SumPay, SumStr) VALUES"
    " (1, 1, 0, 'А1', '1', '2026-03-02', 1, 2, 1, 1, 1, 2, 100, 40, 60),"
    " (2, 1, 0, 'А1', '1', '2026-03-20', 1, 2, 1, 1, 1, 2, -60, 0, 0),"
    " (3, 3, 0, 'А1', '3', '2026-03-04', 1, 2, 1, 1, 1, 2, 80, 0, 0),"
    " (4, 4, 0, 'А1', '4', '2026-03-05', 1, 2, 1, 1, 1, 2, 50, 0, 50),"
    " (5, 4, 0, 'А1', '4', '2026-03-21', 1, 2, 1, 1, 1, 2, -50, 0, 0),"
    " (6, 6, 0, 'А1', '6', '2026-03-22', 1, 2, 1, 1, 1, 2, 45, 10, 0),"
    " (7, 7, 0, 'А1', '7', '2026-03-07', 1, 2, 1, 1, 1, 2, 70.5, 0, 0),"
    " (8, 8, 0, 'А1', '8', '2026-03-08', 1, 2, 1, 1, 1, 2, 30, 0, 30),"
    " (9, 8, 0, 'А1', '8', '2026-03-23', 1, 2, 1, 1, 1, 2, -30, 0, 0);"
    "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll) VALUES (50, 5, -50), (60, 6, 45);"
    "INSERT INTO BUHPROV (KeyProv, Table_Id, Doc_Id, Deb, Cre, SumPrv) VALUES"
    " (1, 'bill', 5, '205.31', '401.10', -50), (2, 'listblc', 60, '205.31', '401.10', 45), (3, 'bill', 4, '205.31', '401.10', 50);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, DateReg, SumPrc, SumPay, SumStr) VALUES (1, 1, 0, '2026-03-25', 10, 10, 0);"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (1, 6, 1, '2026-03-25', 10);"
    "INSERT INTO AmbBillFix (ID, NumReg, DateReg, SrcBill, StrBill, DstBill) VALUES (10, '1', '2026-03-25', 4, 5, 6);"
    "SELECT setval(pg_get_serial_sequence('ambbillfix','id'), 10);";

// The main window without the workstation's start (the test's database is already open).
class TTestFormMain : public TFormMain {
public:
  bool StartWorkstation() override { return true; }
};

class BillFixTest : public invoicetest::InvoiceRowsTest {
protected:
  // In kRows a storno shares the keygroup of its source and carries the negated sum: 5 has
  // keygroup 4 and -50 against 50. The key sequence is set to 100, so an invoice made during a
  // test gets a key from 101 on, which is how the tests tell it from the seeded rows.
  BillFixTest() : InvoiceRowsTest(kRows) {}
  void SetUp() override {
    // A fatal assertion in the base SetUp leaves just that function. The macro stops this one as
    // well, so no window is built without the database.
    ASSERT_NO_FATAL_FAILURE(InvoiceRowsTest::SetUp());
    Main = std::make_unique<TTestFormMain>();
    auto* cou = static_cast<TCouSection*>(Main->Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    cou->CouNo = 20;
    auto* bil = static_cast<TInvoiceSection*>(Main->Arm->AddSection(ArmSectionClass<TInvoiceSection>(), QStringLiteral("Bil")));
    bil->SetDatabase(Db);
    // This is the Place of all the seeded invoices, with a Cyrillic first letter.
    bil->PlaceBill = U("А1");
    // ChooseBill is static and shared by all windows, so the real chooser is kept here for
    // TearDown and for the selector test, which puts it back early.
    Choose = TFormBillFix::ChooseBill;
    // Stands in for the selector window: it answers with Next, and a Next of 0 counts as a
    // cancelled choice. It captures the fixture, so it must not stay installed after the test.
    TFormBillFix::ChooseBill = [this](TFormBillFix*, TBillFixRole, int, int& Key) {
      Key = Next;
      return Next != 0;
    };
  }
  void TearDown() override {
    TFormBillFix::ChooseBill = Choose;
    // The main window goes before the base class is torn down, because its invoice section was
    // given Db.
    Main.reset();
    InvoiceRowsTest::TearDown();
  }
  // A new correction's window: the record is written when it opens.
  std::unique_ptr<TFormBillFix> NewForm() {
    // The window works on this record through a plain pointer and the fixture keeps ownership.
    // Assigning Rec frees the former record, so an earlier window must be gone before NewForm or
    // OpenForm is called again.
    Rec = std::make_unique<TBilFixRec>();
    // What the list's add puts in.
    Rec->FieldByName(QStringLiteral("NumReg"))->SetAsString(QStringLiteral("5"));
    Rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2026, 3, 27));
    auto form = std::unique_ptr<TFormBillFix>(TChildFormAvto::CreateForRecord<TFormBillFix>(nullptr, actAdd, Rec.get()));
    form->show();
    QApplication::processEvents();
    return form;
  }
  // Opens a stored correction in the given mode, such as actDelete. The ID is set first because
  // Read looks the record up by it.
  std::unique_ptr<TFormBillFix> OpenForm(int Id, int Mode) {
    Rec = std::make_unique<TBilFixRec>();
    Rec->FieldByName(QStringLiteral("ID"))->SetAsInteger(Id);
    // EXPECT is used since ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(Rec->Read());
    auto form = std::unique_ptr<TFormBillFix>(TChildFormAvto::CreateForRecord<TFormBillFix>(nullptr, Mode, Rec.get()));
    form->show();
    QApplication::processEvents();
    return form;
  }
  // Chooses an invoice the way a clerk does, through the edit's own button, so the window's
  // handling of a choice runs too. The key is set before the click, because the replaced
  // ChooseBill reads Next while the click is being handled.
  void Pick(TFormBillFix* Form, TFldEdit* Edit, int Key) {
    (void)Form;
    Next = Key;
    ASSERT_TRUE(Edit->Button());
    QTest::mouseClick(Edit->Button(), Qt::LeftButton);
    QApplication::processEvents();
  }
  int Role(TFormBillFix* Form, TBillFixRole R) { return Form->RoleKey(R); }
  // "Сторно" clicked, its date answered with 28 March 2026.
  static void StornoByTheButton(TFormBillFix* Form) {
    // The date question is a global hook. It can be restored right after the click because click()
    // runs its handlers before it returns. A disabled button ignores click(), so callers check
    // that the button is enabled or that a storno appeared.
    const auto ask = AskStornoBillDate;
    AskStornoBillDate = [](TDateTime& Date) {
      Date = TDateTime::EncodeDate(2026, 3, 28);
      return true;
    };
    Form->BtnStorno->click();
    AskStornoBillDate = ask;
  }
  std::unique_ptr<TTestFormMain> Main;
  std::unique_ptr<TBilFixRec> Rec;
  // The key that the next choice returns. It keeps its value until the next Pick.
  int Next = 0;
  std::function<bool(TFormBillFix*, TBillFixRole, int, int&)> Choose;
};

// The eight checks in their order, each with its message and the edit it puts the cursor in;
// a correction without destination, and one with, are saved.
TEST_F(BillFixTest, ChecksBeforeSaving) {
  // Order matters: a saved row takes its invoices, so the two saved rows stand last and share no
  // invoice. Correction 10 holds 4, 5 and 6. That is why 4/5/3 names source and storno, 4/5/6
  // names all three, and 6 as a source is refused although it is held as a destination. In 1/9/0
  // the storno belongs to invoice 8, and in 7/7/0 the invoice is given as its own storno.
  struct TCase {
    int Src, Str, Dst;
    const char* Message;  // empty: saved
    // Compared with the widget's objectName exactly, so the case of the first letter counts:
    // ESrcBill, but eStrBill and eDstBill.
    const char* Focus;
  } cases[] = {
      {0, 0, 0, "Обязательный ввод", "ESrcBill"},
      {2, 0, 0, "Документ источник не должен быть сторнирующим", "ESrcBill"},
      {6, 0, 0, "\"Источник\" уже задействован(ы) в других документах", "ESrcBill"},
      {4, 5, 3, "\"Источник\", \"Сторно\" уже задействован(ы) в других документах", "ESrcBill"},
      {4, 5, 6, "\"Источник\", \"Приемник\", \"Сторно\" уже задействован(ы) в других документах", "ESrcBill"},
      {7, 0, 0, "Обязательный ввод", "eStrBill"},
      {1, 9, 0, "Необходимо указать сторнирующий документ", "eStrBill"},
      {7, 7, 0, "Необходимо указать сторнирующий документ", "eStrBill"},
      {1, 2, 1, "Документ приемник не должен совпадать с другими документами", "eDstBill"},
      {1, 2, 9, "Документ приемник не должен быть сторнирующим", "eDstBill"},
      {1, 2, 0, "", ""},
      {8, 9, 3, "", ""},
  };
  for (const TCase& c : cases) {
    const QString row = QStringLiteral("%1/%2/%3").arg(c.Src).arg(c.Str).arg(c.Dst);
    auto form = NewForm();
    TFldsRec* rec = form->Record;
    // The keys go straight into the record, because picking an invoice fills the other role too
    // and combinations such as 1/9 could not be set up that way. BindControls then brings the
    // edits in line with the record.
    rec->FieldByName(QStringLiteral("SrcBill"))->SetAsInteger(c.Src);
    rec->FieldByName(QStringLiteral("StrBill"))->SetAsInteger(c.Str);
    rec->FieldByName(QStringLiteral("DstBill"))->SetAsInteger(c.Dst);
    form->BindControls();
    amb::test::ScriptedPrompter prompter;
    // An answer is queued just for the rows that expect a message; for the others the list of
    // texts must stay empty.
    if (*c.Message) prompter.Answer(IDOK);
    form->BtnOk->click();
    QApplication::processEvents();
    if (*c.Message) {
      // The whole list is compared, so the first failed check must end the series. Row 0/0/0 lacks
      // both source and storno, yet gives one message.
      EXPECT_EQ(prompter.Texts(), QStringList{U(c.Message)}) << row.toStdString();
      // Fatal, because the next line dereferences the focused widget.
      ASSERT_TRUE(form->focusWidget()) << row.toStdString();
      EXPECT_EQ(form->focusWidget()->objectName(), QString::fromLatin1(c.Focus)) << row.toStdString();
      // Documents set are a change, dropped by "Нет"; an empty row is none.
      if (c.Src || c.Str || c.Dst)
        amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
      else
        form->BtnCancelClick();
    } else {
      EXPECT_TRUE(prompter.Texts().isEmpty()) << row.toStdString() << prompter.Texts().join(';').toStdString();
      // COALESCE lets a missing destination match whether it was stored as NULL or as 0.
      EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbBillFix WHERE SrcBill=%1 AND StrBill=%2 AND COALESCE(DstBill,0)=%3")
                                  .arg(c.Src)
                                  .arg(c.Str)
                                  .arg(c.Dst)),
                QStringLiteral("1"))
          << row.toStdString();
    }
  }
  // Cancelled new corrections leave nothing behind.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbBillFix WHERE SrcBill IS NULL OR SrcBill=0")), QStringLiteral("0"));
}

// A storno chosen first brings its source; clearing either role empties both; the storno button
// works only on a source without storno and makes the storno the window then shows.
TEST_F(BillFixTest, RolesFollowEachOther) {
  auto form = NewForm();
  Pick(form.get(), form->eStrBill, 2);
  EXPECT_EQ(Role(form.get(), bfrSource), 1);
  EXPECT_EQ(Role(form.get(), bfrStorno), 2);
  EXPECT_EQ(form->ESrcBill->text(), QStringLiteral("1"));
  // The source's panel: its sides by direction and its rest without trailing zeros.
  EXPECT_EQ(form->PanelCaption(bfrSource, 4), U("Плательщик"));
  EXPECT_EQ(form->PanelCaption(bfrSource, 5), U("Грузополучатель"));
  // Invoice 1 has 100 in all, 40 paid and 60 refused: 100 - 40 - 60 = 0.
  EXPECT_EQ(form->PanelText(bfrSource, U("Остаток")), QStringLiteral("0"));
  EXPECT_EQ(form->PanelText(bfrSource, U("Оплачено")), QStringLiteral("40"));
  // Source 1 already has storno 2, so a second one cannot be made.
  EXPECT_FALSE(form->BtnStorno->isEnabled());
  // Space goes to the source edit, Backspace and Delete to the storno edit, so clearing is tried
  // from both sides. Picking source 1 again at the start of a round brings storno 2 back, which
  // gives the key something to clear.
  for (int key : {int(Qt::Key_Backspace), int(Qt::Key_Space), int(Qt::Key_Delete)}) {
    Pick(form.get(), form->ESrcBill, 1);
    EXPECT_EQ(Role(form.get(), bfrStorno), 2) << key;
    QTest::keyClick(key == Qt::Key_Space ? static_cast<QWidget*>(form->ESrcBill) : form->eStrBill, Qt::Key(key));
    EXPECT_EQ(Role(form.get(), bfrSource), 0) << key;
    EXPECT_EQ(Role(form.get(), bfrStorno), 0) << key;
    EXPECT_TRUE(form->eStrBill->text().isEmpty()) << key;
  }
  // An ordinary invoice chosen as storno leads to no source.
  Pick(form.get(), form->eStrBill, 3);
  // Invoice 3 is alone in its keygroup, so there is no source to bring.
  EXPECT_EQ(Role(form.get(), bfrSource), 0);

  Pick(form.get(), form->ESrcBill, 7);
  // Invoice 3, picked as storno just before, is dropped: the storno follows the chosen source, and
  // 7 has none.
  EXPECT_EQ(Role(form.get(), bfrStorno), 0);
  EXPECT_EQ(form->PanelText(bfrSource, U("Остаток")), QStringLiteral("70.5"));
  // Fatal, because a click on a disabled button would do nothing and the checks after it would
  // fail without showing why.
  ASSERT_TRUE(form->BtnStorno->isEnabled());
  StornoByTheButton(form.get());
  const int storno = Role(form.get(), bfrStorno);
  EXPECT_GT(storno, 100);
  // The new storno joins the source's keygroup 7 and carries its sum negated. The four decimals
  // come from the column as the server prints it.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT keygroup || ':' || SumPrc FROM bill WHERE keybill=%1").arg(storno)), QStringLiteral("7:-70.5000"));
  EXPECT_FALSE(form->BtnStorno->isEnabled());
  // The same amount with two signs: the source shows 70.5 as reversed, the storno shows its own
  // sum of -70.5.
  EXPECT_EQ(form->PanelText(bfrSource, U("Сторнировано")), QStringLiteral("70.5"));
  EXPECT_EQ(form->PanelText(bfrStorno, U("Сумма")), QStringLiteral("-70.5"));
  form->resize(980, 460);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/invoice_bill_correction.png")));
  amb::test::ScriptedPrompter prompter;
  form->BtnOk->click();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(';').toStdString();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbBillFix WHERE SrcBill=7 AND StrBill=%1").arg(storno)), QStringLiteral("1"));
}

// The delete takes the storno and destination invoices with their lines, entries and
// allocations, the source stays; a failure on the way removes nothing.
TEST_F(BillFixTest, DeleteTakesStornoAndDestination) {
  // One string for everything the delete touches: invoices, corrections, entries, allocations,
  // lines and the payment's allocated sum. In SQL a NULL part would make the whole string NULL.
  // string_agg gives NULL for no rows, but invoice 4 and entry 3 stay in both expected results.
  const QString state = QStringLiteral(
      "SELECT (SELECT string_agg(keybill::text, ',' ORDER BY keybill) FROM bill WHERE keybill IN (4,5,6)) || '|' ||"
      " (SELECT count(*) FROM AmbBillFix) || '|' || (SELECT string_agg(KeyProv::text, ',' ORDER BY KeyProv) FROM BUHPROV) || '|' ||"
      " (SELECT count(*) FROM listpay) || '|' || (SELECT count(*) FROM listblc) || '|' || (SELECT SumPay FROM pay WHERE keypay=1)");
  ASSERT_EQ(Admin->Scalar(state), QStringLiteral("4,5,6|1|1,2,3|1|2|10.0000"));
  // The trigger refuses just invoice 6, so the delete starts normally and fails in its course.
  // Whatever was removed before that point must come back with the rollback.
  Admin->Exec(QStringLiteral("CREATE FUNCTION t_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                             "CREATE TRIGGER t_refuse BEFORE DELETE ON bill FOR EACH ROW WHEN (OLD.keybill = 6) EXECUTE FUNCTION t_refuse();"));
  {
    auto form = OpenForm(10, actDelete);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    form->BtnOk->click();
    QApplication::processEvents();
    // The server's text is looked for inside the message, which may say more around it.
    EXPECT_TRUE(prompter.Texts().join(';').contains(QStringLiteral("refused"))) << prompter.Texts().join(';').toStdString();
    EXPECT_EQ(Admin->Scalar(state), QStringLiteral("4,5,6|1|1,2,3|1|2|10.0000"));
    form->BtnCancelClick();
  }
  // Without the trigger the same delete must now go through.
  Admin->Exec(QStringLiteral("DROP TRIGGER t_refuse ON bill;"));
  auto form = OpenForm(10, actDelete);
  amb::test::ScriptedPrompter prompter;
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(';').toStdString();
  EXPECT_EQ(Admin->Scalar(state), QStringLiteral("4|0|3|0|0|0.0000"));
  // The source no longer counts the deleted storno's sum as refused.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumStr FROM bill WHERE keybill=4")), QStringLiteral("0.0000"));
}

// A storno of an invoice with lines, made and saved in the window, then the correction deleted:
// the source is as it was before, its lines and sums with it.
TEST_F(BillFixTest, DeletingTheCorrectionGivesTheSourceBackItsStornoedLines) {
  // The block is inserted with a sum of 0 and Ambcalcbill fills it: 60.5 for the item plus 10 for
  // the tax gives 70.5, the sum invoice 7 was seeded with.
  Admin->Exec(QStringLiteral("TRUNCATE ListStr;"
                             "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumStr) VALUES (70, 7, 0, 0);"
                             "INSERT INTO listnom (keylsn, KeyBill, keyBlc, Quantity, Cost, SumAll, SumStr) VALUES (700, 7, 70, 1, 60.5, 60.5, 0);"
                             "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall, sumstr) VALUES"
                             " (700, 7, 70, 4, '%', 5, 10, 0);"
                             "SELECT Ambcalcbill(7);"));
  // Total and refused sums of the invoice, its block, item and tax line, then the number of
  // ListStr rows, so a leftover at any of these levels shows.
  const QString source = QStringLiteral(
      "SELECT (SELECT SumPrc || '/' || SumPay || '/' || SumStr FROM bill WHERE keybill=7) || '|' ||"
      " (SELECT string_agg(SumAll || '/' || SumStr, ',') FROM listblc WHERE KeyBill=7) || '|' ||"
      " (SELECT string_agg(SumAll || '/' || SumStr, ',') FROM listnom WHERE KeyBill=7) || '|' ||"
      " (SELECT string_agg(sumall || '/' || sumstr, ',') FROM listtax WHERE keybill=7) || '|' || (SELECT count(*) FROM ListStr)");
  const QString before = Admin->Scalar(source);
  ASSERT_EQ(before, QStringLiteral("70.5000/0.0000/0.0000|70.5000/0.0000|60.5000/0.0000|10.0000/0.0000|0"));
  {
    auto form = NewForm();
    Pick(form.get(), form->ESrcBill, 7);
    StornoByTheButton(form.get());
    ASSERT_GT(Role(form.get(), bfrStorno), 100);
    amb::test::ScriptedPrompter prompter;
    form->BtnOk->click();
    QApplication::processEvents();
    ASSERT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(';').toStdString();
  }
  // Proves that the storno did change the source. Without this the final comparison would also
  // pass if neither the storno nor the delete touched these rows.
  ASSERT_NE(Admin->Scalar(source), before);
  const int id = Admin->Scalar(QStringLiteral("SELECT ID FROM AmbBillFix WHERE SrcBill=7")).toInt();
  auto form = OpenForm(id, actDelete);
  amb::test::ScriptedPrompter prompter;
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(';').toStdString();
  EXPECT_EQ(Admin->Scalar(source), before);
}

// Two clerks register one source at once: the second check waits for the first save and then
// sees it, so one correction is saved.
TEST_F(BillFixTest, TwoConnectionsRegisterOneSource) {
  auto form = NewForm();
  // The choice is made before the other thread starts, so at that moment the source is still free
  // and the window has no reason to refuse it.
  Pick(form.get(), form->ESrcBill, 1);
  ASSERT_EQ(Role(form.get(), bfrStorno), 2);
  std::atomic<bool> locked{false};
  // The second clerk needs a connection of its own, since the lock and the uncommitted row belong
  // to its transaction. Until other.join() nothing may leave the test early: destroying a thread
  // that was not joined ends the program.
  std::thread other([&] {
    amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
    // The name must be the one the window's save serializes on. Otherwise the save would not wait,
    // and its check could not see the row, which is not committed yet.
    c.Exec(QStringLiteral("BEGIN; SELECT AmbSerialize('AmbBillFix register');"
                          "INSERT INTO AmbBillFix (NumReg, DateReg, SrcBill, StrBill) VALUES ('9', '2026-03-26', 1, 2);"));
    // Set after the insert, so the click below cannot come before the lock is taken.
    locked = true;
    // Holds the transaction open long enough for the click to run into the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    c.Exec(QStringLiteral("COMMIT;"));
  });
  while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  form->BtnOk->click();
  other.join();
  EXPECT_EQ(prompter.Texts(), QStringList{U("\"Источник\", \"Сторно\" уже задействован(ы) в других документах")});
  // The one row left is the other clerk's.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbBillFix WHERE SrcBill=1")), QStringLiteral("1"));
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// The list: the register's rows with the source's sums and the storno's reversed sum under
// "Отказ"; its add proposes the number after the last correction's, today and the clerk.
TEST_F(BillFixTest, ListAndItsAdd) {
  // The list is opened through this hook. The wrapper turns off the filter question and the modal
  // loop, so OpenBillFix returns with the window still open. Other windows pass through unchanged,
  // and the old hook is restored right after the opening.
  const auto execute = MainFormHooks::ExecuteListWindow;
  MainFormHooks::ExecuteListWindow = [execute](QWidget* Form, int& Result) {
    if (auto* list = qobject_cast<TFormDataSet*>(Form)) {
      list->AskFilter = false;
      list->KeepAskFilter = false;
      list->NonModal = true;
    }
    return execute ? execute(Form, Result) : false;
  };
  TGridBillFix* list = Main->OpenBillFix();
  MainFormHooks::ExecuteListWindow = execute;
  ASSERT_TRUE(list);
  // The seeded correction is dated March 2026, so with the date filter on the result could depend
  // on the day the test runs.
  list->FltFixDateReg->SetIsOn(false);
  list->Reopen();
  QApplication::processEvents();
  TDataSet* ds = list->GetDataSet();
  // Fatal, because the field checks that follow read the current row without moving to it.
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SrcNumReg"))->AsString().trimmed(), QStringLiteral("4"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("StnSumStr"))->AsCurrency().ToString(), QStringLiteral("0"));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("SrcSumPrc"))->AsCurrency().ToString(), QStringLiteral("50"));
  // The expected text has 17 characters; whatever the title adds after it is not compared.
  EXPECT_EQ(list->windowTitle().left(17), U("Корректировки с/ф"));
  QString number, date;
  // The add opens a modal window and trigger() does not return until it closes. The timer
  // therefore fires inside that window's event loop, reads the edits and cancels. If the assertion
  // in it fails, just the lambda is left and the empty number fails the check further down.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormBillFix*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    number = form->ENumReg->text();
    date = form->EDateReg->text();
    form->BtnCancelClick();
  });
  list->BtnAdd->trigger();
  QApplication::processEvents();
  // The last correction has ID 10 but number 1, so the proposal is 2: it follows NumReg and not
  // the key.
  EXPECT_EQ(number, QStringLiteral("2"));
  EXPECT_EQ(date, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  // The add writes its record when the window opens; after the cancel just correction 10 may
  // remain.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbBillFix")), QStringLiteral("1"));
}

// The choose button's selector: the invoice list of outgoing invoices at the section's
// workplaces, with the select action; a cancel chooses nothing.
TEST_F(BillFixTest, ChooseOpensTheInvoiceListAsSelector) {
  auto form = NewForm();
  TFormBillFix::ChooseBill = Choose;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    // The list asks for its filter first: the filter window is the modal one.
    TGridBilInv* list = nullptr;
    // The list is not the active modal window at this point, so it is searched for among all
    // widgets.
    for (QWidget* w : QApplication::allWidgets())
      if (auto* l = qobject_cast<TGridBilInv*>(w)) list = l;
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_TRUE(list);
    ASSERT_TRUE(modal);
    // Assertions in the lambda leave just the lambda, so this flag shows the test that the list
    // and the filter window were both found.
    seen = true;
    EXPECT_TRUE(list->FltBilFlgDir->GetIsOn());
    // Direction 0 is the one all the seeded invoices have.
    EXPECT_EQ(list->FltBilFlgDir->Value.ToInt(), 0);
    EXPECT_TRUE(InActionSet(actSelect, list->Actions));
    // Closing the filter window counts as a cancel, which ends the click below with no invoice
    // chosen.
    modal->close();
  });
  amb::test::ScriptedPrompter prompter;
  QTest::mouseClick(form->ESrcBill->Button(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(seen);
  EXPECT_EQ(Role(form.get(), bfrSource), 0);
  // No document was set, so this cancel has no change to ask about.
  form->BtnCancelClick();
}

}  // namespace
