// The VAT split of invoices and of payment allocations by rate, on the real test cluster.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include "QueryException.h"
#include "TestDatabase.h"
#include "VatBookTable.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Invoices 1-12 show one rule each; 13 has a zero sum; 20 is corrected by the storno 21 and the
// replacing invoice 22 on 20.03.2024. Allocations: two halves of 1, a third of 12, 10.00 of 13,
// and a storno member of a payment group (payment 2) on 2.
const char* kFixture =
    "TRUNCATE bill, listblc, listtax, pay, listpay, AmbBillFix;"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, NumTrb, DateTrb, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (1, 0, 'С-1', '2024-03-01', '77', '2024-02-28', 118, 1, 501, 1, 601), (2, 0, '2', '2024-03-01', NULL, NULL, 120, 1, 501, 1, 601),"
    " (3, 0, '3', '2024-03-01', NULL, NULL, 110, 1, 501, 1, 601), (4, 0, '4', '2024-03-01', NULL, NULL, 100, 1, 501, 1, 601),"
    " (5, 0, '5', '2024-03-02', NULL, NULL, 117.70, 1, 501, 1, 601), (6, 0, '6', '2024-03-02', NULL, NULL, 115, 1, 501, 1, 601),"
    " (7, 0, '7', '2024-03-02', NULL, NULL, 105, 1, 501, 1, 601), (8, 0, '8', '2024-03-02', NULL, NULL, 7, 1, 501, 1, 601),"
    " (9, 0, '9', '2024-03-03', NULL, NULL, 138, 1, 501, 1, 601), (10, 0, '10', '2024-03-03', NULL, NULL, 50, 1, 501, 1, 601),"
    " (11, 0, '11', '2024-03-03', NULL, NULL, 40, 1, 501, 1, 601), (12, 0, '12', '2024-03-03', NULL, NULL, 173, 1, 501, 1, 601),"
    " (13, 0, '13', '2024-03-04', NULL, NULL, 0, 1, 501, 1, 601), (20, 0, '20', '2024-03-05', NULL, NULL, 100, 1, 501, 1, 601),"
    " (21, 0, '21', '2024-03-20', NULL, NULL, -100, 1, 501, 1, 601), (22, 0, '22', '2024-03-20', NULL, NULL, 90, 1, 501, 1, 601),"
    " (14, 0, '14', '2024-03-04', NULL, NULL, 119.80, 1, 501, 1, 601), (16, 0, '16', '2024-03-04', NULL, NULL, 135.90, 1, 501, 1, 601);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumBase) VALUES (101, 1, 100), (201, 2, 100), (301, 3, 100), (401, 4, 100),"
    " (501, 5, 100), (601, 6, 100), (701, 7, 100), (801, 8, 0), (901, 9, 100), (1101, 11, 40), (1201, 12, 100), (1202, 12, 50),"
    " (1401, 14, 100), (1601, 16, 100);"
    "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall) VALUES"
    " (1, 1, 101, '%', 18, 18), (2, 2, 201, '%', 20, 20), (3, 3, 301, '%', 10, 10), (4, 4, 401, '%', 0, 0),"
    " (5, 5, 501, '+', 3, 17.70), (6, 6, 601, '+', 3, 15), (7, 7, 701, '+', 3, 5), (8, 8, 801, '+', 3, 7),"
    " (9, 9, 901, '%', 20, 20), (10, 9, 901, '%', 18, 18), (11, 12, 1201, '%', 18, 18), (12, 12, 1202, '%', 10, 5),"
    " (13, 14, 1401, '+', 3, 19.80), (14, 16, 1601, '%', 18, 18), (15, 16, 1601, '+', 3, 17.90);"
    "INSERT INTO pay (keypay, KeyGroup, FlgSts, NumReg) VALUES (1, 1, 0, 'П1'), (2, 1, 1, 'П2'), (3, 3, 0, 'П3');"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (1, 1, 1, '2024-03-10', 59), (5, 1, 3, '2024-03-12', 59),"
    " (2, 12, 1, '2024-03-10', 57.6667), (3, 13, 1, '2024-03-10', 10), (4, 2, 2, '2024-03-11', -120);"
    "INSERT INTO AmbBillFix (SrcBill, StrBill, DstBill, NumReg, DateReg) VALUES (20, 21, 22, '1', '2024-03-20');";

