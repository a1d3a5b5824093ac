// The balance calculator against an oracle written apart from it over the same closings and
// entries: a small chart with sub-accounts two levels deep, every balance type, a hidden
// sub-account, two closings and entries on the period boundaries.
#include "BuhQueryTest.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhOstCalc.h"
#include "BuhSection.h"
#include "BuhSectionTest.h"
#include "GridMessage.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <QtCore/QMap>
#include <QtCore/QTimer>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <tuple>

// Compares TBuhOstCalc with one large SQL statement, built by Oracle, that computes the same
// balances directly from buhplan, buhost and BUHPROV. The fixture seeds the chart, MakeTable
// creates the work table tmp_Acc with the accounts asked, Calculate fills it, and MainRows renders
// the result in the text form Oracle returns. The work table is temporary and so lives in the
// session of Db, while seeding and changes to the schema go through Admin. Further tests cover
// breakdowns, centres, the log, a caller's own statements and entries posted during a run.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// One line asked of the calculator. Bud 0 means the entries of every non-zero budget together, not
// those without a budget.
struct TRow {
  const char* Path;
  int Bud;
};

// Parts is a set of bits: 1 asks for opening balances, 2 for turnovers, and the oracle nets the
// two sides when 1 or 4 is set. DropOstCbc runs the case with the CBC column taken out of buhost.
struct TCalcCase {
  const char* Name;
  const char* Beg;
  const char* End;
  int Parts;
  std::vector<TRow> Rows;
  bool ByCbc = false;
  bool DropOstCbc = false;
};

// Iso has to be a valid date written as yyyy-MM-dd, since the parsed parts go on unchecked.
TDateTime Day(const char* Iso) {
  const QDate d = QDate::fromString(QString::fromLatin1(Iso), Qt::ISODate);
  return TDateTime::EncodeDate(d.year(), d.month(), d.day());
}

// Calc over the work table #Acc for the days Beg to End.
void ForPeriod(TBuhOstCalc& Calc, const char* Beg, const char* End) {
  // The name #Acc stands for the session's table tmp_Acc. Unless the caller creates it in Before,
  // it must exist when Calculate starts.
  Calc.TableName = QStringLiteral("#Acc");
  Calc.DateBeg = Day(Beg);
  Calc.DateEnd = Day(End);
}

