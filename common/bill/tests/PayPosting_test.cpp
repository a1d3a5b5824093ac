// Entries of payment allocations from the kind rules, and the payment's entries page, on the
// real test cluster.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BillTestArm.h"
#include "BilRecords.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridPayPrv.h"
#include "GuiTest.h"
#include "PayPosting.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryException.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

class PayPostingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Payment 5 (kind 1, incoming, centre 3) of 100.00 allocated 60.00 to invoice 50 (outgoing) of
    // 100.00 with blocks of 70.00 (kind 11) and 30.00 (kind 12). Rules that must not apply: the
    // other direction and a rule with a detail.
    Seed();
    amb::test::OpenCurrentOnTest();
    Arm = billtest::CentreArm(7);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  void Seed() {
    Admin->Exec(U("TRUNCATE buhplan, BUHPROV, buhoperref, reference, bill, listblc, pay, PayTax, listpay;"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (1, 'ВидПл', 'БН', 'Безнал', 0),"
                  " (11, 'ВидСч', 'У', 'Услуги', 0), (12, 'ВидСч', 'Т', 'Товары', 0);"
                  "INSERT INTO buhoperref (table_id, ref_id, flgdir, dtable_id, dref_id, account) VALUES"
                  " ('orPayType', 1, 0, '', 0, '201'), ('orBillType', 11, 0, '', 0, '401'), ('orBillType', 12, 0, '', 0, '402'),"
                  " ('orPayType', 1, 1, '', 0, '999'), ('orBillType', 11, 0, 'billListBlc', 5, '998');"
                  "INSERT INTO pay (keypay, KeyGroup, FlgDir, CodeType, NumReg, DateReg, SumPrc, SumPay, TaxPaySum, Reg, BudCode) VALUES"
                  " (5, 5, 0, 1, 'П-7', '2024-03-05', 100, 60, 5.25, 3, 2);"
                  "INSERT INTO bill (keybill, FlgDir, SumPrc, SumPay, Comm) VALUES (50, 0, 100, 60, 'Счет 50');"
                  "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumAll) VALUES (10, 50, 11, 70), (11, 50, 12, 30);"
                  "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (9, 50, 5, '2024-03-10', 60);"));
  }
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON BUHPROV"));
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  void Generate(int Pay = 5) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    GeneratePayProvEntries(&q, PayProvSeedSql(Pay));
  }
  // Table:Doc Deb>Cre=Sum DateReg NumDoc DateDoc Reg/DebReg/CreReg header comment, by account.
  QString Entries() {
    return Scalar(QStringLiteral(
        "SELECT COALESCE(string_agg(Table_Id||':'||Doc_Id||' '||COALESCE(Deb,'')||'>'||COALESCE(Cre,'')||'='||SumPrv::text||' '||"
        "COALESCE(DateReg::date::text,'')||' '||COALESCE(NumDoc,'')||' '||COALESCE(DateDoc::date::text,'')||' '||"
        "COALESCE(Reg::text,'')||'/'||COALESCE(DebReg::text,'')||'/'||COALESCE(CreReg::text,'')||' '||COALESCE(HTable_Id,'-')||' '||COALESCE(Comm,''), '; ' ORDER BY Deb, Cre, Comm), '')"
        " FROM BUHPROV"));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

// 60.00 over blocks of 70.00 and 30.00: 42.00 and 18.00 at the allocation date with the
// payment's number and date; a second run (hand-typed entries of the allocation included)
// leaves one set, entries of other documents stay.
TEST_F(PayPostingTest, AllocationSpreadOverBlocks) {
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv, Comm) VALUES ('listpay', 9, '1', '2', 1, 'hand'),"
                             " ('listpay', 8, '1', '2', 2, 'other')"));
  const QString expected = U(
      "listpay:8 1>2=2.0000    // - other; "
      "listpay:9 201>401=42.0000 2024-03-10 П-7 2024-03-05 7/3/3 - Услуги(Оплата); "
      "listpay:9 201>402=18.0000 2024-03-10 П-7 2024-03-05 7/3/3 - Товары(Оплата)");
  Generate();
  EXPECT_EQ(Entries(), expected);
  Generate();
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Plan_Id='P1' AND Sign='' AND Value=0")), QStringLiteral("2"));
}

