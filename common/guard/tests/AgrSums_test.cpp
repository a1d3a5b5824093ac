// Tax of a sum, the tax rule of contract grids, the counted sums of an object and the name
// sub-queries.
#include "AgrSums.h"
#include "DateTexts.h"
#include "GuardFixture.h"
#include "MTable.h"

namespace {

Currency C(const char* s) { return Currency::Parse(QString::fromLatin1(s)); }

TEST(AgrSums, TaxOfSumCutsAnExactHalfKopeck) {
  struct Case {
    double Rate;
    const char *Sum, *Tax;
  } cases[] = {
      {18, "100.25", "18.04"},  // 18.045: an exact half is cut
      {18, "100.03", "18.01"},  // 18.0054 rounds up
      {20, "10.01", "2.00"},    // 2.002 is cut
      {18, "0.26", "0.05"},     // 0.0468 rounds up
      {20, "1000", "200"},
      {0, "123.45", "0"},
      {18, "-100.03", "-18.01"},
      {18, "-100.25", "-18.04"},
      {10, "0.05", "0.00"},     // 0.005: a half
      {10, "0.0501", "0.01"},
      {18, "999999999.99", "180000000"},  // 179999999.9982
  };
  for (const Case& c : cases) {
    const Currency got = TaxOfSum(c.Rate, C(c.Sum));
    const Currency want = C(c.Tax).Round(2, TRoundMode::HalfAway);
    EXPECT_EQ(got, want) << c.Rate << " " << c.Sum << " -> " << got.ToString(4).toStdString();
  }
}

TEST(AgrSums, RefNameSql) {
  QStringList one;
  AddRefNameCaseSql(one, {2}, QStringLiteral("T.Code"), QStringLiteral("T.Spr"));
  EXPECT_EQ(one, QStringList{QStringLiteral("(SELECT AllRef.Name FROM AllRef WHERE AllRef.CodeSpr=2 AND AllRef.Code=T.Code)")});
  QStringList two;
  AddRefNameCaseSql(two, {1, 2}, QStringLiteral("T.Code"), QStringLiteral("T.Spr"));
  EXPECT_EQ(two.first(), QStringLiteral("(CASE T.Spr"));
  EXPECT_EQ(two.at(1), QStringLiteral("WHEN 1 THEN"));
  EXPECT_EQ(two.last(), QStringLiteral("ELSE '' END)"));
}

class AgrSumsDb : public GuardDbTest {};

// A name from whichever reference the row names; any other number gives an empty name.
TEST_F(AgrSumsDb, RefNameCaseOnTheServer) {
  QStringList sql;
  AddRefNameCaseSql(sql, {1, 2}, QStringLiteral("v.c"), QStringLiteral("v.s"));
  const QString from = QStringLiteral(" FROM (SELECT %1 AS s, %2 AS c) v");
  Admin->Exec(QStringLiteral("DELETE FROM Firm WHERE code = 9001; INSERT INTO Firm (code, name) VALUES (9001, 'Щит')"));
  EXPECT_EQ(Value(QStringLiteral("SELECT ") + sql.join(QLatin1Char('\n')) + from.arg(1).arg(9001)), U("Щит"));
  EXPECT_EQ(Value(QStringLiteral("SELECT ") + sql.join(QLatin1Char('\n')) + from.arg(5).arg(9001)), QString());
}

// The rows of a grid: the pending copy of contract 1 (sum 0, rate 20), the pending copy of
// contract 2 (sum 300, tax 54), and step 7 of contract 2 (sum 200, tax 40).
TEST_F(AgrSumsDb, TaxUpdateOnAWorkTable) {
  Admin->Exec(QStringLiteral(
      "INSERT INTO AgrHdr (AgrKey, ObjSum, TaxSum, TaxRate) VALUES (1, 0, 0, 20), (2, 300, 54, 18);"
      "INSERT INTO AgrHst (HstKey, AgrCode, SqnLstSum, TaxSum, TaxRate) VALUES (7, 2, 200, 36, 20);"));
  for (bool round : {true, false}) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS tmp_Grid;"
                                  "CREATE TEMP TABLE tmp_Grid (Id INT, AgrCode INT, HstCode INT, LstSum NUMERIC(19,4),"
                                  " HdrSum NUMERIC(19,4), HdrTaxSum NUMERIC(19,4), TaxRate FLOAT, TaxSum NUMERIC(19,4),"
                                  " AllSum NUMERIC(19,4));"
                                  "INSERT INTO tmp_Grid (Id, AgrCode, HstCode, LstSum) VALUES"
                                  " (1, 1, 0, 10.005), (2, 1, NULL, 33.33), (3, 2, 0, 100), (4, 2, 7, 50.5), (5, 2, 8, 10)")});
    QStringList sql{QStringLiteral("SELECT 1")};
    AddTaxUpdateSql(sql, true, QStringLiteral("tmp_Grid"), QStringLiteral("AgrCode"), QStringLiteral("HstCode"),
                    QStringLiteral("HdrSum"), QStringLiteral("HdrTaxSum"), QStringLiteral("LstSum"), QStringLiteral("TaxRate"),
                    QStringLiteral("TaxSum"), QStringLiteral("AllSum"), round);
    EXPECT_FALSE(sql.contains(QStringLiteral("SELECT 1")));
    RunQueryLines(&q, false, sql);
    struct Row {
      int Id;
      const char *Sum, *Tax, *Total;
    } rows[] = {
        // 20 % of its own sum: the contract sum is 0.
        {1, round ? "10.01" : "10.005", "2.001", round ? "12.01" : "12.006"},
        {2, "33.33", "6.666", round ? "40" : "39.996"},
        // Its share of the contract's pending tax: 54 * 100 / 300.
        {3, "100", "18", "118"},
        // Its share of the step's tax (36 * 50.5 / 200), not the step's rate of its sum.
        {4, "50.5", "9.09", "59.59"},
        // A step that does not exist leaves the row alone.
        {5, "10", "", "10"},
    };
    for (const Row& r : rows) {
      const QString where = QStringLiteral(" FROM tmp_Grid WHERE Id=%1").arg(r.Id);
      const auto num = [](const QString& s) { return s.isEmpty() ? s : QString::number(s.toDouble(), 'f', 4); };
      EXPECT_EQ(num(Value(QStringLiteral("SELECT LstSum::text") + where)), num(U(r.Sum))) << r.Id << " round " << round;
      EXPECT_EQ(num(Value(QStringLiteral("SELECT TaxSum::text") + where)), num(U(r.Tax))) << r.Id << " round " << round;
      EXPECT_EQ(num(Value(QStringLiteral("SELECT AllSum::text") + where)), num(U(r.Total))) << r.Id << " round " << round;
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT TaxRate::text FROM tmp_Grid WHERE Id=4")), QStringLiteral("20"));
  }
}

