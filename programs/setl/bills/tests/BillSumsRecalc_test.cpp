// Recalculation of bill sums on the real test cluster: over working copies and over the real
// bill tables, with the same results.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BillSumsRecalc.h"
#include "PgConnection.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Bill 1: section 11 with two nomenclature lines (250.00, 25.00 of it reversed), fees "%",
// "*", "/" and a code of its own, taxes on nomenclature plus fees, payer tax 18 %; section 12
// without lines but with a percentage fee. Bill 2 heads the storno group of bill 3, its mirror.
// Every derived sum starts at 999, so a sum left alone shows.
const char* const kFixture =
    "INSERT INTO bill (keybill, keygroup, SumPrc, SumStr, TaxPayRate, TaxPaySum) VALUES"
    " (1, 0, 999, 999, 18, 999), (2, 2, 999, 999, 0, 999), (3, 2, 999, 999, NULL, 999);"
    "INSERT INTO listblc (keyblc, KeyBill, SumAll, SumStr, SumBase, SumTax, SumFee, SumNom) VALUES"
    " (11, 1, 999, 999, 999, 999, 999, 999), (12, 1, 999, 999, 999, 999, 999, 999),"
    " (21, 2, 999, 999, 999, 999, 999, 999), (31, 3, 999, 999, 999, 999, 999, 999);"
    "INSERT INTO listnom (keylsn, KeyBill, keyBlc, SumAll, SumStr) VALUES"
    " (1, 1, 11, 200, 25), (2, 1, 11, 50, 0), (3, 2, 21, 1000, 0), (4, 3, 31, -1000, 0);"
    "INSERT INTO listfee (keylsf, keybill, keyblc, operation, argument, sumall, sumstr) VALUES"
    " (1, 1, 11, '%', 12, 999, 999), (2, 1, 11, '*', 0.5, 999, 999), (3, 1, 11, '/', 3, 999, 999),"
    " (4, 1, 11, 'Z', 0, 7.777, 999), (5, 1, 12, '%', 50, 999, 999);"
    "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall, sumstr) VALUES"
    " (1, 1, 11, '%', 20, 999, 999), (2, 1, 11, '*', 0.1, 999, 999), (3, 2, 21, '%', 20, 999, 999), (4, 3, 31, '%', 20, 999, 999);";

// What the recalculation must leave, level by level (key: sums).
const char* const kBillsAfter = "1:644.94/25.00/116.09 2:1200.00/1200.00/999.00 3:-1200.00/-1200.00/999.00";
const char* const kSectionsAfter =
    "11:250.00/246.11/148.83/496.11/644.94/25.00 12:0.00/0.00/0.00/0.00/0.00/0.00 "
    "21:1000.00/0.00/200.00/1000.00/1200.00/1200.00 31:-1000.00/0.00/-200.00/-1000.00/-1200.00/-1200.00";
const char* const kFeesAfter = "125.00/12.50 83.33/8.33 30.00/3.00 7.78/0.78 0.00/0.00";
const char* const kTaxesAfter = "99.22/9.92 49.61/4.96 200.00/0.00 -200.00/0.00";

class BillSumsRecalcTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE bill, listblc, listnom, listfee, listtax;") + QString::fromLatin1(kFixture));
    amb::test::OpenCurrentOnTest();
    Q = std::make_unique<TAmbQuery>();
    Q->SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    Q.reset();
    FreeCurrentDatabase();
  }
  void Exec(const QString& Sql) {
    Q->SQL().SetText(Sql);
    RunQuery(Q.get(), false);
  }
  QString Scalar(const QString& Sql) {
    Q->SQL().SetText(Sql);
    RunQuery(Q.get(), true);
    const QString v = Q->Fields(0)->AsString();
    Q->Close();
    return v;
  }
  // The working copies of the bill tables, filled from the real ones with the same keys.
  void MakeWorkingCopies() {
    const struct {
      const char* Name;
      QString Columns;
      const char* Source;
    } tables[] = {{"#Bil", BillTmpColumns(true), "bill"},
                  {"#Blc", BlcTmpColumns(true), "listblc"},
                  {"#Lsn", LsnTmpColumns(), "listnom"},
                  {"#Lsf", LsfTmpColumns(), "listfee"},
                  {"#Lst", LstTmpColumns(), "listtax"}};
    for (const auto& t : tables) {
      const QString name = TempTableName(QString::fromLatin1(t.Name));
      Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + name);
      Exec(QStringLiteral("CREATE TEMP TABLE ") + name + QStringLiteral(" (\r\n") + t.Columns + QStringLiteral("\r\n)"));
      QStringList columns;
      for (const QString& line : t.Columns.split(QStringLiteral("\r\n"))) columns << line.section(QLatin1Char(' '), 0, 0);
      Exec(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") +
           columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + QString::fromLatin1(t.Source));
    }
  }
  // The sums of each level, as one text per level.
  QStringList Levels(const QString& Bil, const QString& Blc, const QString& Lsf, const QString& Lst) {
    return {Scalar(QStringLiteral("SELECT string_agg(KeyBill||':'||SumPrc::numeric(19,2)||'/'||SumStr::numeric(19,2)||'/'||"
                                  "TaxPaySum::numeric(19,2), ' ' ORDER BY KeyBill) FROM ") +
                   Bil),
            Scalar(QStringLiteral("SELECT string_agg(KeyBlc||':'||SumNom::numeric(19,2)||'/'||SumFee::numeric(19,2)||'/'||SumTax::numeric(19,2)||'/'||"
                                  "SumBase::numeric(19,2)||'/'||SumAll::numeric(19,2)||'/'||SumStr::numeric(19,2), ' ' ORDER BY KeyBlc) FROM ") +
                   Blc),
            LineSums(Lsf), LineSums(Lst)};
  }
  // Working copies of lines carry no key of their own: lines in the order of their section and sum.
  QString LineSums(const QString& Table) {
    return Scalar(QStringLiteral("SELECT string_agg(SumAll::numeric(19,2)||'/'||SumStr::numeric(19,2), ' ' ORDER BY KeyBlc, SumAll DESC) FROM ") + Table);
  }
  QStringList RealLevels() { return Levels(QStringLiteral("bill"), QStringLiteral("listblc"), QStringLiteral("listfee"), QStringLiteral("listtax")); }
  QStringList TmpLevels() { return Levels(QStringLiteral("tmp_Bil"), QStringLiteral("tmp_Blc"), QStringLiteral("tmp_Lsf"), QStringLiteral("tmp_Lst")); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TAmbQuery> Q;
};

// The fixture recalculated once on working copies (selection = bill table, alias Tmp) and once
// on the real tables through a separate selection (alias Bil): both give the expected sums,
// storno heads and members end reversed whole, and the real tables are untouched by the first.
TEST_F(BillSumsRecalcTest, WorkingCopiesAndRealTablesAgree) {
  const QStringList expected{U(kBillsAfter), U(kSectionsAfter), U(kFeesAfter), U(kTaxesAfter)};
  MakeWorkingCopies();
  const QStringList before = RealLevels();
  RecalcBillSums(Q.get(), QStringLiteral("#Bil"), QStringLiteral("#BIL"), QStringLiteral("#Blc"), QStringLiteral("#Lsn"), QStringLiteral("#Lsf"),
                 QStringLiteral("#Lst"), QString(), true);
  EXPECT_EQ(TmpLevels(), expected);
  EXPECT_EQ(RealLevels(), before);

  Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_Sel"));
  Exec(QStringLiteral("CREATE TEMP TABLE tmp_Sel (KeyBill INT)"));
  Exec(QStringLiteral("INSERT INTO tmp_Sel VALUES (1),(2),(3)"));
  RecalcBillSums(Q.get(), QStringLiteral("#Sel"), QStringLiteral("bill"), QStringLiteral("listblc"), QStringLiteral("listnom"),
                 QStringLiteral("listfee"), QStringLiteral("listtax"), QString(), true);
  EXPECT_EQ(RealLevels(), expected);
  EXPECT_EQ(RealLevels(), TmpLevels());
}

