// The card turnover statement of 20,000 cards over 1,000,000 lines of 50,000 documents for a
// period of one quarter: the window's whole run (the cards' moves, the statement's table, the
// grouping script, every row read) against one bare statement that gives each card's row of the
// statement's table (its item and unit, price, and the eight figures).
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "ProgramBench.h"
#include "StorDef.h"
#include "BenchCluster.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FormVedCardOb.h"
#include "QueryUtils.h"
#include "StockBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// Each item on one card; the five card files and the workplace that reads them.
QString FixtureSql() {
  return amb::bench::StockSql(amb::bench::kStockCards, QStringLiteral("9000000 + g")) +
         QStringLiteral("INSERT INTO storcarddef (KeyCard, Name, Cost, RspCode, SklCode, Account) SELECT g, 'Картотека '||g, 1, 0, 0, 1"
                        " FROM generate_series(1,5) g;"
                        "INSERT INTO storplace (Place, Type, CodeDef) SELECT 'W1', 1, g FROM generate_series(1,5) g;");
}

// The statement's columns per card: the item with its unit, the unit's price, the opening,
// receipts, issues and closing in quantity and sum. Each side of a line meets its card once and
// goes with one quantity and one sum into one of three piles (0 before the quarter, signed;
// 1 received, 2 issued in it), summed per card before the card's row takes them.
QStringList BareSql() {
  const QString side = QStringLiteral(" FROM storlsn l JOIN stordoc o ON o.KeyDoc=l.DocCode JOIN storcard c ON c.KeyCard=l.%1"
                                      " WHERE o.DateReg>=c.RestDate AND o.DateReg<'2025-10-01'");
  const QString in = QStringLiteral("o.DateReg>='2025-07-01'");
  const QString mv = QStringLiteral("SELECT c.KeyCard k, CASE WHEN ") + in + QStringLiteral(" THEN 2 ELSE 0 END p, CASE WHEN ") + in +
                     QStringLiteral(" THEN 1 ELSE -1 END*l.CntSrc q, CASE WHEN ") + in + QStringLiteral(" THEN 1 ELSE -1 END*l.SumSrc s") +
                     side.arg(QStringLiteral("CardSrc")) + QStringLiteral(" UNION ALL SELECT c.KeyCard, CASE WHEN ") + in +
                     QStringLiteral(" THEN 1 ELSE 0 END, l.Cnt, l.SumDst") + side.arg(QStringLiteral("CardDst"));
  return amb::bench::BareIntoTable(QStringLiteral("SELECT c.KeyCard, n.name||COALESCE(' ('||u.shifr||')','') nname, c.EdPac, c.Cost/NULLIF(c.EdPac,0) cost,"
                         " c.RestCnt+COALESCE(m.r,0) restcnt, COALESCE(m.i,0) incnt, COALESCE(m.o,0) outcnt,"
                         " c.RestCnt+COALESCE(m.r,0)+COALESCE(m.i,0)-COALESCE(m.o,0) allcnt,"
                         " c.RestSum+COALESCE(m.rs,0) restsum, COALESCE(m.isum,0) insum, COALESCE(m.osum,0) outsum,"
                         " c.RestSum+COALESCE(m.rs,0)+COALESCE(m.isum,0)-COALESCE(m.osum,0) allsum"
                         " FROM storcard c LEFT JOIN nomenclature n ON n.keynom=c.NomCode LEFT JOIN reference u ON u.code=n.codeizm LEFT JOIN (SELECT k,"
                         " SUM(q) FILTER (WHERE p=0) r, SUM(s) FILTER (WHERE p=0) rs, SUM(q) FILTER (WHERE p=1) i, SUM(s) FILTER (WHERE p=1) isum,"
                         " SUM(q) FILTER (WHERE p=2) o, SUM(s) FILTER (WHERE p=2) osum FROM (") +
              mv + QStringLiteral(") mv GROUP BY k) m ON m.k=c.KeyCard WHERE c.RestDate<'2025-10-01' AND c.Plan_Id='P1';"));
}

}  // namespace

int main(int argc, char** argv) {
  const amb::bench::TBenchStart start{.Data = amb::bench::TBenchData::Empty, .OfficePlan = true, .Rows = FixtureSql()};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    // The statement reads the card files of the workplace.
    OpenSettingsStore();
    TCustomArm arm;
    arm.SetAsCurrent();
    auto* section = static_cast<TStorSection*>(arm.AddSection(ArmSectionClass<TStorSection>(), kStorSectionName));
    section->SetDatabase(db);
    section->Open();
    section->SetPlace(QStringLiteral("W1"));
    section->CardDefs().SetActive(true);
    std::printf("card turnover statement of %d cards over %d lines of %d documents, one quarter\n", amb::bench::kStockCards,
                amb::bench::kStockLines, amb::bench::kStockDocs);
    int rows = 0;
    const amb::bench::TVerdict v = amb::bench::Judge(
        QStringLiteral("stor: card turnover statement, 20,000 cards, 1,000,000 lines"), amb::bench::kReportGoal,
        [&] {
          TFormVedCardOb form;
          form.BegDate->SetDate(TDateTime::EncodeDate(2025, 7, 1));
          form.EndDate->SetDate(TDateTime::EncodeDate(2025, 9, 30));
          form.PrepareQuery();
          form.Query->Last();
          rows = form.Query->RecordCount();
          CloseDataSet(form.Query.get());
          DropTableQuiet(form.Query.get(), QStringLiteral("#TmpOborCards"));
        },
        [&] {
          amb::bench::ExecLines(db->DatabaseName, BareSql());
        });
    std::printf("result rows: %d\n", rows);
    // The issue's own target: the whole statement within 5 s.
    amb::bench::JudgeAbsolute(QStringLiteral("stor: card turnover statement within 5 s"), v.Ms, 5000);
  });
}
