// Balances at a date of 20,000 cards over 1,000,000 lines of 50,000 documents (transfers
// between the cards, half of them before the date): the builders' protocol (create, copy,
// roll forward, unit and name) against one bare statement that gives the same rows.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BuhSection.h"
#include "CardBalances.h"
#include "QueryUtils.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

constexpr int kCards = 20000;
constexpr int kLines = 1000000;
constexpr int kDocs = 50000;

QString FixtureSql() {
  return QStringLiteral(
             "INSERT INTO reference (code, type, shifr, name) VALUES (9001, 'EDIZM', 'шт', 'штука') ON CONFLICT DO NOTHING;"
             "INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, CodeIzm)"
             " SELECT 9000000+g, 'Н'||g, 'Материал '||g, 0, '\\', ' ', CASE WHEN mod(g,2)=0 THEN 9001 END FROM generate_series(1,1000) g;"
             "INSERT INTO storcard (KeyCard, DefCode, NomCode, EdPac, Cost, Plan_Id, RestDate, RestCntPac, RestCnt, RestSum, Account)"
             " SELECT g, 1 + mod(g,5), 9000001 + mod(g,1000), 1 + mod(g,3), 10, 'P1', '2025-01-01', 1000, 1000*(1 + mod(g,3)), 10000, '105.36'"
             " FROM generate_series(1,%1) g;"
             "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, Plan_Id)"
             " SELECT g, 1, g::text, '2025-01-01'::timestamp + mod(g,365) * interval '1 day', 'P1' FROM generate_series(1,%3) g;"
             "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CPacSrc, CntSrc, SumSrc, CntPac, Cnt, SumDst)"
             " SELECT 1 + mod(g,%3), 1 + mod(g*7,%1), 1 + mod(g*13,%1), 1 + mod(g,4), 1 + mod(g,4), 10.0001*(1 + mod(g,4)),"
             " (1 + mod(g,4))*0.5, 1 + mod(g,4), 10.0001*(1 + mod(g,4))"
             " FROM generate_series(1,%2) g;"
             "ANALYZE storcard; ANALYZE stordoc; ANALYZE storlsn; ANALYZE Nomenclature;")
      .arg(kCards)
      .arg(kLines)
      .arg(kDocs);
}

const char* kDate = "'2025-07-01'";

QStringList BareSql() {
  const QString d = QString::fromLatin1(kDate);
  return {QStringLiteral("CREATE TEMP TABLE tmp_bare AS SELECT c.KeyCard, c.DefCode, c.RspCode, c.SklCode, c.Account, c.NomCode,"
                         " LEFT(n.name||COALESCE(' ('||e.shifr||')',''),80) nname, c.InvNum, c.PacCode, c.EdPac, c.Cost, c.RestDate,"
                         " c.RestCntPac-COALESCE(m.sp,0)+COALESCE(m.dp,0) restcntpac,"
                         " (c.RestCntPac-COALESCE(m.sp,0)+COALESCE(m.dp,0))*c.EdPac restcnt,"
                         " c.RestSum-ROUND(COALESCE(m.ss,0),2)+ROUND(COALESCE(m.ds,0),2) sumcard"
                         " FROM storcard c LEFT JOIN nomenclature n ON n.keynom=c.NomCode LEFT JOIN reference e ON e.code=n.codeizm"
                         " LEFT JOIN (SELECT k, SUM(sp) sp, SUM(ss) ss, SUM(dp) dp, SUM(ds) ds FROM ("
                         " SELECT l.CardSrc k, l.CPacSrc sp, l.SumSrc ss, 0 dp, 0 ds FROM storlsn l JOIN stordoc o ON o.KeyDoc=l.DocCode"
                         "  WHERE o.DateReg<") + d + QStringLiteral(
                         " UNION ALL SELECT l.CardDst, 0, 0, l.CntPac, l.SumDst FROM storlsn l JOIN stordoc o ON o.KeyDoc=l.DocCode"
                         "  WHERE o.DateReg<") + d + QStringLiteral(") s GROUP BY k) m ON m.k=c.KeyCard"
                         " WHERE c.RestDate<=") + d + QStringLiteral(" AND c.Plan_Id='P1';"),
          QStringLiteral("DROP TABLE tmp_bare")};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    SetCurrentPlanId(QStringLiteral("P1"));
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    RunQueryLines(&q, false, {FixtureSql()});
    std::printf("balances at a date of %d cards over %d lines of %d documents\n", kCards, kLines, kDocs);
    const TDateTime date = TDateTime::EncodeDate(2025, 7, 1);
    amb::bench::Judge(
        QStringLiteral("stor: balances at a date, 20,000 cards, 1,000,000 lines"), amb::bench::kReportGoal,
        [&] {
          TAmbQuery run;
          run.SetDatabaseName(db->DatabaseName);
          FillCardBalancesAtDate(&run, date, nullptr);
          DropTableQuiet(&run, QStringLiteral("#tmpcards"));
        },
        [&] {
          TAmbQuery bare;
          bare.SetDatabaseName(db->DatabaseName);
          RunQueryLines(&bare, false, BareSql());
        });
    rc = amb::bench::VerdictExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
