// The account reports over the office's year of entries (1,000,000 at full scale), each beside
// the best single hand-written statement for the same rows, in the same run: the summary
// turnover-balance sheet of the top-level accounts, the turnover sheet and the statement of
// operations of an account, and the daily sheet of that account.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "ProgramBench.h"
#include "BenchMain.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridDayOb.h"
#include "GridObor.h"
#include "GridOborAcc.h"
#include "GridProvAcc.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

const TDateTime kBeg = TDateTime::EncodeDate(2025, 1, 1);
const TDateTime kEnd = TDateTime::EncodeDate(2025, 12, 31);
const QString kAccount = QStringLiteral("401.10");

// The leaves' balances at the start and end of the year and their turnovers, rolled up to the
// top-level accounts and put on their sides by the balance type (an active-passive account's
// net on the side of its sign, as every account of the data set keeps its saldo net), the marks
// of the type and of sub-accounts, and the total row under them.
const char* kTopLevelHand =
    "WITH b AS (SELECT Path, SUM(ROUND(DebBeg,2))-SUM(ROUND(CreBeg,2)) AS o FROM buhost"
    "           WHERE Plan_Id='P1' AND DateClose='2025-01-01' AND COALESCE(BudCode,0)<>0 AND COALESCE(COSGU,'')='' GROUP BY Path),"
    " de AS (SELECT Deb AS Path, SUM(ROUND(SumPrv,2)) AS t FROM BUHPROV"
    "        WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<='2025-12-31' AND COALESCE(BudCode,0)<>0 GROUP BY Deb),"
    " cr AS (SELECT Cre AS Path, SUM(ROUND(SumPrv,2)) AS t FROM BUHPROV"
    "        WHERE Plan_Id='P1' AND DateReg>='2025-01-01' AND DateReg<='2025-12-31' AND COALESCE(BudCode,0)<>0 GROUP BY Cre),"
    " l AS (SELECT split_part(a.Path,'.',1) AS Top, COALESCE(b.o,0) AS o, de.t AS d, cr.t AS c"
    "       FROM buhplan a LEFT JOIN b ON b.Path=a.Path LEFT JOIN de ON de.Path=a.Path LEFT JOIN cr ON cr.Path=a.Path"
    "       WHERE a.Plan_Id='P1' AND a.TypeSub=0),"
    " t AS (SELECT Top, SUM(o) o, SUM(d) d, SUM(c) c, SUM(o+COALESCE(d,0)-COALESCE(c,0)) e FROM l GROUP BY Top),"
    " r AS (SELECT p.Path, p.Name,"
    "  CASE p.TypeBalance WHEN 0 THEN t.o WHEN 1 THEN 0 ELSE GREATEST(t.o,0) END AS db,"
    "  CASE p.TypeBalance WHEN 0 THEN 0 WHEN 1 THEN -t.o ELSE GREATEST(-t.o,0) END AS cb, t.d, t.c,"
    "  CASE p.TypeBalance WHEN 0 THEN t.e WHEN 1 THEN 0 ELSE GREATEST(t.e,0) END AS de,"
    "  CASE p.TypeBalance WHEN 0 THEN 0 WHEN 1 THEN -t.e ELSE GREATEST(-t.e,0) END AS ce,"
    "  CASE p.TypeBalance WHEN 0 THEN ' А ' WHEN 1 THEN ' П ' WHEN 2 THEN 'А/П' WHEN 3 THEN 'ЗАБ' ELSE '' END AS strbal,"
    "  CASE p.TypeSub WHEN 1 THEN '*' ELSE '' END AS strsub"
    "  FROM buhplan p JOIN t ON t.Top=p.Path WHERE p.Plan_Id='P1' AND (t.o<>0 OR COALESCE(t.d,0)<>0 OR COALESCE(t.c,0)<>0))"
    " SELECT 0 AS n, Path, Name, db, cb, d, c, de, ce, strbal, strsub FROM r"
    " UNION ALL SELECT 1, ' ', ' ИТОГО :', SUM(db), SUM(cb), SUM(d), SUM(c), SUM(de), SUM(ce), NULL, NULL FROM r ORDER BY 1, 2";

// The account's opening balance at the year's closing, as the saldo rows need it.
#define OPENING(acc)                                                                                                      \
  "(SELECT COALESCE(SUM(ROUND(DebBeg,2))-SUM(ROUND(CreBeg,2)),0) FROM buhost WHERE Plan_Id='P1' AND DateClose='2025-01-01'" \
  " AND COALESCE(BudCode,0)<>0 AND COALESCE(COSGU,'')='' AND (Path='" acc "' OR (Path>='" acc ".' AND Path<'" acc "/')))"