// A condition keeps the other bills out at every level; without the payer-tax flag the payer
// tax stays as it was.
TEST_F(BillSumsRecalcTest, ConditionAndPayerTaxFlag) {
  struct Case {
    const char* Name;
    const char* Condition;
    bool PayerTax;
    const char* Bills;
    const char* Sections;
  };
  const Case cases[] = {
      {"bill 1 left out", "Tmp.KeyBill<>1", true, "1:999.00/999.00/999.00 2:1200.00/1200.00/999.00 3:-1200.00/-1200.00/999.00",
       "11:999.00/999.00/999.00/999.00/999.00/999.00 12:999.00/999.00/999.00/999.00/999.00/999.00 "
       "21:1000.00/0.00/200.00/1000.00/1200.00/1200.00 31:-1000.00/0.00/-200.00/-1000.00/-1200.00/-1200.00"},
      {"only bill 1, no payer tax", "Tmp.KeyBill=1", false, "1:644.94/25.00/999.00 2:999.00/999.00/999.00 3:999.00/999.00/999.00",
       "11:250.00/246.11/148.83/496.11/644.94/25.00 12:0.00/0.00/0.00/0.00/0.00/0.00 "
       "21:999.00/999.00/999.00/999.00/999.00/999.00 31:999.00/999.00/999.00/999.00/999.00/999.00"},
  };
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE bill, listblc, listnom, listfee, listtax;") + QString::fromLatin1(kFixture));
    RecalcBillSums(Q.get(), QStringLiteral("bill"), QStringLiteral("bill"), QStringLiteral("listblc"), QStringLiteral("listnom"),
                   QStringLiteral("listfee"), QStringLiteral("listtax"), QString::fromLatin1(c.Condition), c.PayerTax);
    const QStringList levels = RealLevels();
    EXPECT_EQ(levels[0], U(c.Bills)) << c.Name;
    EXPECT_EQ(levels[1], U(c.Sections)) << c.Name;
  }
}

// "/" with argument 0 fails with the server's division error; the later statements do not run.
TEST_F(BillSumsRecalcTest, DivisionByZeroRaises) {
  Admin->Exec(QStringLiteral("UPDATE listfee SET argument=0 WHERE keylsf=3"));
  try {
    RecalcBillSums(Q.get(), QStringLiteral("bill"), QStringLiteral("bill"), QStringLiteral("listblc"), QStringLiteral("listnom"),
                   QStringLiteral("listfee"), QStringLiteral("listtax"), QString(), true);
    FAIL() << "no error";
  } catch (const EQueryException& e) {
    EXPECT_EQ(e.SqlState(), QStringLiteral("22012"));
  }
  // Step 1 ran, the bills kept their sums.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumNom::numeric(19,2) FROM listblc WHERE keyblc=11")), QStringLiteral("250.00"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2) FROM bill WHERE keybill=1")), QStringLiteral("999.00"));
}

// Only plain table names reach the statements.
TEST_F(BillSumsRecalcTest, TableNamesAreChecked) {
  EXPECT_THROW(RecalcBillSumsSql(QStringLiteral("bill; DROP TABLE bill"), QStringLiteral("bill"), QStringLiteral("listblc"), QStringLiteral("listnom"),
                                 QStringLiteral("listfee"), QStringLiteral("listtax"), QString(), false),
               EAmbError);
  const QStringList sql = RecalcBillSumsSql(QStringLiteral("#Bil"), QStringLiteral("#Bil"), QStringLiteral("#Blc"), QStringLiteral("#Lsn"),
                                            QStringLiteral("#Lsf"), QStringLiteral("#Lst"), QString(), false);
  EXPECT_EQ(sql.size(), 9);
  EXPECT_TRUE(sql.last().startsWith(QStringLiteral("UPDATE tmp_Bil Tmp SET SumPrc="))) << sql.last().toStdString();
}

// The SQL pieces of the payment list and the act: direction text and correspondent name by
// direction (no direction counts as incoming).
TEST_F(BillSumsRecalcTest, DirectionAndCorrespondent) {
  Admin->Exec(U("INSERT INTO Firm (code, name) VALUES (501, 'Плательщик ООО'), (502, 'Получатель АО');"
                "UPDATE bill SET FlgDir=CASE keybill WHEN 1 THEN 0 WHEN 2 THEN 1 ELSE NULL END, SprPay=1, CodePay=501, SprRec=1, CodeRec=502"));
  const QString sql = QStringLiteral("SELECT string_agg(Bil.keybill||' '||") + DirectionCaseExpr(QStringLiteral("Bil.FlgDir")) +
                      QStringLiteral("||' '||") + CorrespondentNameExpr(QStringLiteral("Bil.FlgDir")) +
                      QStringLiteral(", '; ' ORDER BY Bil.keybill) FROM bill Bil\r\n") + CorrespondentJoins(QStringLiteral("Bil."));
  EXPECT_EQ(Scalar(sql), U("1 Вход Плательщик ООО; 2 Исх. Получатель АО; 3 Вход Плательщик ООО"));
}

}  // namespace