class BuhOstCalcTest : public BuhSectionTest {
protected:
  void SetUp() override {
    // The amounts have more than two decimals, so the point at which rounding happens matters.
    // Entry i=11 shows the formula: 12 December 2024, debit 101.2, credit 301.1, budget 7, and 407
    // + 3*0.0025 - 800 = -392.9925, a negative sum. The days i % 212 run from 1 December to 30
    // June. Closing rows are made for nine accounts, two dates and three budgets, 54 in total,
    // before the special ones are added.
    Seed(QStringLiteral(
        "TRUNCATE buhplan, buhost, BUHPROV;"
        // Path, sub-accounts, balance type (0 active, 1 passive, 2 active-passive), saldo kind, hidden.
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, RptDel, ByCosgu) VALUES"
        " ('P1','101','101','A',1,0,0,0,0), ('P1','101.1','1','A1',1,0,0,0,0), ('P1','101.1.1','1','A11',0,0,0,0,0),"
        " ('P1','101.1.2','2','A12',0,0,0,0,0), ('P1','101.2','2','A2 hidden',0,0,0,1,0),"
        " ('P1','201','201','P',0,1,0,0,0),"
        " ('P1','301','301','AP collapsed',1,2,0,0,0), ('P1','301.1','1','AP1',0,2,0,0,0), ('P1','301.2','2','AP2',0,2,0,0,0),"
        " ('P1','401','401','AP expanded',1,2,1,0,1), ('P1','401.1','1','E1',0,2,1,0,0), ('P1','401.2','2','E2',0,2,1,0,0),"
        " ('P2','101.1.1','1','other chart',0,0,0,0,0);"
        // Closings at the start of January and of April 2025: totals, a COSGU breakdown that the
        // totals must ignore, budgets 5, 7, 0 and none, and another chart.
        "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg)"
        " SELECT 'P1', p, d, b, 1, 'K' || (i % 2), '', 100 + i * 7.125, i * 3.005"
        " FROM unnest(ARRAY['101.1.1','101.1.2','101.2','201','301.1','301.2','401.1','401.2','101.1']) WITH ORDINALITY a(p, i),"
        "      unnest(ARRAY['2025-01-01'::timestamp, '2025-04-01']) d, unnest(ARRAY[5, 7, 0]) b;"
        "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg) VALUES"
        " ('P1','201','2025-04-01',5,1,'K0','211',5000,0), ('P1','201','2025-04-01',NULL,1,'K0','',7000,0),"
        " ('P2','101.1.1','2025-04-01',5,1,'K0','',9000,0);"
        // Entries from December 2024 to June 2025 on every leaf, a parent and the hidden
        // sub-account, in budgets 5, 7, 0 and none, amounts with four decimals.
        "INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, BudCode, DebCBC, CreCBC, DebReg, CreReg)"
        " SELECT 'P1', timestamp '2024-12-01' + (i % 212) * interval '1 day',"
        "  (ARRAY['101.1.1','101.1.2','101.2','201','301.1','301.2','401.1','401.2','101.1'])[i % 9 + 1],"
        "  (ARRAY['201','301.1','401.2','101.1.1','101.1.2','301.2','401.1','101.2','201'])[(i * 5) % 9 + 1],"
        "  (i * 37 % 1000) + (i % 4) * 0.0025 - CASE WHEN i % 11 = 0 THEN 800 ELSE 0 END,"
        "  (ARRAY[5, 7, 0, NULL, 5])[i % 5 + 1], 'D' || (i % 3), 'C' || (i % 2), 1, 2"
        " FROM generate_series(1, 1500) i;"
        // On the boundaries of February and of the April closing day; two entries within one
        // account, counted on both its sides.
        "INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, BudCode) VALUES"
        " ('P1','2025-02-01','101.1.1','201',11.115,5), ('P1','2025-02-28','101.1.1','201',22.225,5),"
        " ('P1','2025-01-31','101.1.1','201',33.335,5), ('P1','2025-03-01','101.1.1','201',44.445,5),"
        " ('P1','2025-04-01','401.1','301.1',55.555,7), ('P2','2025-02-10','101.1.1','201',99999,5),"
        " ('P1','2025-01-20','301.1','301.1',3.333,5), ('P1','2025-02-10','101.1.2','101.1.2',7.777,7);"));
    // VACUUM cannot run inside a transaction block, and several statements sent together form one,
    // so it has a call of its own after the seed.
    Admin->Exec(QStringLiteral("VACUUM ANALYZE BUHPROV"));
    // The calculator is given no chart by the tests and takes the current one. The large amounts
    // seeded in P2, 9000 and 99999, would stand out if they leaked in.
    SetCurrentPlanId(QStringLiteral("P1"));
  }

  // Sorting here, by QString's own order, makes two lists comparable whatever the collation of the
  // database does with ORDER BY.
  QStringList Rows(const QString& Sql) {
    QStringList out = FirstColumn(Db, Sql);
    out.sort();
    return out;
  }
  // Runs in the session of Db, where the temporary tables are; Admin is another connection and
  // cannot see them.
  void Exec(const QString& Sql) {
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    RunQueryLines(&q, false, {Sql});
  }

  // Starts from a fresh table each time, so no figure of an earlier run remains. Just the account
  // and the budget are filled; the rest is for the calculator.
  void MakeTable(const std::vector<TRow>& Rows) {
    Exec(QStringLiteral("DROP TABLE IF EXISTS tmp_Acc; CREATE TEMP TABLE tmp_Acc (") + BalanceTableColumnsSql() + QStringLiteral(")"));
    for (const TRow& r : Rows)
      Exec(QStringLiteral("INSERT INTO tmp_Acc (Path, BudCode) VALUES ('%1', %2)").arg(QString::fromLatin1(r.Path)).arg(r.Bud));
  }

  // A NULL and a zero give the same text 0.00, so the comparison does not tell them apart.
  static QString Money(const QString& X) { return QStringLiteral("COALESCE(") + X + QStringLiteral(",0)::numeric(19,2)"); }

  // Leaves out the CBC and centre detail rows. The fields are path, budget, opening debit and
  // credit, turnover debit and credit, closing debit and credit; tests that split a row on the bar
  // count on this order, with the debit turnover at index 4.
  QStringList MainRows() {
    return Rows(QStringLiteral("SELECT Path||'|'||COALESCE(BudCode,0)||'|'||") + Money("DbBeg") + "||'|'||" + Money("CrBeg") + "||'|'||" +
                Money("DbObor") + "||'|'||" + Money("CrObor") + "||'|'||" + Money("DbEnd") + "||'|'||" + Money("CrEnd") +
                QStringLiteral(" FROM tmp_Acc WHERE COALESCE(IsCBC,0)=0 AND COALESCE(IsReg,0)=0 ORDER BY 1"));
  }

  // The common part of the oracles: the rows asked, the closing used and each row's leaves.
  static QString OracleHead(const TCalcCase& C) {
    QStringList vals;
    for (const TRow& r : C.Rows) vals << QStringLiteral("('%1',%2)").arg(QString::fromLatin1(r.Path)).arg(r.Bud);
    // dc holds the last closing on or before the start. MAX over no rows still returns a row with
    // NULL, which means no closing at all, as for 10 December 2024. The leaves are accounts
    // without sub-accounts, so entries made directly on the parent 101.1 count nowhere on its
    // side. The dot in the LIKE pattern keeps an account such as 1010 out of 101. A hidden account
    // is skipped below a parent but kept when it is listed itself.
    return QStringLiteral(
               "WITH r(path, bud) AS (VALUES %1),"
               " dc AS (SELECT MAX(DateClose) AS d FROM buhost WHERE Plan_Id='P1' AND DateClose<='%2'),"
               " acc AS (SELECT DISTINCT r.path, r.bud, p.TypeSub AS sub, p.TypeBalance AS tb, p.TypeSaldo AS ts"
               "         FROM r JOIN buhplan p ON p.Plan_Id='P1' AND p.Path=r.path),"
               // A leaf the calculator adds under a parent nets to one side (expanded saldo of a
               // parent is the sum of its leaves' netted sides); a leaf the caller listed keeps its kind.
               " leaves AS (SELECT a.path, a.bud, p.Path AS leaf, p.TypeBalance AS tb,"
               "   CASE WHEN EXISTS (SELECT 1 FROM r r2 WHERE r2.path=p.Path AND r2.bud=a.bud) THEN p.TypeSaldo ELSE 0 END AS ts FROM acc a"
               "   JOIN buhplan p ON p.Plan_Id='P1' AND COALESCE(p.TypeSub,0)<>1"
               "    AND (p.Path=a.path OR (a.sub=1 AND p.Path LIKE a.path||'.%' AND COALESCE(p.RptDel,0)=0)))")
        .arg(vals.join(QLatin1Char(',')), QString::fromLatin1(C.Beg));
  }

  // The condition refers to l, the leaf row of the surrounding query, so it works just inside the
  // subqueries of that row. Rows with budget NULL or 0 are refused even when the line asks for
  // budget 0.
  static QString BudOk(const QString& A) {
    return QStringLiteral("COALESCE(%1.BudCode,0)<>0 AND (l.bud=0 OR %1.BudCode=l.bud)").arg(A);
  }

  static QString Oracle(const TCalcCase& C) {
    const QString beg = QStringLiteral("'") + QString::fromLatin1(C.Beg) + QStringLiteral("'");
    const QString end = QStringLiteral("'") + QString::fromLatin1(C.End) + QStringLiteral("'");
    // The opening is the closing's sum plus the entries from the closing day up to the day before
    // the start. For 11 May that is the closing of 1 April and the entries of 1 April to 10 May;
    // with no closing, all earlier entries count. Closing rows with a COSGU are parts of a total
    // and would count twice.
    auto opening = [&](const char* BalCol, const char* Side) {
      if (!(C.Parts & 1)) return QStringLiteral("0");
      return QStringLiteral(
                 "COALESCE((SELECT SUM(ROUND(o.%1,2)) FROM buhost o, dc WHERE o.Plan_Id='P1' AND o.Path=l.leaf AND o.DateClose=dc.d"
                 " AND COALESCE(o.COSGU,'')='' AND %3),0)"
                 " + COALESCE((SELECT SUM(ROUND(e.SumPrv,2)) FROM BUHPROV e, dc WHERE e.Plan_Id='P1' AND e.%2=l.leaf"
                 " AND e.DateReg<%4 AND (dc.d IS NULL OR e.DateReg>=dc.d) AND %5),0)")
          .arg(QString::fromLatin1(BalCol), QString::fromLatin1(Side), BudOk("o"), beg, BudOk("e"));
    };
    // Both end days are included: in February the entries of the 1st and 28th count, those of 31
    // January and 1 March do not. Rounding comes before the sum: 11.115 and 22.225 give 11.12 +
    // 22.23 = 33.35, where rounding the sum would give 33.34.
    auto turnover = [&](const char* Side) {
      if (!(C.Parts & 2)) return QStringLiteral("0");
      return QStringLiteral("COALESCE((SELECT SUM(ROUND(e.SumPrv,2)) FROM BUHPROV e WHERE e.Plan_Id='P1' AND e.%1=l.leaf"
                            " AND e.DateReg>=%2 AND e.DateReg<=%3 AND %4),0)")
          .arg(QString::fromLatin1(Side), beg, end, BudOk("e"));
    };
    // With Parts 2 neither bit is set, so nothing is netted and the expected closing columns are
    // the plain turnovers.
    const bool norm = C.Parts & 5;
    // Netting of one pair by the balance type; Always: also parents with expanded saldo.
    auto nd = [&](const QString& d, const QString& c, bool parent) {
      // Debit side of a pair. With debit 30 and credit 50 an active account (0) shows -20 here, a
      // passive one (1) shows 0, a collapsed active-passive one shows 0 and an expanded one keeps
      // 30. The names tb and ts are resolved in whichever part of the statement the text is put
      // into, the leaf's or the parent's.
      if (!norm) return d;
      const QString n = QStringLiteral("CASE tb WHEN 0 THEN (%1)-(%2) WHEN 1 THEN 0 ELSE CASE ts WHEN 0 THEN GREATEST((%1)-(%2),0) ELSE %1 END END").arg(d, c);
      return parent ? QStringLiteral("CASE WHEN tb IN (0,1) OR ts<>1 THEN %1 ELSE %2 END").arg(n, d) : n;
    };
    auto nc = [&](const QString& d, const QString& c, bool parent) {
      // Credit side of the same pair: 30 against 50 gives 0 for an active account, 20 for a
      // passive or collapsed one, and 50 for an expanded one.
      if (!norm) return c;
      const QString n = QStringLiteral("CASE tb WHEN 0 THEN 0 WHEN 1 THEN (%2)-(%1) ELSE CASE ts WHEN 0 THEN GREATEST((%2)-(%1),0) ELSE %2 END END").arg(d, c);
      return parent ? QStringLiteral("CASE WHEN tb IN (0,1) OR ts<>1 THEN %1 ELSE %2 END").arg(n, c) : n;
    };
    // Must give the same fields, order and decimals as MainRows, as the two are compared as text.
    auto line = [](const char* a, const char* b, const char* c, const char* d, const char* e, const char* f) {
      return QStringLiteral("path||'|'||bud||'|'||(%1)::numeric(19,2)||'|'||(%2)::numeric(19,2)||'|'||(%3)::numeric(19,2)||'|'||"
                            "(%4)::numeric(19,2)||'|'||(%5)::numeric(19,2)||'|'||(%6)::numeric(19,2)")
          .arg(QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c), QString::fromLatin1(d), QString::fromLatin1(e),
               QString::fromLatin1(f));
    };
    // raw has the plain sums of a leaf, nl nets them, and par adds up the leaves of a parent and
    // nets once more. Leaves netted to debit 20 and credit 50 give a collapsed parent 0 and 30, an
    // expanded one 20 and 50. A parent's closing starts from its summed openings plus turnovers,
    // not from the closings of its leaves. The first arg call fills nine placeholders and leaves
    // %10 to the second.
    return OracleHead(C) + QStringLiteral(
                               ", raw AS (SELECT l.*, %1 AS od, %2 AS oc, %3 AS td, %4 AS tc FROM leaves l),"
                               " nl AS (SELECT path, bud, leaf, %5 AS nd, %6 AS nc, td, tc, %7 AS ed, %8 AS ec FROM raw),"
                               " par AS (SELECT a.path, a.bud, a.tb, a.ts, SUM(nd) AS sd, SUM(nc) AS sc, SUM(td) AS std, SUM(tc) AS stc"
                               "         FROM acc a JOIN nl ON nl.path=a.path AND nl.bud=a.bud WHERE a.sub=1 GROUP BY a.path, a.bud, a.tb, a.ts)"
                               " SELECT %9 FROM acc a JOIN nl USING (path, bud) WHERE COALESCE(a.sub,0)<>1 AND nl.leaf=a.path"
                               " UNION ALL SELECT %10 FROM par ORDER BY 1")
                               .arg(opening("DebBeg", "Deb"), opening("CreBeg", "Cre"), turnover("Deb"), turnover("Cre"),
                                    nd("od", "oc", false), nc("od", "oc", false), nd("od+td", "oc+tc", false), nc("od+td", "oc+tc", false),
                                    line("nd", "nc", "td", "tc", "ed", "ec"))
                               .arg(QStringLiteral("path||'|'||bud||'|'||(%1)::numeric(19,2)||'|'||(%2)::numeric(19,2)||'|'||std::numeric(19,2)||'|'||"
                                                   "stc::numeric(19,2)||'|'||(%3)::numeric(19,2)||'|'||(%4)::numeric(19,2)")
                                        .arg(nd("sd", "sc", true), nc("sd", "sc", true), nd("sd+std", "sc+stc", true), nc("sd+std", "sc+stc", true)));
  }
};