// SumAll18/NDS18/SumAll10/NDS10/SumAll0/SumAll20/NDS20/SumFree of a row, "-" for NULL.
const char* kSplit =
    "concat_ws('/', COALESCE(trim_scale(SumAll18)::text,'-'), COALESCE(trim_scale(NDS18)::text,'-'),"
    " COALESCE(trim_scale(SumAll10)::text,'-'), COALESCE(trim_scale(NDS10)::text,'-'), COALESCE(trim_scale(SumAll0)::text,'-'),"
    " COALESCE(trim_scale(SumAll20)::text,'-'), COALESCE(trim_scale(NDS20)::text,'-'), COALESCE(trim_scale(SumFree)::text,'-'))";

// Gives each test freshly loaded tables and two connections: Admin writes the source rows, while
// Query builds and reads the book. BuildVatBookTable leaves its result in a temporary table of
// Query's session, asked for as #b1 and read as tmp_b1, so Admin cannot be used to check it.
class VatBookTableTest : public ::testing::Test {
protected:
  // The TRUNCATE at the head of kFixture removes rows that another test added, such as allocations
  // 20 and 21, so no test depends on what ran before it.
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QString::fromUtf8(kFixture));
    amb::test::OpenCurrentOnTest();
    Query = std::make_unique<TAmbQuery>();
    // The current database has to be open by now, because its name is what ties Query to it.
    Query->SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    // Query works on the current database, so it goes before that database is freed. Admin has a
    // connection of its own and ends with the fixture object.
    Query.reset();
    FreeCurrentDatabase();
  }
  // One text of the session's own table (temporary tables are seen on Query's connection only).
  QString Scalar(const QString& Sql) {
    // A result left open by an earlier call is closed first, and the text is copied out before the
    // second Close ends the result it comes from.
    Query->Close();
    RunQueryLines(Query.get(), true, {Sql});
    const QString s = Query->Fields(0)->AsString();
    Query->Close();
    return s;
  }
  // Joins the kSplit text of the rows whose column Key equals Value. An invoice or allocation with
  // two rows would show two groups parted by '; ' and fail the comparison. Key goes into the
  // statement as a bare column name, not as a quoted value.
  QString Split(const QString& Key, int Value) {
    return Scalar(QStringLiteral("SELECT string_agg(%1, '; ' ORDER BY KeyLsp) FROM tmp_b1 WHERE %2=%3")
                      .arg(QLatin1String(kSplit), Key, QString::number(Value)));
  }
  // to_regclass gives NULL for an unknown name, where a cast to regclass would raise an error. The
  // pg_temp prefix limits the search to the session's own temporary tables, so a permanent table
  // of the same name does not count.
  bool Exists(const char* Table) {
    return Scalar(QStringLiteral("SELECT CASE WHEN to_regclass('pg_temp.%1') IS NULL THEN 'no' ELSE 'yes' END").arg(QLatin1String(Table))) ==
           QLatin1String("yes");
  }
  // For an empty book string_agg gives NULL, which the tests expect to read as an empty string. A
  // key listed twice would mean an invoice with two rows.
  QString Bills() { return Scalar(QStringLiteral("SELECT string_agg(KeyBill::text, ',' ORDER BY KeyBill) FROM tmp_b1")); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TAmbQuery> Query;
};

