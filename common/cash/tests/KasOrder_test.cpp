// The cash order's rules without its window: taxes, correspondent, history, the posting toggle,
// and the lines and texts of its printed forms, on the real test cluster.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "KasNumbering.h"
#include "KasOrdLogic.h"
#include "KasPrint.h"
#include "KasRecords.h"
#include "PgConnection.h"
#include "QueryException.h"
#include "SqlUtils.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Drives TKasOrdRec and the free functions around it, and compares the outcome with literal
// values. The fixture holds two routes to the same test database: Admin, a raw connection that
// seeds tables and reads results back, and the current database, which the records and the query Q
// work on. Because Admin is a session of its own, it sees only what the record code has committed.
// The two cases without the fixture touch no database. PrintTo stands in the global namespace
// beside QString, where GoogleTest looks it up to show readable text in a failure.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString N(int V) { return QString::number(V); }
// Amounts are given as text so that an expected value such as 15.25 is an exact decimal and never
// passes through a double.
Currency Cur(const char* Text) { return Currency::Parse(QString::fromLatin1(Text)); }

class KasOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // TRUNCATE leaves the sequences running, so a case must read an order's code back from the
    // record and not assume 1. buhdoper keeps its other rows: a case that adds operations has to
    // stay within 9001 to 9010, or its rows outlive it.
    Admin->Exec(QStringLiteral("TRUNCATE KASSORDER, KassCBC, KassCBCOper, BUHPROV, RSPDOC, TblToTbl;"
                               "DELETE FROM buhoperref WHERE Table_Id='kasscbcoper'; DELETE FROM buhdoper WHERE hcode BETWEEN 9001 AND 9010;"));
    Db = amb::test::OpenCurrentOnTest();
    RaiseRecordErrors = true;
    // Q finds its connection by name, so the name is taken only after the test database has become
    // the current one.
    Q.SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    // Q is a member and outlives this method; it is closed while its database still exists.
    Q.Close();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // The rows of a query as "a|b|c" lines joined by ';'.
  QString Rows(const QString& Sql) {
    // The argument may itself have been built with Q, as with BuildOrderPostingsQuery(&Q, ...), so
    // a result still open on it is dropped before the new text runs.
    Q.Close();
    RunQueryLines(&Q, true, {Sql});
    QStringList rows;
    for (Q.First(); !Q.Eof(); Q.Next()) {
      QStringList cells;
      for (int i = 0; i < Q.FieldCount(); ++i) cells << Q.Fields(i)->AsString();
      rows << cells.join(QLatin1Char('|'));
    }
    Q.Close();
    // Two rows of two fields give "1|2;3|4"; a query without rows gives an empty string.
    return rows.join(QLatin1Char(';'));
  }
  // Fills an order that is not stored yet. Dir 0 is incoming and 1 outgoing; Stat 0 is posted and
  // 1 unposted. DateReg lies one day before DateDoc, so a case can tell whether posting has moved
  // the registration date.
  void SetOrder(TKasOrdRec& Rec, int Dir, int Stat) {
    Rec.ClearValues();
    Rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(Dir);
    Rec.FieldByName(QStringLiteral("Stat"))->SetAsInteger(Stat);
    Rec.FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 5));
    Rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 4));
    Rec.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("1234.56"));
    Rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(2);
    Rec.FieldByName(QStringLiteral("SrcFin"))->SetAsInteger(2);
    Rec.FieldByName(QStringLiteral("RegCode"))->SetAsInteger(5);
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  TAmbQuery Q;
};