TEST_F(AgrSumsDb, ObjectLineSumsCountOnlyTheirLines) {
  // Object 5, step 0: counted 21 and 16 (line guarded / preliminary), a charged-always
  // suspended line 22; not counted: an ordinary suspended line, a terminated charged-always line,
  // a line of another step and of another object.
  Admin->Exec(QStringLiteral(
      "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, SqnStat, ClcAlways, PlnQnt, LstSum, PlnSum, TimeSum) VALUES"
      " (1, 0, 1, 5, 21, NULL, 1.5, 100, 10, 90),"
      " (2, 0, 1, 5, 16, 0, NULL, 50, NULL, 50),"
      " (3, 0, 1, 5, 22, 1, 2, 7, 7, 0),"
      " (4, 0, 1, 5, 22, 0, 100, 1000, 1000, 1000),"
      " (5, 0, 1, 5, 23, 1, 100, 1000, 1000, 1000),"
      " (1, 3, 1, 5, 21, 0, 100, 1000, 1000, 1000),"
      " (6, 0, 1, 6, 21, 0, 100, 1000, 1000, 1000);"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TObjectLineSums s = ReadObjectLineSums(&q, 5, 0);
  EXPECT_DOUBLE_EQ(s.PlnQnt, 3.5);
  EXPECT_EQ(s.LstSum, Currency::FromInt(157));
  EXPECT_EQ(s.PlnSum, Currency::FromInt(17));
  EXPECT_EQ(s.TimeSum, Currency::FromInt(140));
  EXPECT_FALSE(q.Active());
  const TObjectLineSums none = ReadObjectLineSums(&q, 77, 0);
  EXPECT_EQ(none.LstSum, Currency());

  OpenPendingLineSums(&q, 1, 0, QStringLiteral("SUM(LstSum),SUM(TimeSum),SUM(PlnSum)"));
  EXPECT_EQ(q.Fields(0)->AsCurrency(), Currency::FromInt(1157));  // object 6 belongs to the contract too
  q.Close();
}

TEST_F(AgrSumsDb, StepTax) {
  Admin->Exec(QStringLiteral("INSERT INTO AgrHst (HstKey, AgrCode, TaxSum, TaxRate) VALUES (4, 2, 18.5, 20)"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TStepTax t = ReadStepTax(&q, 2, 4);
  EXPECT_EQ(t.Sum, C("18.5"));
  EXPECT_DOUBLE_EQ(t.Rate, 20);
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(ReadStepTax(&q, 2, 5).Sum, Currency());
}

}  // namespace

namespace {

TEST(AgrSums, TaxFieldFormats) {
  TMTable t;
  t.CreateField(QStringLiteral("TaxRate"), ftFloat);
  t.CreateField(QStringLiteral("TaxSum"), ftCurrency);
  t.CreateField(QStringLiteral("HdrRate"), ftInteger);
  SetTaxFieldFormats(&t, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
  EXPECT_TRUE(t.FieldByName(QStringLiteral("TaxRate"))->DisplayFormat().isEmpty()) << "closed: nothing";
  t.Open();
  SetTaxFieldFormats(&t, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("TaxRate"))->DisplayFormat(), QStringLiteral("#,##0.##;; "));
  EXPECT_EQ(t.FieldByName(QStringLiteral("TaxSum"))->DisplayFormat(), MoneyDisplayFormat());
  SetTaxFieldFormats(&t, QStringLiteral("HdrRate"), QStringLiteral("Missing"));
  EXPECT_TRUE(t.FieldByName(QStringLiteral("HdrRate"))->DisplayFormat().isEmpty());
}

}  // namespace