// The correspondents of the account cut to account.sub-account, each side read once and grouped
// by the raw path first (a side without entries has no sum, as the report shows it); the saldo
// rows from the opening and the same sums.
const char* kTurnoverHand =
    "WITH g AS (SELECT Cre AS k, SUM(ROUND(SumPrv,2)) AS d, NULL::numeric AS c FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31'"
    "            AND (Deb='401.10' OR (Deb>='401.10.' AND Deb<'401.10/')) GROUP BY Cre"
    "           UNION ALL SELECT Deb, NULL, SUM(ROUND(SumPrv,2)) FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31'"
    "            AND (Cre='401.10' OR (Cre>='401.10.' AND Cre<'401.10/')) GROUP BY Deb),"
    " c AS (SELECT CASE WHEN k LIKE '%.%.%' THEN split_part(k,'.',1)||'.'||split_part(k,'.',2) ELSE k END AS korr, SUM(d) AS d, SUM(c) AS c FROM g GROUP BY 1),"
    " o AS (SELECT " OPENING("401.10") " AS o, (SELECT SUM(d) FROM c) AS d, (SELECT SUM(c) FROM c) AS c)"
    " SELECT 1 AS no, c.korr, a.Name, c.d, c.c FROM c LEFT JOIN buhplan a ON a.Plan_Id='P1' AND a.Path=c.korr"
    " UNION ALL SELECT 0, NULL, 'САЛЬДО НА НАЧАЛО ПЕРИОДА:', o, 0 FROM o"
    " UNION ALL SELECT 2, NULL, 'ОБОРОТ ПО СЧЕТУ:', d, c FROM o"
    " UNION ALL SELECT 3, NULL, 'САЛЬДО НА КОНЕЦ ПЕРИОДА:', o+COALESCE(d,0)-COALESCE(c,0), 0 FROM o ORDER BY 1, 2";

// One line per entry and side of the account in date order, with the columns the report
// shows (codes, centres, journal, workplace and user), between the saldo rows.
const char* kStatementHand =
    "WITH l AS (SELECT KeyProv, Place, Shuser, DateReg, NumDoc, left(Comm,140) AS Comm, Doc_Id, Table_Id, ZhoCode, Deb AS Base, Cre AS Korr,"
    "  DebCBC AS bc, DebCOSGU AS bg, CreCBC AS kc, CreCOSGU AS kg, DebReg AS br, CreReg AS kr, SumPrv AS d, NULL::numeric AS c FROM BUHPROV"
    "  WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31' AND (Deb='201.01' OR (Deb>='201.01.' AND Deb<'201.01/'))"
    " UNION ALL SELECT KeyProv, Place, Shuser, DateReg, NumDoc, left(Comm,140), Doc_Id, Table_Id, ZhoCode, Cre, Deb, CreCBC, CreCOSGU, DebCBC, DebCOSGU,"
    "  CreReg, DebReg, NULL, SumPrv FROM BUHPROV"
    "  WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31' AND (Cre='201.01' OR (Cre>='201.01.' AND Cre<'201.01/'))),"
    " o AS (SELECT " OPENING("201.01") " AS o, SUM(ROUND(d,2)) AS d, SUM(ROUND(c,2)) AS c FROM l)"
    " SELECT 1 AS no, KeyProv, Place, Shuser, DateReg, NumDoc, Comm, Doc_Id, Table_Id, ZhoCode, Base, Korr, bc, bg, kc, kg, br, kr, d, c FROM l"
    " UNION ALL SELECT 0, NULL, NULL, NULL, NULL, NULL, 'САЛЬДО НА НАЧАЛО ПЕРИОДА:', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, o, 0 FROM o"
    " UNION ALL SELECT 2, NULL, NULL, NULL, NULL, NULL, 'ОБОРОТ ПО СЧЕТУ:', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, d, c FROM o"
    " UNION ALL SELECT 3, NULL, NULL, NULL, NULL, NULL, 'САЛЬДО НА КОНЕЦ ПЕРИОДА:', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, o+d-c, 0 FROM o"
    " ORDER BY 1, DateReg NULLS FIRST, NumDoc NULLS FIRST, Table_Id NULLS FIRST, Doc_Id NULLS FIRST, KeyProv";