// The tax is already inside the sum, so it is sum * rate / (100 + rate), rounded to kopecks: 100 *
// 18 / 118 = 15.254 gives 15.25, and 0.05 * 20 / 120 = 0.0083 gives 0.01. A negative sum gives a
// negative tax.
TEST(KasOrderRules, ContainedTax) {
  struct Case {
    const char* Sum;
    double Rate;
    const char* Tax;
  } cases[] = {{"120", 20, "20"}, {"100", 18, "15.25"}, {"0.05", 20, "0.01"}, {"1000", 10, "90.91"}, {"-120", 20, "-20"}, {"500", 0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(ContainedTax(Cur(c.Sum), c.Rate), Cur(c.Tax)) << c.Sum << " at " << c.Rate;
}

TEST_F(KasOrderTest, OrderTaxesFollowDirectionAndRate) {
  TKasOrdRec rec;
  // The 7 and the 9 are markers: no rate in the table yields them from 120, so finding one
  // afterwards means that the field was left alone. ClearValues comes first because the same
  // record serves each case.
  auto set = [&rec](int Dir, double Arg, double PayRate) {
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(Dir);
    rec.FieldByName(QStringLiteral("SumDoc"))->SetAsString(QStringLiteral("120"));
    rec.FieldByName(QStringLiteral("SumTax"))->SetAsString(QStringLiteral("7"));
    rec.FieldByName(QStringLiteral("TaxPaySum"))->SetAsString(QStringLiteral("9"));
    rec.FieldByName(QStringLiteral("Arg"))->SetAsFloat(Arg);
    rec.FieldByName(QStringLiteral("TaxPayRate"))->SetAsFloat(PayRate);
  };
  struct Case {
    int Dir;
    double Arg, PayRate;
    bool HasPayRate;
    const char *Tax, *PayTax;
  } cases[] = {
      {0, 20, 0, false, "20", "9"},   // incoming: VAT contained; no sales-tax column keeps it
      {0, 0, 0, false, "7", "9"},     // rate 0 leaves SumTax
      {1, 20, 0, false, "7", "9"},    // outgoing never changes it
      {0, 20, 5, true, "20", "5.71"}, // sales tax contained too
      {1, 20, 0, true, "7", "0"},     // sales tax without a rate is 0
  };
  for (const Case& c : cases) {
    set(c.Dir, c.Arg, c.PayRate);
    // Each tax is taken from the full 120 and not from what the other leaves: with both rates, VAT
    // is 120 * 20 / 120 = 20 and sales tax is 120 * 5 / 105 = 5.71.
    RecalcOrderTaxes(rec, c.HasPayRate);
    EXPECT_EQ(rec.FieldByName(QStringLiteral("SumTax"))->GetAsCurrency(), Cur(c.Tax)) << c.Dir << "/" << c.Arg;
    EXPECT_EQ(rec.FieldByName(QStringLiteral("TaxPaySum"))->GetAsCurrency(), Cur(c.PayTax)) << c.Dir << "/" << c.PayRate;
  }
}

TEST_F(KasOrderTest, CorrespondentKindAndHistory) {
  TKasOrdRec rec;
  rec.FieldByName(QStringLiteral("SprKor"))->SetAsInteger(3);
  rec.FieldByName(QStringLiteral("KorrName"))->SetAsString(QStringLiteral("Иванов"));
  rec.FieldByName(QStringLiteral("FlgAcc"))->SetAsInteger(1);
  // The new kind equals the stored SprKor, yet KorrName is emptied all the same. What happens to
  // FlgAcc depends on the kind: 3 keeps it, 1 resets it.
  ChangeCorrespondentKind(rec, 3);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("FlgAcc"))->GetAsInteger(), 1) << "employees keep Подотчет";
  EXPECT_EQ(rec.FieldByName(QStringLiteral("KorrName"))->GetAsString(), QString());
  ChangeCorrespondentKind(rec, 1);
  EXPECT_EQ(rec.FieldByName(QStringLiteral("FlgAcc"))->GetAsInteger(), 0) << "legal entities clear Подотчет";

  QStringList hist;
  // The 40 pushes hold 35 different texts, p0 to p4 coming twice, so both the limit of 32 and the
  // removal of repeats are at work. The list then runs p4 to p0 and p34 down to p8; p20 is among
  // them, and pushing it again moves it to the front without changing the size.
  for (int i = 0; i < 40; ++i) hist = PushKorrRepHistory(hist, QStringLiteral("p%1").arg(i % 35));
  hist = PushKorrRepHistory(hist, QStringLiteral("p20"));
  EXPECT_EQ(hist.size(), 32);
  EXPECT_EQ(hist.first(), QStringLiteral("p20"));
  EXPECT_EQ(hist.count(QStringLiteral("p20")), 1);
  EXPECT_EQ(QSet<QString>(hist.begin(), hist.end()).size(), 32) << "no repeats";
  EXPECT_EQ(PushKorrRepHistory(hist, QString()), hist) << "an empty text changes nothing";

  const QDateTime d1(QDate(2024, 3, 5), QTime()), d2(QDate(2024, 3, 7), QTime());
  EXPECT_TRUE(RegDateFollowsDocDate(d1, d1));
  EXPECT_FALSE(RegDateFollowsDocDate(d1, d2)) << "a differing registration date stays";
}