// Mixes parents and leaves of every balance type, and lists 201 under two budgets, so rows have to
// be matched by path and budget together.
const std::vector<TRow> kAll{{"101", 0},   {"101.1", 5}, {"101.1.1", 0}, {"101.1.2", 7}, {"201", 0},
                             {"201", 5},   {"301", 0},   {"301.1", 5},   {"401", 0},     {"401.2", 7}};

TEST_F(BuhOstCalcTest, FilledTableEqualsTheOracleRowByRow) {
  // The dates are chosen around the closings of 1 January and 1 April 2025: before both, on one,
  // and some weeks after. The case that lists 101 with 101.1 and 101.1.1 checks that an account
  // asked for itself is still counted under its parents.
  const std::vector<TCalcCase> cases{
      {"no closing on or before the start", "2024-12-10", "2024-12-31", 7, kAll},
      {"start on the last closing", "2025-04-01", "2025-04-30", 7, kAll},
      {"entries on the first and last day", "2025-02-01", "2025-02-28", 7, kAll},
      {"start after a closing, budget 0 and 5 rows", "2025-05-11", "2025-06-30", 7, kAll},
      {"turnovers only", "2025-02-01", "2025-02-28", 2, kAll},
      {"opening balances only", "2025-03-15", "2025-03-15", 1, kAll},
      {"a parent listed with one of its sub-accounts", "2025-02-01", "2025-03-31", 7, {{"101", 0}, {"101.1.1", 0}, {"101.1", 0}}},
      {"CBC asked without buhost.CBC", "2025-02-01", "2025-02-28", 7, kAll, true, true},
      {"CBC asked with buhost.CBC", "2025-05-01", "2025-05-31", 7, kAll, true, false},
  };
  for (const TCalcCase& c : cases) {
    // The main rows do not depend on this column, so the same oracle holds with and without it.
    if (c.DropOstCbc) Admin->Exec(QStringLiteral("ALTER TABLE buhost DROP COLUMN CBC"));
    MakeTable(c.Rows);
    TBuhOstCalc calc;
    ForPeriod(calc, c.Beg, c.End);
    calc.Parts = c.Parts;
    calc.ByCbc = c.ByCbc;
    calc.Calculate();
    const QStringList oracle = Rows(Oracle(c));
    EXPECT_EQ(MainRows(), oracle) << c.Name;
    const QString got = QStringLiteral("SELECT Path||'|'||COALESCE(BudCode,0)||'|'||COALESCE(CBC,'')||'|'||") + Money("DbObor") + "||'|'||" +
                        Money("CrObor") + QStringLiteral(" FROM tmp_Acc WHERE IsCBC=1 ORDER BY 1");
    // Kept for the second run below, which has to give the same detail rows.
    const QStringList cbcRows = Rows(got);
    if (c.ByCbc) {
      // CBC detail rows: turnovers by the entries' codes; balances only where buhost has codes.
      const QString period = QStringLiteral("e.DateReg>='%1' AND e.DateReg<='%2'").arg(QString::fromLatin1(c.Beg), QString::fromLatin1(c.End));
      // An entry is counted twice, under DebCBC on the debit side and under CreCBC on the credit
      // side. Codes are cut to 20 characters and a missing one becomes an empty code. HAVING drops
      // codes whose turnovers are zero on both sides.
      const QString detail =
          OracleHead(c) +
          QStringLiteral(", ent AS (SELECT l.path, l.bud, left(COALESCE(e.DebCBC,''),20) AS cbc, ROUND(e.SumPrv,2) AS d, 0 AS c FROM leaves l"
                         " JOIN BUHPROV e ON e.Plan_Id='P1' AND e.Deb=l.leaf AND %1 AND %2"
                         " UNION ALL SELECT l.path, l.bud, left(COALESCE(e.CreCBC,''),20), 0, ROUND(e.SumPrv,2) FROM leaves l"
                         " JOIN BUHPROV e ON e.Plan_Id='P1' AND e.Cre=l.leaf AND %1 AND %2)"
                         " SELECT path||'|'||bud||'|'||cbc||'|'||SUM(d)::numeric(19,2)||'|'||SUM(c)::numeric(19,2)"
                         " FROM ent GROUP BY path, bud, cbc HAVING SUM(d)<>0 OR SUM(c)<>0 ORDER BY 1")
              .arg(period, BudOk("e"));
      if (c.DropOstCbc) {
        EXPECT_EQ(Rows(got), Rows(detail)) << c.Name;
        // Without codes in buhost an opening balance cannot be split by code, so no detail row may
        // carry one, nor a closing balance built on it.
        EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM tmp_Acc WHERE IsCBC=1 AND (COALESCE(DbBeg,0)<>0 OR COALESCE(CrBeg,0)<>0"
                                      " OR COALESCE(DbEnd,0)<>0 OR COALESCE(CrEnd,0)<>0)")),
                  QStringList{QStringLiteral("0")})
            << c.Name;
      } else {
        EXPECT_FALSE(Rows(got).isEmpty()) << c.Name;
      }
    }
    {
      // The same from a report's own read of the period: a row a side, several entries summed
      // in a row, other accounts and budget 0 in it too.
      Admin->Exec(QStringLiteral("DROP TABLE IF EXISTS prv_shared; CREATE TABLE prv_shared AS"
                                 " SELECT x.Side, x.Path, e.BudCode, x.Reg, x.CBC, SUM(ROUND(e.SumPrv,2)) AS SumPrv FROM BUHPROV e"
                                 " CROSS JOIN LATERAL (VALUES (1,e.Deb,e.DebReg,e.DebCBC),(2,e.Cre,e.CreReg,e.CreCBC)) x(Side,Path,Reg,CBC)"
                                 " WHERE e.Plan_Id='P1' AND e.DateReg>='%1' AND e.DateReg<='%2' GROUP BY 1,2,3,4,5")
                      .arg(QString::fromLatin1(c.Beg), QString::fromLatin1(c.End)));
      // The first run left its figures in the work table, so it is made again before the second.
      MakeTable(c.Rows);
      TBuhOstCalc shared;
      ForPeriod(shared, c.Beg, c.End);
      shared.Parts = c.Parts;
      shared.ByCbc = c.ByCbc;
      // prv_shared is an ordinary table because Admin creates it and the session of Db must read
      // it. An entry gives two rows there, Side 1 for the debit and 2 for the credit. It covers
      // the period alone, so the entries between the closing and the start still have to come from
      // elsewhere for the openings to match.
      shared.PeriodEntries = QStringLiteral("prv_shared");
      shared.Calculate();
      EXPECT_EQ(MainRows(), oracle) << c.Name << " (the period's entries given)";
      EXPECT_EQ(Rows(got), cbcRows) << c.Name << " (the period's entries given)";
      Admin->Exec(QStringLiteral("DROP TABLE prv_shared"));
    }
    // The codes return as K0 and K1 by the row's Id, not as they were seeded. The case that
    // follows asks just for detail rows to exist, so the difference does not matter to it.
    if (c.DropOstCbc) {
      // Put the column back for the cases after it.
      Admin->Exec(QStringLiteral("ALTER TABLE buhost ADD COLUMN CBC VARCHAR(25) NULL; UPDATE buhost SET CBC='K'||(Id % 2)"));
    }
  }
}