// The empty Where takes the whole fixture. By shipment an invoice gives one row with its full sum,
// and the parts of its split add up to that sum: invoice 16 is 135.90 = 100 + 17.90 + 18, the last
// 18 being free, and invoice 12 is 173 = 100 + 18 + 50 + 5.
TEST_F(VatBookTableTest, ByShipmentEachInvoiceLandsUnderItsRate) {
  ASSERT_TRUE(BuildVatBookTable(Query.get(), QString(), QStringLiteral("#b1"), true, 0, TDateTime()));
  struct Row {
    int KeyBill;
    const char* Split;
    const char* Why;
  };
  // A dash is NULL and 0 is a stored zero, and the difference matters: invoice 10 has no lines and
  // gets zeros, invoice 11 has an untaxed line and gets NULLs, though the whole sum of both is
  // free.
  const Row rows[] = {
      {1, "100/18/-/-/-/-/-/0", "'%' 18"},
      {2, "-/-/-/-/-/100/20/0", "'%' 20"},
      {3, "-/-/100/10/-/-/-/0", "'%' 10"},
      {4, "-/-/-/-/100/-/-/0", "'%' 0 gives the base at 0%"},
      {5, "100/17.7/-/-/-/-/-/0", "17.7% of the base is within 0.4 of 18"},
      {6, "100/15/-/-/-/-/-/0", "15% goes to 18 by size"},
      {7, "-/-/100/5/-/-/-/0", "5% goes to 10"},
      {8, "-/-/-/-/-/0/7/0", "a tax on a zero base goes to 20"},
      {9, "-/18/-/-/-/100/20/0", "taxes at 20 and 18: the base under 20 only"},
      {10, "0/0/0/0/-/0/0/50", "no lines: zeros, no 0% base, the sum free"},
      {11, "-/-/-/-/-/-/-/40", "lines without taxes: no rate columns"},
      {12, "100/18/50/5/-/-/-/0", "two lines at two rates"},
      {14, "-/-/-/-/-/100/19.8/0", "19.8% is within 0.4 of 20"},
      {16, "100/17.9/-/-/-/-/-/18", "a tax close to 18 replaces the line's 18% tax, the rest is free"},
  };
  for (const Row& r : rows) EXPECT_EQ(Split(QStringLiteral("KeyBill"), r.KeyBill), QLatin1String(r.Split)) << r.Why;

  // The invoice columns: right-aligned numbers, the payer as correspondent, the latest payment.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', NumReg, NumTrb, CodeRec, SprRec, trim_scale(SumBill), trim_scale(SumPay),"
                                  " DatePay::date, KeyLsp, KeyPay, Koeff, COALESCE(FlgStr,0)) FROM tmp_b1 WHERE KeyBill=1")),
            U("       С-1|        77|501|1|118|118|2024-03-12|5|3|1|0"));
  // Invoice 10 has no allocation, so its payment columns are NULL. concat_ws skips NULLs, which
  // would shift the later fields unnoticed; COALESCE keeps each place filled with 0 or -1.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT concat_ws('|', CodeRec, COALESCE(KeyLsp,0), COALESCE(SumPay,-1), COALESCE(SumAll0,-1)) FROM tmp_b1 WHERE KeyBill=10")),
            QStringLiteral("501|0|-1|-1"));
  // The corrected invoice's storno and replacement leave the book.
  EXPECT_EQ(Bills(), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,16,20"));
  // The work tables have to be gone after a successful build too, not only after the failure
  // tested further down.
  EXPECT_FALSE(Exists("tmp_blc"));
  EXPECT_FALSE(Exists("tmp_keys"));

  // The fifth argument picks the correspondent: 0 gave the payer 501 above, 1 gives the recipient
  // 601. The call also uses the name #b1 again while the first result still exists, so the build
  // has to replace it.
  ASSERT_TRUE(BuildVatBookTable(Query.get(), QStringLiteral("Bil.KeyBill=1"), QStringLiteral("#b1"), true, 1, TDateTime()));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT CodeRec FROM tmp_b1")), QStringLiteral("601"));
}

TEST_F(VatBookTableTest, ByPaymentEachAllocationCarriesItsShare) {
  // By payment a row stands for one allocation, and Koeff is the allocation's sum over the
  // invoice's sum. Allocation 1 pays 59 of 118, so 0.5 turns 100 and 18 into 50 and 9. The date
  // limit lies after all allocations of the fixture, so it drops none.
  ASSERT_TRUE(BuildVatBookTable(Query.get(), QStringLiteral("Lsp.DatePay<'2024-03-31'"), QStringLiteral("#b1"), false, 0, TDateTime()));
  struct Row {
    int KeyLsp;
    const char* Split;
    const char* Why;
  };
  const Row rows[] = {
      {1, "50/9/-/-/-/-/-/0", "half the sum carries half of every column"},
      {5, "50/9/-/-/-/-/-/0", "the other half"},
      // 57.67 of 173.00: each share exact to 4 decimals, nothing left over.
      {2, "33.3353/6.0003/16.6676/1.6668/-/-/-/0", "a third of two rates"},
      {3, "0/0/0/0/-/0/0/10", "an invoice of 0.00 carries the payment as free"},
      {4, "-/-/-/-/-/-100/-20/0", "a storno allocation"},
  };
  for (const Row& r : rows) EXPECT_EQ(Split(QStringLiteral("KeyLsp"), r.KeyLsp), QLatin1String(r.Split)) << r.Why;
  // Joining with || would turn the whole text into NULL and string_agg would drop the row, hence
  // the dashes. Allocation 3 belongs to an invoice of 0.00, where no ratio exists, so Koeff is
  // NULL; allocation 4 is -120 of 120, which gives -1 and the storno flag.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyLsp||':'||COALESCE(FlgStr::text,'-')||':'||COALESCE(trim_scale(Koeff)::text,'-'), ' ' ORDER BY KeyLsp) FROM tmp_b1"
                                  " WHERE KeyLsp IN (3,4)")),
            QStringLiteral("3:-:- 4:1:-1"));
  // The fixture inserts 57.6667, but the book carries 57.67, and the shares above add up to
  // exactly that: 33.3353 + 6.0003 + 16.6676 + 1.6668.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT trim_scale(SumPay)::text FROM tmp_b1 WHERE KeyLsp=2")), QStringLiteral("57.67"));
}