// Ticking "Проведен" on a new order stores and numbers it with its entries in one step; a
// failure inside that step leaves neither the row nor the record's changes.
TEST_F(KasOrderTest, PostingToggleIsOneTransaction) {
  TKasNumbering rule;
  rule.OwnCou = 5;
  // This posted order has the same direction, budget, source, centre and year as the one under
  // test, so its 41 is the number the new order continues from.
  Admin->Exec(QStringLiteral("INSERT INTO KASSORDER (FlgDir, Stat, NumDoc, DateReg, BudCode, SrcFin, RegCode) VALUES (0, 0, 41, '2024-01-10', 2, 2, 5)"));
  TKasOrdRec rec;
  SetOrder(rec, 0, 1);
  // The hook runs inside the save, so its exception has to undo both the row and the values that
  // posting had already put into the record.
  rec.InSaveTransaction = [](TKasOrdRec&) { throw EAmbError(QStringLiteral("сбой проводок")); };
  EXPECT_THROW(StoreOrderPosted(rec, true, rule), EAmbError);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KASSORDER")), QStringLiteral("1")) << "nothing stored";
  EXPECT_EQ(rec.FieldByName(QStringLiteral("Stat"))->GetAsInteger(), 1) << "the box goes back";
  EXPECT_EQ(rec.FieldByName(QStringLiteral("DateReg"))->GetAsDateTime(), TDateTime::EncodeDate(2024, 3, 4));
  // An empty code matters for the retry below: the same record must still count as new, so that
  // the second call inserts it.
  EXPECT_TRUE(rec.FieldByName(QStringLiteral("code"))->IsNull() || rec.FieldByName(QStringLiteral("code"))->GetAsInteger() == 0);

  rec.InSaveTransaction = nullptr;
  ASSERT_TRUE(StoreOrderPosted(rec, true, rule));
  const int code = rec.FieldByName(QStringLiteral("code"))->GetAsInteger();
  EXPECT_EQ(Rows(QStringLiteral("SELECT Stat, NumDoc, DateReg::date::text FROM KASSORDER WHERE Code=") + N(code)), QStringLiteral("0|42|2024-03-05"))
      << "posted, next number, registered on the document date";

  // Un-posting and posting again renumbers the entries in the same step.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, NumDoc, SumPrv) VALUES ('korder', ") + N(code) + QStringLiteral(", '1', 10)"));
  ASSERT_TRUE(StoreOrderPosted(rec, false, rule));
  // With the other order at 77, posting again takes 78 and does not return to 42. The entry was
  // seeded with number 1 and no date, so both values read below must have been written by the
  // toggle.
  Admin->Exec(QStringLiteral("UPDATE KASSORDER SET NumDoc=77 WHERE Code<>") + N(code));
  ASSERT_TRUE(StoreOrderPosted(rec, true, rule));
  EXPECT_EQ(Rows(QStringLiteral("SELECT NumDoc, DateReg::date::text FROM BUHPROV WHERE Doc_Id=") + N(code)), QStringLiteral("78|2024-03-05"));
}

