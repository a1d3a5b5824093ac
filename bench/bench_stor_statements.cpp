// Balances at a date of 20,000 cards over 1,000,000 lines of 50,000 documents (transfers
// between the cards, half of them before the date): the builders' protocol (create, copy,
// roll forward, unit and name) against one bare statement that gives the same rows.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "CardBalances.h"
#include "DragMet.h"
#include "ProgramBench.h"
#include "QueryUtils.h"
#include "StockBench.h"
#include "Verdict.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <vector>
#include <cstdio>

namespace {

// Times two stock calculations, each beside hand-written SQL. The expression given to StockSql()
// and the script in kMetalsSql both yield item codes 9000001 to 9001000, so the metal weights find
// their cards. main() judges FillCardBalancesAtDate() against BareSql() first and runs kMetalsSql
// only afterwards, because that script rewrites the cards' accounts. The metal report and
// MetalsBareSql() then run in turn on the changed cards, and only the report's median is held to a
// limit.
QString FixtureSql() { return amb::bench::StockSql(1000, QStringLiteral("9000001 + mod(g,1000)")); }

// The quotes belong to the value, which is spliced into the SQL as a literal; the day must equal
// the date main() passes to the builder.
const char* kDate = "'2025-07-01'";

// Each line gives two rows, one for the card it leaves and one for the card it enters, summed per
// card before the join so that a card stays one row. A card resting at 10 packs, with 3 issued and
// 5 received, shows 12, and with EdPac 2 a restcnt of 24. COALESCE keeps a card without moves from
// getting a NULL balance.
QStringList BareSql() {
  const QString d = QString::fromLatin1(kDate);
  return amb::bench::BareIntoTable(QStringLiteral("SELECT c.KeyCard, c.DefCode, c.RspCode, c.SklCode, c.Account, c.NomCode,"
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
                         " WHERE c.RestDate<=") + d + QStringLiteral(" AND c.Plan_Id='P1';"));
}

// The metals' movement over a period: every item holds gold, every fifth silver too; a card's
// balance at the start, receipts and issues weighed by account group.
const char* kMetalsSql =
    "INSERT INTO NomDragMet (NomCode, VidMet, Weight) SELECT 9000000+g, 501, 0.5 FROM generate_series(1,1000) g;"
    "INSERT INTO NomDragMet (NomCode, VidMet, Weight) SELECT 9000000+g, 502, 2 FROM generate_series(1,1000,5) g;"
    "UPDATE storcard SET Account = CASE mod(KeyCard,3) WHEN 0 THEN '10.1.2' WHEN 1 THEN '20.5' ELSE '105.36' END;"
    "ANALYZE NomDragMet; ANALYZE storcard;";

// Issues carry a minus sign, so one column q serves all three figures. A card resting at 10, with
// later moves of -4 in March, +3 in May and -2 in June, gives b 6, i 3 and o 2; a Weight of 2
// makes them 12, 6 and 4. The dot in LIKE '20.5.%' keeps an account such as 20.51 out of group 2.
QStringList MetalsBareSql() {
  return {QStringLiteral(
      "SELECT m.VidMet, c.k, SUM(m.Weight*c.b), SUM(m.Weight*c.i), SUM(m.Weight*c.o) FROM ("
      " SELECT c.KeyCard, c.NomCode, CASE WHEN c.Account='20.5' OR c.Account LIKE '20.5.%' THEN 2"
      "  WHEN c.Account='10.1' OR c.Account LIKE '10.1.%' THEN 1 ELSE 0 END k,"
      "  c.RestCntPac+COALESCE(SUM(CASE WHEN v.DateReg<'2025-04-01' THEN v.q END),0) b,"
      "  COALESCE(SUM(CASE WHEN v.DateReg>='2025-04-01' AND v.q>0 THEN v.q END),0) i,"
      "  COALESCE(SUM(CASE WHEN v.DateReg>='2025-04-01' AND v.q<0 THEN -v.q END),0) o"
      " FROM storcard c LEFT JOIN ("
      "  SELECT l.CardSrc card, -l.CntPac q, d.DateReg FROM storlsn l JOIN stordoc d ON d.KeyDoc=l.DocCode WHERE d.DateReg<'2025-10-01'"
      "  UNION ALL SELECT l.CardDst, l.CntPac, d.DateReg FROM storlsn l JOIN stordoc d ON d.KeyDoc=l.DocCode WHERE d.DateReg<'2025-10-01'"
      " ) v ON v.card=c.KeyCard AND v.DateReg>=c.RestDate"
      " WHERE c.RestDate<'2025-10-01' AND c.Plan_Id='P1' GROUP BY c.KeyCard) c"
      " JOIN NomDragMet m ON m.NomCode=c.NomCode GROUP BY m.VidMet, c.k")};
}

}  // namespace

int main(int argc, char** argv) {
  const amb::bench::TBenchStart start{.Data = amb::bench::TBenchData::Empty, .OfficePlan = true, .Rows = FixtureSql()};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    std::printf("balances at a date of %d cards over %d lines of %d documents\n", amb::bench::kStockCards,
                amb::bench::kStockLines, amb::bench::kStockDocs);
    const TDateTime date = TDateTime::EncodeDate(2025, 7, 1);
    amb::bench::Judge(
        QStringLiteral("stor: balances at a date, 20,000 cards, 1,000,000 lines"), amb::bench::kReportGoal,
        [&] {
          TAmbQuery run;
          run.SetDatabaseName(db->DatabaseName);
          FillCardBalancesAtDate(&run, date, nullptr);
          // The drop is timed with the build and leaves the name free for another run.
          DropTableQuiet(&run, QStringLiteral("#tmpcards"));
        },
        [&] {
          amb::bench::ExecLines(db->DatabaseName, BareSql());
        });
    amb::bench::ExecLines(db->DatabaseName, {QString::fromLatin1(kMetalsSql)});
    // These codes must match the VidMet values and accounts in kMetalsSql and the account groups
    // in MetalsBareSql().
    TStorDragMetRepCfg* cfg = StorDragMetRepCfg();
    cfg->Aurum = QStringLiteral("501");
    cfg->Argentum = QStringLiteral("502");
    cfg->ZapChasty = QStringLiteral("10.1");
    cfg->Oborud = QStringLiteral("20.5");
    std::vector<double> runs, bares;
    for (int r = 0; r < 3; ++r) {
      TStorDragMoveRep rep;
      rep.B = TDateTime::EncodeDate(2025, 4, 1);
      // The last day is named here, while the bare statement stops before 2025-10-01; both mean
      // the period up to the end of September.
      rep.E = TDateTime::EncodeDate(2025, 9, 30);
      QElapsedTimer t;
      t.start();
      rep.Prepare();
      runs.push_back(t.nsecsElapsed() / 1e6);
      TAmbQuery bare;
      bare.SetDatabaseName(db->DatabaseName);
      bare.SQL().Assign(MetalsBareSql());
      // Restarted once the text is assigned, so only the statement's run is counted.
      t.restart();
      RunQuery(&bare, true);
      bares.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("  bare SQL of the same figures: %.1f ms\n", amb::bench::Median(bares));
    amb::bench::JudgeAbsolute(QStringLiteral("stor: precious-metal movement, 20,000 cards, 1,000,000 lines"), amb::bench::Median(runs), 5000);
  });
}