// With CBC and centre breakdowns the detail rows add up to their main row; the centre test on
// open centres changes nothing, the one on closed centres leaves no entries.
TEST_F(BuhOstCalcTest, BreakdownsAddUpToTheMainRows) {
  // ClosedMode picks the entries by their centre: 0 those on open centres, 1 those on closed ones,
  // and -1 makes no such choice.
  auto run = [&](int ClosedMode, int Zho, const QString& Mask) {
    MakeTable(kAll);
    TBuhOstCalc calc;
    ForPeriod(calc, "2025-05-11", "2025-06-30");
    calc.ByCbc = true;
    calc.ByReg = true;
    calc.CouClosedMode = ClosedMode;
    calc.ZhoCode = Zho;
    calc.CbcMask = Mask;
    calc.Calculate();
  };
  const TCalcCase plain{"", "2025-05-11", "2025-06-30", 7, kAll};
  run(0, 0, QString());
  EXPECT_EQ(MainRows(), Rows(Oracle(plain)));
  // Turnovers of the CBC-and-centre rows, and of the centre subtotals, per main row.
  const QString sums = QStringLiteral(
      "SELECT m.Path||'|'||COALESCE(m.BudCode,0)||'|'||COALESCE(m.DbObor,0)::numeric(19,2)||'|'||COALESCE(m.CrObor,0)::numeric(19,2)"
      "||'|'||COALESCE((SELECT SUM(d.DbObor) FROM tmp_Acc d WHERE d.Path=m.Path AND d.BudCode=m.BudCode AND d.IsCBC=1 AND d.IsReg=1),0)::numeric(19,2)"
      "||'|'||COALESCE((SELECT SUM(d.CrObor) FROM tmp_Acc d WHERE d.Path=m.Path AND d.BudCode=m.BudCode AND d.IsCBC=0 AND d.IsReg=1),0)::numeric(19,2)"
      " FROM tmp_Acc m WHERE COALESCE(m.IsCBC,0)=0 AND COALESCE(m.IsReg,0)=0");
  // Two different breakdowns are checked at once: index 4 is the debit summed over rows with both
  // code and centre, index 5 the credit summed over the centre subtotals.
  for (const QString& r : Rows(sums)) {
    const QStringList f = r.split(QLatin1Char('|'));
    EXPECT_EQ(f[2], f[4]) << r.toStdString();
    EXPECT_EQ(f[3], f[5]) << r.toStdString();
  }
  // Closed centres only, a journal no entry has, a code mask no entry matches: no turnovers.
  for (const auto& [mode, zho, mask] : {std::tuple{1, 0, QString()}, std::tuple{-1, 99, QString()}, std::tuple{-1, 0, QStringLiteral("X%")}}) {
    // The seeded codes begin with D or C or are missing, so the mask X% matches none of them.
    run(mode, zho, mask);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM tmp_Acc WHERE COALESCE(DbObor,0)<>0 OR COALESCE(CrObor,0)<>0")),
              QStringList{QStringLiteral("0")})
        << mode << " " << zho;
  }
}