// KO lines of an unposted order are what its CBC operations' templates would post: each
// line's sum by the posting rule in exact decimals ('%' a percent of the sum), CBC rows
// without an operation kept with empty accounts.
TEST_F(KasOrderTest, UnpostedOrderPrintsTheLinesItWouldPost) {
  // Operations 1 and 2 share CBC and COSGU, but 2 names the order's budget while 1 leaves it NULL.
  // No expected line has the 999 accounts of 9002, so the operation with the matching budget wins
  // over the general one. Operation 3 has only the general form and still applies. Table_Id is
  // matched whatever its letter case.
  Admin->Exec(QStringLiteral(
      "INSERT INTO KASSCBCOPER (Id, CBC, COSGU, BudCode) VALUES (1, '00000000000000000130', '130', NULL), (2, '00000000000000000130', '130', 2),"
      " (3, '00000000000000000510', '510', NULL);"
      "INSERT INTO buhoperref (Code, Plan_Id, FlgDir, Ref_Id, Table_Id) VALUES (9001, 'P1', 0, 2, 'KassCBCOper'), (9002, 'P1', 0, 1, 'kasscbcoper'),"
      " (9003, 'P1', 0, 3, 'kasscbcoper');"
      "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value) VALUES (9001, 'P1', '201.34', '205.31', '', 0),"
      " (9001, 'P1', '201.34', '303.04', '%', 18), (9001, 'P1', '401.10', '201.34', '*', 0.333), (9002, 'P1', '999', '999', '', 0),"
      " (9003, 'P1', '201.34', '205.81', '/', 3);"));
  TKasOrdRec rec;
  SetOrder(rec, 0, 1);
  ASSERT_TRUE(rec.Insert());
  const int code = rec.FieldByName(QStringLiteral("code"))->GetAsInteger();
  Admin->Exec(QStringLiteral("INSERT INTO KassCBC (KOCode, CBC, COSGU, SumAll) VALUES (%1, '00000000000000000130', '130', 100.01),"
                             " (%1, '00000000000000000510', '510', 10), (%1, '00000000000000000999', '999', 5)").arg(code));
  const QString sql = BuildOrderPostingsQuery(&Q, code, QStringLiteral("P1"));
  // From 100.01 the template without a sign takes the whole sum, '*' gives 100.01 * 0.333 =
  // 33.3033 and '%' gives 18.0018; '/' gives 10 / 3 = 3.3333. Four decimals are kept, not rounded
  // to kopecks. The outer SELECT does not sort, so the row order is that of the built query: by
  // credit account, the line without accounts last.
  EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(Deb,''), COALESCE(Cre,''), SumPrv::numeric(19,4)::text, TypeName FROM (") + sql + QStringLiteral(") x")),
            QStringLiteral("401.10|201.34|33.3033|130 130;"
                           "201.34|205.31|100.0100|130 130;"
                           "201.34|205.81|3.3333|510 510;"
                           "201.34|303.04|18.0018|130 130;"
                           "||5.0000|999 999"));

  // Only one of the five lines has this divisor, yet the query as a whole fails and the other four
  // are not returned.
  Admin->Exec(QStringLiteral("UPDATE buhdoper SET Value=0 WHERE hcode=9003"));
  Q.Close();
  EXPECT_THROW(RunQueryLines(&Q, true, {BuildOrderPostingsQuery(&Q, code, QStringLiteral("P1"))}), EAmbError) << "'/' by 0 stays an error";
  Q.Close();
}