// The daily sheet in one statement: the correspondents as columns (the list read first, as the
// report reads it), the running balance as a window sum, framed by the opening balance, the
// period's totals and the closing balance as the sheet frames its days.
QString DailyHand(TAmbQuery& Q) {
  RunQueryLines(&Q, true,
                {QStringLiteral("SELECT DISTINCT 1 AS s, Cre AS k FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31'"
                                " AND (Deb='401.10' OR (Deb>='401.10.' AND Deb<'401.10/'))"
                                " UNION SELECT 0, Deb FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31'"
                                " AND (Cre='401.10' OR (Cre>='401.10.' AND Cre<'401.10/')) ORDER BY 1 DESC, 2")});
  QStringList cols, totals, none, nulls;
  for (Q.First(); !Q.Eof(); Q.Next()) {
    const QString c = QStringLiteral("c%1").arg(cols.size());
    cols << QStringLiteral("SUM(s) FILTER (WHERE d=%1 AND k='%2') AS %3").arg(Q.Fields(0)->AsInteger()).arg(Q.Fields(1)->AsString(), c);
    totals << QStringLiteral("SUM(%1)").arg(c);
    none << QStringLiteral("NULL::numeric AS ") + c;
    nulls << QStringLiteral("NULL");
  }
  Q.Close();
  QStringList names;
  for (int i = 0; i < cols.size(); ++i) names << QStringLiteral("c%1").arg(i);
  return QStringLiteral("WITH x AS (SELECT DateReg, Cre AS k, ROUND(SumPrv,2) AS s, 1 AS d FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31'"
                        "  AND (Deb='401.10' OR (Deb>='401.10.' AND Deb<'401.10/'))"
                        " UNION ALL SELECT DateReg, Deb, ROUND(SumPrv,2), 0 FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-01-01' AND '2025-12-31'"
                        "  AND (Cre='401.10' OR (Cre>='401.10.' AND Cre<'401.10/'))),"
                        " g AS (SELECT DateReg, ") +
         cols.join(QLatin1Char(',')) +
         QStringLiteral(", SUM(s) FILTER (WHERE d=1) AS sd, SUM(s) FILTER (WHERE d=0) AS sc, SUM(CASE WHEN d=1 THEN s ELSE -s END) AS ch FROM x GROUP BY DateReg),"
                        " o AS (SELECT " OPENING("401.10") " AS o)"
                        " SELECT 0 AS n, NULL::timestamp AS DateReg, ") +
         none.join(QLatin1Char(',')) + QStringLiteral(", NULL::numeric AS sd, NULL::numeric AS sc, o AS rest FROM o UNION ALL SELECT 1, DateReg, ") + names.join(QLatin1Char(',')) +
         QStringLiteral(", sd, sc, o + SUM(ch) OVER (ORDER BY DateReg) FROM g, o UNION ALL SELECT 2, NULL, ") + totals.join(QLatin1Char(',')) +
         QStringLiteral(", SUM(sd), SUM(sc), SUM(ch) FROM g UNION ALL SELECT 3, NULL, ") + nulls.join(QLatin1Char(',')) +
         QStringLiteral(", NULL, NULL, o + (SELECT COALESCE(SUM(ch),0) FROM g) FROM o ORDER BY 1, 2");
}