// Entries debit an open centre and credit a closed one, the boundary entries name none: the
// turnovers on open centres and those on closed ones add up to all of them, and a closed
// centre's entries are only in the second.
TEST_F(BuhOstCalcTest, OpenAndClosedCentresSplitTheTurnovers) {
  // Generated entries carry DebReg 1 and CreReg 2, so their debits fall on the open centre and
  // their credits on the closed one. IsClose NULL counts as open.
  Admin->Exec(QStringLiteral("INSERT INTO AmbReg (Id, Name, IsClose) VALUES (1,'open',NULL),(2,'closed',1)"
                             " ON CONFLICT (Id) DO UPDATE SET IsClose=EXCLUDED.IsClose"));
  Exec(QStringLiteral("DROP TABLE IF EXISTS tmp_Cou"));
  auto turnovers = [&](int ClosedMode) {
    MakeTable(kAll);
    TBuhOstCalc calc;
    ForPeriod(calc, "2025-02-01", "2025-02-28");
    calc.CouClosedMode = ClosedMode;
    calc.Calculate();
    // The key is path and budget, which is unique in kAll as long as no detail rows are asked for.
    QMap<QString, std::pair<double, double>> out;
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    RunQueryLines(&q, true, {QStringLiteral("SELECT Path||'|'||COALESCE(BudCode,0), COALESCE(DbObor,0), COALESCE(CrObor,0) FROM tmp_Acc")});
    for (q.First(); !q.Eof(); q.Next()) out[q.Fields(0)->AsString()] = {q.Fields(1)->AsFloat(), q.Fields(2)->AsFloat()};
    q.Close();
    return out;
  };
  const auto all = turnovers(-1), open = turnovers(0), closed = turnovers(1);
  ASSERT_FALSE(all.isEmpty());
  bool closedCredits = false;
  for (auto it = all.begin(); it != all.end(); ++it) {
    const auto o = open.value(it.key()), c = closed.value(it.key());
    EXPECT_NEAR(o.first + c.first, it->first, 1e-6) << it.key().toStdString();
    EXPECT_NEAR(o.second + c.second, it->second, 1e-6) << it.key().toStdString();
    // No debit is on a closed centre. Together with the sums above this puts the debits without a
    // centre, such as 11.115 on 1 February, among the open ones.
    EXPECT_EQ(c.first, 0) << it.key().toStdString();
    closedCredits = closedCredits || c.second != 0;
  }
  // Guards against an empty success: the sums would also agree if the closed run found nothing.
  EXPECT_TRUE(closedCredits);
  // The seed does not clear AmbReg, so the two centres are removed here.
  Admin->Exec(QStringLiteral("DELETE FROM AmbReg WHERE Id IN (1,2)"));
}