// A posted order prints its entries summed per correspondence.
TEST_F(KasOrderTest, PostedOrderPrintsItsEntries) {
  TKasOrdRec rec;
  SetOrder(rec, 1, 0);
  ASSERT_TRUE(rec.Insert());
  const int code = rec.FieldByName(QStringLiteral("code"))->GetAsInteger();
  // Doc_Id identifies a document only together with Table_Id: the 'bill' row has the same number
  // and must stay out. The two rows of 208.11 and 201.34 become one line, 10.5 + 4.5 = 15.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv) VALUES ('korder', %1, '208.11', '201.34', 10.5),"
                             " ('korder', %1, '208.11', '201.34', 4.5), ('korder', %1, '302.11', '201.34', 1), ('bill', %1, '1', '2', 3)")
                  .arg(code));
  EXPECT_EQ(Rows(QStringLiteral("SELECT Deb, Cre, SumPrv::numeric(19,2)::text FROM (") + BuildOrderPostingsQuery(&Q, code, QStringLiteral("P1")) +
                 QStringLiteral(") x")),
            QStringLiteral("208.11|201.34|15.00;302.11|201.34|1.00"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM (") + BuildOrderPostingsQuery(&Q, 999999, QStringLiteral("P1")) + QStringLiteral(") x")),
            QStringLiteral("0"))
      << "a missing order has no lines";
}

TEST_F(KasOrderTest, CbcListAndSummaryOrder) {
  TKasOrdRec rec;
  SetOrder(rec, 0, 0);
  ASSERT_TRUE(rec.Insert());
  const int code = rec.FieldByName(QStringLiteral("code"))->GetAsInteger();
  EXPECT_EQ(CbcListText(&Q, code), QString());
  Admin->Exec(QStringLiteral("INSERT INTO KassCBC (KOCode, CBC, COSGU, SumAll) VALUES (%1, 'B', '130', 100), (%1, 'A', '510', 20.5),"
                             " (%1, 'A', '510', 1), (%1, 'C', '130', 5), (%1, 'C', '130', -5)")
                  .arg(code));
  // Rows are summed per CBC and COSGU and sorted, although B was inserted first: A is 20.5 + 1 =
  // 21.50. C adds up to 5 - 5 = 0 and is left out.
  EXPECT_EQ(CbcListText(&Q, code), QStringLiteral(" (A510=21.50,B130=100.00)"));

  bool has = false;
  EXPECT_EQ(OrderCbcSum(&Q, code, has), Cur("121.5"));
  EXPECT_TRUE(has);
  Admin->Exec(QStringLiteral("DELETE FROM KassCBC"));
  // A zero sum alone does not say whether there were rows, so callers need the flag. It is still
  // true from the call above, which shows that the function resets it.
  EXPECT_EQ(OrderCbcSum(&Q, code, has), Currency());
  EXPECT_FALSE(has) << "the last row deleted: sum 0";

  TKasOrdRec other;
  SetOrder(other, 0, 0);
  ASSERT_TRUE(other.Insert());
  // Both orders hold the same SetOrder values; the expected answer is the other order and not
  // rec's own code. With the third argument true, the same call finds nothing and returns 0.
  EXPECT_EQ(FindGeneralOrder(&Q, rec, false, code), other.FieldByName(QStringLiteral("code"))->GetAsInteger());
  EXPECT_EQ(FindGeneralOrder(&Q, rec, true, code), 0);
}

TEST(KasPrintTexts, SumAndSignatories) {
  EXPECT_EQ(KOSumText(Cur("1234.56")), QStringLiteral(" 1234 руб. 56 коп. "));
  EXPECT_EQ(KOSignatoryText(QStringLiteral("Ли")), QString()) << "four letters or less print nothing";
  // The surname stays whole, the other names shrink to initials, and the slashes are part of the
  // text.
  EXPECT_EQ(KOSignatoryText(QStringLiteral("Петров Иван Сергеевич")), QStringLiteral("/Петров И. С./"));
}

}  // namespace
