// "Проводки по оплатам" on the real test cluster: payments with the entries of the payment, its
// allocations and its cash order, and "Генерация" of the listed payments only.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "GridPrvPay.h"
#include "GuiTest.h"
#include "InvoiceRowsFixture.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// It stands outside the unnamed namespace because gtest finds PrintTo by argument-dependent
// lookup, and QString lives in the global namespace. A failed comparison then prints readable
// quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Rows are seeded and checked through Admin, while the window under test works on the current
// database. The two meet only in the tables.
class PaymentPostingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    // This is a session of its own, so PostgreSQL shows it only what other sessions have
    // committed. Entries therefore checks stored results, not work still inside an open
    // transaction.
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Payment 5 allocated to invoice 50 (blocks of kinds 11 and 12) and grouped under cash order
    // 90; payment 6 without entries; payment 7 of April, out of the filtered month.
    Admin->Exec(U("TRUNCATE buhplan, BUHPROV, buhoperref, bill, listblc, pay, PayTax, listpay, KASSORDER;"
                  "DELETE FROM reference WHERE code IN (1, 11, 12);"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (1, 'ВидПл', 'БН', 'Безнал', 0),"
                  " (11, 'ВидСч', 'У', 'Услуги', 0), (12, 'ВидСч', 'Т', 'Товары', 0);"
                  "INSERT INTO buhoperref (table_id, ref_id, flgdir, dtable_id, dref_id, account) VALUES"
                  " ('orPayType', 1, 0, '', 0, '201'), ('orBillType', 11, 0, '', 0, '401'), ('orBillType', 12, 0, '', 0, '402');"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, CodeType, NumReg, DateReg, SumPrc, SumPay, Reg, BudCode) VALUES"
                  " (5, 90, 0, 1, 'П-5', '2024-03-05', 100, 60, 7, 0), (6, 0, 0, 1, 'П-6', '2024-03-06', 40, 0, 7, 0),"
                  " (7, 0, 0, 1, 'П-7', '2024-04-02', 60, 60, 7, 0);"
                  "INSERT INTO bill (keybill, FlgDir, SumPrc, SumPay, Comm) VALUES (50, 0, 200, 120, 'Счет 50');"
                  "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumAll) VALUES (10, 50, 11, 140), (11, 50, 12, 60);"
                  "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (9, 50, 5, '2024-03-10', 60), (8, 50, 7, '2024-04-02', 60);"
                  "INSERT INTO KASSORDER (Code, KeyPay) VALUES (90, 90);"
                  "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, Deb, Cre, SumPrv, DateReg, Comm) VALUES"
                  " ('pay', 5, NULL, NULL, '201', '205', 100, '2024-03-05', 'Поступление'),"
                  " ('listpay', 9, NULL, NULL, '205', '401', 60, '2024-03-10', 'Зачет старый'),"
                  " ('kassorder', 90, 'korder', 90, '201.34', '201', 100, '2024-03-05', 'Касса'),"
                  " ('listpay', 8, NULL, NULL, '205', '401', 1, '2024-04-02', 'Апрель')"));
    // A fatal failure inside a helper returns only from the helper; the macro makes SetUp return
    // too. TearDown still runs then, with Arm null, which reset() accepts.
    ASSERT_NO_FATAL_FAILURE(invoicetest::OpenForWindows(Db));
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    // The number equals the Reg of the seeded payments, as budget code 0 below equals their
    // BudCode. Change the rows and these settings together.
    static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 7;
    Bil = static_cast<TBilCustomSection*>(Arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")));
    Bil->AutoProvPay = true;
    Bil->FlgDirBill = 0;
    SetCurrentPlanId(QStringLiteral("P1"));
    SetCurrentBudCode(0);
  }
  // The workstation and its sections go first, while the current database still exists.
  void TearDown() override {
    Arm.reset();
    ResetBuhState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Where is pasted into the SQL as it stands and read as Latin-1, so pass ASCII conditions only.
  // The order by Doc_Id and Cre keeps the text stable, the cast prints two decimals, and no rows
  // give an empty string.
  QString Entries(const char* Where) {
    return Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(Table_Id||':'||Doc_Id||' '||Deb||'>'||Cre||'='||SumPrv::numeric(19,2), '; ' ORDER BY Doc_Id, Cre),'')"
                                        " FROM BUHPROV WHERE %1")
                             .arg(QLatin1String(Where)));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  // Borrowed from Arm, so it must not be used after Arm.reset().
  TBilCustomSection* Bil = nullptr;
};