// Each step writes its line into the process log; a break in the log stops the calculation.
TEST_F(BuhOstCalcTest, ProgressLinesAndBreak) {
  MakeTable({{"101", 0}});
  // The calculator writes into the global log, which has to be started before a run with
  // ShowProgress and freed at the end.
  TGridMessage::Start(QString(), true, true, false);
  TBuhOstCalc calc;
  ForPeriod(calc, "2025-02-01", "2025-02-28");
  calc.ShowProgress = true;
  calc.Calculate();
  const QString log = GridMessage->EMess->toPlainText();
  for (const char* step : {"Считаем дату остатков", "Считываем субсчета для счетов", "Добавление сумм с остатков", "Добавляем обороты по кредиту",
                           "Группируем суммы по счетам", "Нормализация сальдо счетов"})
    EXPECT_TRUE(log.contains(QString::fromUtf8(step))) << step;
  // The text was read before this point; the second run then meets the flag already set and must
  // end with an exception.
  GridMessage->Broken = true;
  try {
    calc.Calculate();
    ADD_FAILURE() << "no break";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Процесс прерван"));
  }
  TGridMessage::FreeLog();
}

// A parent with an opening balance and no turnover in the period closes on its opening balance.
TEST_F(BuhOstCalcTest, ParentWithoutTurnoversKeepsItsBalance) {
  // With the entries from April on gone, the opening of 1 May is the closing of 1 April alone, and
  // the period has no turnovers.
  Admin->Exec(QStringLiteral("DELETE FROM BUHPROV WHERE DateReg>='2025-04-01'"));
  MakeTable({{"101", 5}, {"401", 0}});
  CalcAccountBalances(false, QStringLiteral("#Acc"), {}, false, 0, nullptr, false, Day("2025-05-01"), Day("2025-05-31"), false, 7, 0, -1);
  const QStringList rows = MainRows();
  ASSERT_EQ(rows.size(), 2);
  for (const QString& r : rows) {
    const QStringList f = r.split(QLatin1Char('|'));
    EXPECT_EQ(f[4], QStringLiteral("0.00")) << r.toStdString();
    EXPECT_EQ(f[6], f[2]) << r.toStdString();
    EXPECT_EQ(f[7], f[3]) << r.toStdString();
    // Equal openings and closings would prove little if both were zero, so the row must carry a
    // balance.
    EXPECT_NE(f[2].toDouble() + f[3].toDouble(), 0.0) << r.toStdString();
  }
}