// The report's rows read to the end, as its grid would with every row scrolled through.
void ReadAll(TFormDataSet& W) {
  TDataSet* ds = W.GetDataSet();
  if (ds && ds->Active()) ds->Last();
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db) {
    // The reports run in the accounting program, which has its section loaded: the schema's
    // optional columns are known once, not asked at every open.
    TCustomArm arm;
    arm.SetAsCurrent();
    static_cast<TBuhSection*>(arm.AddSection(ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия")))->SetDatabase(db);
    SetCurrentPlanId(QStringLiteral("P1"));
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    RunQueryLines(&q, false, {QStringLiteral("ANALYZE BUHPROV")});
    const auto bare = [&q](const QString& Sql) {
      return [&q, Sql] {
        amb::bench::ReadAllBare(q, Sql);
      };
    };
    BuhRepDateBeg() = kBeg;
    BuhRepDateEnd() = kEnd;
    BuhRepOptions().OborByCosgu = false;
    BuhRepOptions().OborByCbc = false;
    {
      // The same rows, or the comparison means nothing.
      TGridObor w;
      w.CouNo = 0;
      w.Account.clear();
      w.Reopen();
      const QStringList shown = amb::bench::RowsText(w.GetDataSet(), {QStringLiteral("Path"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"),
                                                           QStringLiteral("CrObor"), QStringLiteral("DbEnd"), QStringLiteral("CrEnd")});
      RunQueryLines(&q, true, {QString::fromUtf8(kTopLevelHand)});
      const QStringList hand = amb::bench::RowsText(&q, {QStringLiteral("Path"), QStringLiteral("db"), QStringLiteral("cb"), QStringLiteral("d"), QStringLiteral("c"),
                                              QStringLiteral("de"), QStringLiteral("ce")});
      q.Close();
      amb::bench::CheckSameRows(QStringLiteral("summary sheet"), shown, hand);
    }
    amb::bench::Judge(QStringLiteral("reports: summary turnover-balance sheet of the top-level accounts, a year"), amb::bench::kReportGoal,
                      [] {
                        TGridObor w;
                        w.CouNo = 0;
                        w.Account.clear();
                        w.Reopen();
                        ReadAll(w);
                      },
                      bare(QString::fromUtf8(kTopLevelHand)));
    // The sheet of the account, opened as its menu item does.
    const auto openSheet = [](TGridOborAcc& w) {
      w.CouNo = 0;
      w.Account = kAccount;
      w.DateBeg = kBeg;
      w.DateEnd = kEnd;
      w.Reopen();
    };
    {
      // The saldo rows, each correspondent and the turnover, as the sheet shows them.
      TGridOborAcc w;
      openSheet(w);
      const QStringList shown = amb::bench::RowsText(w.GetDataSet(), {QStringLiteral("korr"), QStringLiteral("debsum"), QStringLiteral("cresum")});
      RunQueryLines(&q, true, {QString::fromUtf8(kTurnoverHand)});
      const QStringList hand = amb::bench::RowsText(&q, {QStringLiteral("korr"), QStringLiteral("d"), QStringLiteral("c")});
      q.Close();
      amb::bench::CheckSameRows(QStringLiteral("turnover sheet"), shown, hand);
    }
    amb::bench::Judge(QStringLiteral("reports: turnover sheet of 401.10 by correspondents, a year"), amb::bench::kReportGoal,
                      [&] {
                        TGridOborAcc w;
                        openSheet(w);
                        ReadAll(w);
                      },
                      bare(QString::fromUtf8(kTurnoverHand)));
    const auto openStatement = [](TGridProvAcc& w) {
      w.CouNo = 0;
      w.Account = QStringLiteral("201.01");
      w.DateBeg = kBeg;
      w.DateEnd = kEnd;
      w.Reopen();
    };
    {
      // Every line with its entry, accounts, centres and sides, and the saldo rows around them.
      TGridProvAcc w;
      openStatement(w);
      const QStringList shown =
          amb::bench::RowsText(w.GetDataSet(), {QStringLiteral("keyprov"), QStringLiteral("DateReg"), QStringLiteral("numdoc"), QStringLiteral("comm"),
                                                QStringLiteral("Base"), QStringLiteral("Korr"), QStringLiteral("BaseReg"), QStringLiteral("KorrReg"),
                                                QStringLiteral("DebSum"), QStringLiteral("CreSum")});
      RunQueryLines(&q, true, {QString::fromUtf8(kStatementHand)});
      const QStringList hand = amb::bench::RowsText(&q, {QStringLiteral("KeyProv"), QStringLiteral("DateReg"), QStringLiteral("NumDoc"), QStringLiteral("Comm"),
                                                         QStringLiteral("Base"), QStringLiteral("Korr"), QStringLiteral("br"), QStringLiteral("kr"),
                                                         QStringLiteral("d"), QStringLiteral("c")});
      q.Close();
      amb::bench::CheckSameRows(QStringLiteral("statement of operations"), shown, hand);
    }
    amb::bench::Judge(QStringLiteral("reports: statement of operations of 201.01, a year, every line read"), amb::bench::kReportGoal,
                      [&] {
                        TGridProvAcc w;
                        openStatement(w);
                        ReadAll(w);
                      },
                      bare(QString::fromUtf8(kStatementHand)));
    BuhRepAcc() = kAccount;
    const QString daily = DailyHand(q);
    {
      // Every row of the sheet, its saldo rows too, column by column.
      TGridDayOb w;
      w.CouNo = 0;
      w.Reopen();
      QStringList fields{QStringLiteral("no"), QStringLiteral("DateReg")}, handFields{QStringLiteral("n"), QStringLiteral("DateReg")};
      for (const TGridDayOb::TCorr& c : w.Correspondents()) fields << c.Field;
      for (int i = 0; i < w.Correspondents().size(); ++i) handFields << QStringLiteral("c%1").arg(i);
      fields << QStringLiteral("SumDeb") << QStringLiteral("SumCre") << QStringLiteral("SumRest");
      handFields << QStringLiteral("sd") << QStringLiteral("sc") << QStringLiteral("rest");
      const QStringList shown = amb::bench::RowsText(w.GetDataSet(), fields);
      RunQueryLines(&q, true, {daily});
      const QStringList hand = amb::bench::RowsText(&q, handFields);
      q.Close();
      amb::bench::CheckSameRows(QStringLiteral("daily sheet"), shown, hand);
    }
    amb::bench::Judge(QStringLiteral("reports: daily turnover-balance sheet of 401.10, a year"), amb::bench::kReportGoal,
                      [] {
                        TGridDayOb w;
                        w.CouNo = 0;
                        w.Reopen();
                        ReadAll(w);
                      },
                      bare(daily));
  });
}