TEST_F(PaymentPostingsTest, EntriesAndGeneration) {
  // A local of the test body, so the window is destroyed before TearDown takes away the
  // workstation and database.
  TGridPrvPay w;
  w.AskFilter = false;
  w.NonModal = true;
  w.FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
  w.FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
  w.FltDateReg->SetIsOn(true);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  // A payment has an empty Comm, which leaves two spaces in its text, as in "0 П-5  100".
  const auto rows = [&w] {
    return invoicetest::ListRows(w, [](TDataSet* ds) {
      return ds->FieldByName(QStringLiteral("no"))->AsString() + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("numreg"))->AsString().trimmed() +
             QLatin1Char(' ') + ds->FieldByName(QStringLiteral("Comm"))->Text() + QLatin1Char(' ') +
             QString::number(ds->FieldByName(QStringLiteral("sumprc"))->AsCurrency().ToDouble());
    });
  };
  // The cash order's entries stand under the payment it groups; payment 6 stands alone.
  EXPECT_EQ(rows(), (QStringList{U("0 П-5  100"), U("1 * 201 - 205 - Поступление 100"), U("1 * 201.34 - 201 - Касса 100"), U("1 * 205 - 401 - Зачет старый 60"),
                                 U("0 П-6  40")}));
  // Only entry rows count: 100 + 100 + 60 = 260. The payments' own 100 and 40 stay out, as does
  // April's entry of 1.
  EXPECT_EQ(w.eSumPrv->text(), QStringLiteral("260"));
  EXPECT_TRUE(w.windowTitle().startsWith(U("Проводки по входящим платежам"))) << w.windowTitle().toStdString();

  // Only the listed payment's allocation is rebuilt: by its blocks' kinds, 42 and 18.
  w.NProvStart->trigger();
  // Allocation 9 pays 60 of invoice 50, whose blocks are 140 and 60 of 200: 60 * 140 / 200 = 42
  // goes to account 401 and 60 * 60 / 200 = 18 to 402. Debit 201 comes from the payment type's
  // rule. Allocation 8 belongs to the April payment, so its entry of 1.00 stays.
  EXPECT_EQ(Entries("Table_Id='listpay'"), U("listpay:8 205>401=1.00; listpay:9 201>401=42.00; listpay:9 201>402=18.00"));
  // A failure leaves every old entry.
  Admin->Exec(U("CREATE FUNCTION f79_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'injected'; END $$;"
                "CREATE TRIGGER t_fail BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION f79_fail()"));
  // The baseline is taken after the first generation, so it holds the 42 and 18 rows. It covers
  // the whole table, so a lost payment or cash order entry would show as well.
  const QString before = Entries("TRUE");
  amb::test::ScriptedPrompter prompter;
  // Called directly and not through the action, because Qt does not support exceptions leaving a
  // slot.
  EXPECT_ANY_THROW(w.Generate());
  EXPECT_EQ(Entries("TRUE"), before);
  // The trigger goes first, since PostgreSQL refuses to drop a function a trigger still uses. Left
  // in place, it would fail the BUHPROV insert of the next SetUp; the checks above are EXPECT, not
  // ASSERT, so a mismatch still reaches this line.
  Admin->Exec(U("DROP TRIGGER t_fail ON BUHPROV; DROP FUNCTION f79_fail()"));
}

}  // namespace