// The caller's statements around the calculation: the table made and filled ahead of it, the
// figures read after it, the same as a run by themselves, in the session's own transaction too.
TEST_F(BuhOstCalcTest, StatementsBeforeAndAfterSeeTheTableAsCalculated) {
  MakeTable({{"101", 5}, {"201", 0}, {"401", 7}});
  CalcAccountBalances(false, QStringLiteral("#Acc"), {}, false, 0, nullptr, false, Day("2025-02-01"), Day("2025-03-31"), false, 7, 0, -1);
  const QStringList alone = MainRows();
  for (const bool inTransaction : {false, true}) {
    // Both tables must be absent, as Before and After create them and a leftover from the previous
    // pass would make that fail.
    Exec(QStringLiteral("DROP TABLE IF EXISTS tmp_Acc, tmp_Seen"));
    TBuhOstCalc calc;
    ForPeriod(calc, "2025-02-01", "2025-03-31");
    // Here the calculator creates its own work table: the first text makes it and the second fills
    // in the same three accounts as the plain run.
    calc.Before = {QStringLiteral("CREATE TEMP TABLE tmp_Acc (") + BalanceTableColumnsSql() + QStringLiteral(");"),
                   QStringLiteral("INSERT INTO tmp_Acc (Path, BudCode) VALUES ('101',5),('201',0),('401',7)")};
    calc.After = {QStringLiteral("CREATE TEMP TABLE tmp_Seen AS SELECT * FROM tmp_Acc")};
    // The transaction is opened in the session of Db, the one the calculator works in. The
    // temporary tables outlive the COMMIT and can be read after it.
    if (inTransaction) Exec(QStringLiteral("BEGIN"));
    calc.Calculate();
    if (inTransaction) Exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(MainRows(), alone) << inTransaction;
    // tmp_Seen is a copy taken by After. Equal closing columns show that it was taken once the
    // final figures were in place.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Path||'|'||COALESCE(BudCode,0)||'|'||") + Money("DbEnd") + "||'|'||" + Money("CrEnd") +
                   QStringLiteral(" FROM tmp_Seen WHERE COALESCE(IsCBC,0)=0 AND COALESCE(IsReg,0)=0")),
              Rows(QStringLiteral("SELECT Path||'|'||COALESCE(BudCode,0)||'|'||") + Money("DbEnd") + "||'|'||" + Money("CrEnd") +
                   QStringLiteral(" FROM tmp_Acc WHERE COALESCE(IsCBC,0)=0 AND COALESCE(IsReg,0)=0")))
        << inTransaction;
  }
  Exec(QStringLiteral("DROP TABLE IF EXISTS tmp_Seen"));
}

// Hidden sub-accounts count when the caller asks so.
TEST_F(BuhOstCalcTest, IgnoreRptDelCountsHiddenSubAccounts) {
  MakeTable({{"101", 0}});
  // The flag after the two dates says whether hidden sub-accounts count; false leaves 101.2 out.
  // The 2 after it asks for turnovers alone.
  CalcAccountBalances(false, QStringLiteral("#Acc"), {}, false, 0, nullptr, false, Day("2025-02-01"), Day("2025-02-28"), false, 2, 0, -1);
  const QStringList hidden = MainRows();
  // Clears the figures of the first run, so that the second fills the same row from the start.
  Exec(QStringLiteral("UPDATE tmp_Acc SET DbObor=NULL, CrObor=NULL, DbEnd=NULL, CrEnd=NULL"));
  CalcAccountBalances(false, QStringLiteral("#Acc"), {}, false, 0, nullptr, false, Day("2025-02-01"), Day("2025-02-28"), true, 2, 0, -1);
  const QStringList all = MainRows();
  // The expected sum takes 101.2 in and leaves 101.1 out, because that one is a parent. Entries
  // without a budget are excluded, as the row asks for budget 0.
  const QString withHidden = Admin->Scalar(QStringLiteral("SELECT SUM(ROUND(SumPrv,2))::numeric(19,2) FROM BUHPROV WHERE Plan_Id='P1' AND Deb IN ('101.1.1','101.1.2','101.2')"
                                                 " AND DateReg BETWEEN '2025-02-01' AND '2025-02-28' AND COALESCE(BudCode,0)<>0"));
  ASSERT_EQ(all.size(), 1);
  EXPECT_EQ(all[0].split(QLatin1Char('|'))[4], withHidden);
  EXPECT_NE(hidden, all);
}