TEST_F(VatBookTableTest, CorrectionsComeBackUpToTheFixDate) {
  struct Case {
    bool ByShipment;
    const char* Where;
    TDateTime FixDate;
    const char* Bills;
  };
  // The third case selects only the replacement 22 and expects nothing, although the FixDate
  // covers the correction: 22 comes back through the corrected invoice 20, which is not selected
  // there.
  const Case cases[] = {
      {true, "Bil.KeyBill>=20", TDateTime::EncodeDate(2024, 3, 31), "20,21,22"},
      {true, "Bil.KeyBill>=20", TDateTime::EncodeDate(2024, 3, 19), "20"},
      {true, "Bil.KeyBill=22", TDateTime::EncodeDate(2024, 3, 31), ""},
      {true, "Bil.KeyBill>=20", TDateTime(), "20"},
  };
  for (const Case& c : cases) {
    BuildVatBookTable(Query.get(), QLatin1String(c.Where), QStringLiteral("#b1"), c.ByShipment, 0, c.FixDate);
    EXPECT_EQ(Bills(), QLatin1String(c.Bills)) << c.Where << ' ' << c.FixDate.Value();
  }
  // By payment the corrected invoices stay; their allocations come with a FixDate.
  Admin->Exec(QStringLiteral("INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (20, 20, 3, '2024-03-06', 100), (21, 21, 3, '2024-03-21', -100)"));
  // Where matches 21 itself, so its allocation shows even without a FixDate. Invoice 22 has no
  // allocation and cannot appear in this mode.
  BuildVatBookTable(Query.get(), QStringLiteral("Bil.KeyBill>=20"), QStringLiteral("#b1"), false, 0, TDateTime());
  EXPECT_EQ(Bills(), QStringLiteral("20,21"));
  // Now Where takes only 20, and the FixDate is what brings in the storno's allocation.
  BuildVatBookTable(Query.get(), QStringLiteral("Bil.KeyBill=20"), QStringLiteral("#b1"), false, 0, TDateTime::EncodeDate(2024, 3, 31));
  EXPECT_EQ(Bills(), QStringLiteral("20,21"));
  // A correction with a storno and no replacing invoice leaves out only its storno.
  Admin->Exec(QStringLiteral("INSERT INTO AmbBillFix (SrcBill, StrBill, DstBill, NumReg, DateReg) VALUES (16, 14, NULL, '2', '2024-03-20')"));
  // DstBill is NULL in the new correction. In a NOT IN list such a NULL would make the condition
  // unknown and empty the book, so invoice 1, which has no correction, is selected as a control.
  BuildVatBookTable(Query.get(), QStringLiteral("Bil.KeyBill IN (1,14,16,20,22)"), QStringLiteral("#b1"), true, 0, TDateTime());
  EXPECT_EQ(Bills(), QStringLiteral("1,16,20"));
}

TEST_F(VatBookTableTest, EmptySelectionAndFailureLeaveNoWorkTables) {
  // An empty selection is a success: the call returns true and the table exists without rows, in
  // both modes. COUNT would raise an error if the table were missing.
  ASSERT_TRUE(BuildVatBookTable(Query.get(), QStringLiteral("1=0"), QStringLiteral("#b1"), true, 0, TDateTime()));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tmp_b1")), QStringLiteral("0"));
  ASSERT_TRUE(BuildVatBookTable(Query.get(), QStringLiteral("1=0"), QStringLiteral("#b1"), false, 0, TDateTime()));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tmp_b1")), QStringLiteral("0"));

  // The condition becomes part of the SQL, so a wrong column is found by the server and comes back
  // as EQueryException.
  EXPECT_THROW(BuildVatBookTable(Query.get(), QStringLiteral("Bil.NoSuchColumn=1"), QStringLiteral("#b1"), true, 0, TDateTime()),
               EQueryException);
  // Exists runs a SELECT on the same connection, and PostgreSQL refuses that inside an aborted
  // transaction, so these checks already need the rollback.
  EXPECT_FALSE(Exists("tmp_blc"));
  EXPECT_FALSE(Exists("tmp_keys"));
  // The connection is usable again: the failed transaction was rolled back.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT 7")), QStringLiteral("7"));
  // The result name has to be a plain table name; text that goes on with another statement is
  // refused with EAmbError.
  EXPECT_THROW(BuildVatBookTable(Query.get(), QString(), QStringLiteral("#b1; DROP TABLE bill"), true, 0, TDateTime()), EAmbError);
}

}  // namespace