// The share is exact: 1.0005 over 70/30 gives 0.7004 and 0.3002 (halves away from zero),
// where a float product would round both down.
TEST_F(PayPostingTest, SharesInExactNumeric) {
  Admin->Exec(QStringLiteral("UPDATE listpay SET SumPay=1.0005"));
  Generate();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SumPrv::text, ',' ORDER BY SumPrv) FROM BUHPROV")), QStringLiteral("0.3002,0.7004"));
}

// A block kind without a rule of the invoice's direction gets no entry; the other still does;
// an invoice of 0.00 and a payment kind without a rule give none.
TEST_F(PayPostingTest, MissingRulesGiveNoEntry) {
  struct Case {
    const char* Name;
    const char* Change;
    const char* Sums;
  };
  const Case cases[] = {
      {"no rule for kind 12", "DELETE FROM buhoperref WHERE account='402'", "42.0000"},
      {"kind 12 ruled for the other direction", "UPDATE buhoperref SET flgdir=1 WHERE account='402'", "42.0000"},
      {"invoice of 0.00", "UPDATE bill SET SumPrc=0", ""},
      {"payment kind without a rule", "DELETE FROM buhoperref WHERE account='201'", ""},
  };
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("BEGIN"));
    Admin->Exec(QString::fromLatin1(c.Change));
    Admin->Exec(QStringLiteral("COMMIT"));
    Generate();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(string_agg(SumPrv::text, ',' ORDER BY SumPrv), '') FROM BUHPROV")),
              QLatin1String(c.Sums))
        << c.Name;
    Seed();
  }
}

// A failing insert leaves the old entries in place and no work table behind.
TEST_F(PayPostingTest, FailedInsertKeepsOldEntries) {
  Generate();
  const QString before = Entries();
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION t_fail() RETURNS trigger LANGUAGE plpgsql AS $$"
                             " BEGIN RAISE EXCEPTION 'injected'; END $$;"
                             "CREATE TRIGGER t_fail BEFORE INSERT ON BUHPROV FOR EACH ROW EXECUTE FUNCTION t_fail()"));
  EXPECT_THROW(Generate(), EQueryException);
  EXPECT_EQ(Entries(), before);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT to_regclass('pg_temp.tmp_payprov') IS NULL")});
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
}

// The entries page of a payment with a tax: the payment (0), its tax (1), one piece per
// allocation (2) with the invoice's comment; entries under 'pay' and 'paytax' and 'listpay'.
TEST_F(PayPostingTest, EntriesPageShowsThreePieceKinds) {
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv, Comm, DateReg) VALUES"
                             " ('pay', 5, '1', '2', 100, 'p', '2024-03-05'), ('PayTax', 5, '1', '3', 5.25, 't', '2024-03-05'),"
                             " ('listpay', 9, '1', '4', 60, 'l', '2024-03-10')"));
  TPayRec pay;
  ASSERT_TRUE(pay.ReadByKey(Variant(5)));
  TGridPayPrv grid;
  grid.MasterField = QStringLiteral("KeyPay");
  grid.SetMasterRecord(&pay);
  grid.ShowPlain();
  grid.Reopen();
  QApplication::processEvents();
  QStringList rows;
  TDataSet* ds = grid.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    auto s = [ds](const char* F) { return ds->FieldByName(QLatin1String(F))->AsString().trimmed(); };
    rows << s("Bloc_Type") + QLatin1Char('/') + s("Bloc_Id") + QLatin1Char('/') + s("Table_Id") + QLatin1Char(' ') + s("Comm") + QLatin1Char(' ') +
                ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToString();
  }
  EXPECT_EQ(rows, (QStringList{U("0/0/pay Проводки по документу 100"), U("0/0/pay p 100"), U("1/0/paytax Налог с продаж 5.25"),
                               U("1/0/paytax t 5.25"), U("2/9/listpay Счет 50 60"), U("2/9/listpay l 60")}));
  EXPECT_EQ(grid.HTableId, QStringLiteral("pay"));
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/payment-entries-page.png")));
}

}  // namespace