// Balances by COSGU of an account whose total is zero: the parts +100 and -100 both remain.
TEST_F(BuhOstCalcTest, ZeroTotalSplitByCosguGivesBothRows) {
  // 201 is passive. COSGU 211 has credit 100 and 212 has debit 100, and no entry or closing
  // without a COSGU remains to add to them.
  Admin->Exec(QStringLiteral(
      "UPDATE buhplan SET ByCosgu=1 WHERE Plan_Id='P1' AND Path='201';"
      "DELETE FROM buhost WHERE Path='201'; DELETE FROM BUHPROV WHERE Deb='201' OR Cre='201';"
      "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg) VALUES"
      " ('P1','201','2025-04-01',5,3,'K1','211',0,100), ('P1','201','2025-04-01',5,3,'K1','212',100,0);"));
  MakeTable({{"201", 5}});
  TBuhOstCalc calc;
  ForPeriod(calc, "2025-04-15", "2025-04-30");
  calc.ByReg = true;
  calc.Calculate();
  EXPECT_EQ(MainRows(), QStringList{QStringLiteral("201|5|0.00|0.00|0.00|0.00|0.00|0.00")});
  // The table is created and indexed before CalcCosgu fills it, and Calculate has already run for
  // the same period.
  calc.CreateCosguTable();
  calc.IndexCosguTable();
  calc.CalcCosgu(true);
  // Passive: the credit side carries the balance, negative where the part is a debit.
  EXPECT_EQ(Rows(QStringLiteral("SELECT NN||'|'||Path||'|'||BudCode||'|'||Reg||'|'||CBC||'|'||COSGU||'|'||DebBeg::numeric(19,2)||'|'||"
                                "CreBeg::numeric(19,2)||'|'||COALESCE(DebSum,0)::numeric(19,2) FROM tmp_CosguOst ORDER BY COSGU")),
            (QStringList{QStringLiteral("0|201|5|3|K1|211|0.00|100.00|0.00"), QStringLiteral("0|201|5|3|K1|212|0.00|-100.00|0.00")}));
}

// Fixes the exact text of the debit expression, in which an expanded account yields d as it
// stands, without COALESCE. A table name loses its # and gains the prefix tmp_, and a name with
// other characters raises EBuhException, as it would go into statements unquoted.
TEST(BuhOstCalcSql, SaldoExpressionsAndTableColumns) {
  EXPECT_EQ(DebitSaldoExpr("tb", "ts", "d", "c"),
            QStringLiteral("CASE tb WHEN 0 THEN COALESCE(d,0)-COALESCE(c,0) WHEN 1 THEN 0 ELSE CASE ts WHEN 0 THEN CASE WHEN "
                           "COALESCE(d,0)-COALESCE(c,0)>0 THEN COALESCE(d,0)-COALESCE(c,0) ELSE 0 END ELSE d END END"));
  EXPECT_EQ(TBuhOstCalc::TempTableName(QStringLiteral("#CosguOst")), QStringLiteral("tmp_CosguOst"));
  EXPECT_THROW(TBuhOstCalc::TempTableName(QStringLiteral("x; DROP TABLE buhplan")), EBuhException);
}

}  // namespace

// Another workstation posting between the debit and the credit steps does not unbalance the
// sheet: every step reads the entries as they stood when the calculation began.
TEST_F(BuhOstCalcTest, PostingMeanwhileLeavesTheSheetBalanced) {
  // Debit turnover of 101 less credit turnover of 201. The entry posted during the run debits
  // 101.1.1 and credits 201 with 500, so counted on both sides it leaves the gap alone; counted on
  // the credit side alone it would lower it by 500.
  auto gap = [&] {
    return Rows(QStringLiteral("SELECT (SUM(CASE WHEN Path='101' THEN COALESCE(DbObor,0) ELSE 0 END) - "
                               "SUM(CASE WHEN Path='201' THEN COALESCE(CrObor,0) ELSE 0 END))::numeric(19,2) "
                               "FROM tmp_Acc WHERE COALESCE(IsCBC,0)=0 AND COALESCE(IsReg,0)=0"));
  };
  MakeTable({{"101", 5}, {"201", 5}});
  TGridMessage::Start(QString(), true, true, false);
  bool posted = false;
  QTimer poster;
  // Interval 0 fires whenever the event loop runs, which here happens inside Calculate while it
  // shows its progress.
  poster.setInterval(0);
  QObject::connect(&poster, &QTimer::timeout, [&] {
    // Waits for the log line of the credit step, when the debits have been taken, and posts just
    // once.
    if (posted || !GridMessage->EMess->toPlainText().contains(QString::fromUtf8("обороты по кредиту"))) return;
    posted = true;
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, BudCode) "
                               "VALUES ('P1','2025-02-10','101.1.1','201',500,5)"));
  });
  poster.start();
  TBuhOstCalc calc;
  ForPeriod(calc, "2025-02-01", "2025-02-28");
  calc.ShowProgress = true;
  calc.Calculate();
  // The timer's handler reads GridMessage, so it is stopped before the log is freed.
  poster.stop();
  TGridMessage::FreeLog();
  // Without this the test could pass although nothing was posted during the calculation.
  ASSERT_TRUE(posted);
  const QStringList during = gap();
  // Computed again with the new entry seen on both sides: the same gap.
  MakeTable({{"101", 5}, {"201", 5}});
  // The log no longer exists, so this run must not write to it.
  calc.ShowProgress = false;
  calc.Calculate();
  EXPECT_EQ(during, gap());
}
