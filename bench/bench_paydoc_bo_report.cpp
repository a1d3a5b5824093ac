// The list "Отчет по бюджетным обязательствам" over 10,000 obligations (a fifth of them
// corrections in chains of up to four) and 100,000 payment orders, a twentieth of them with
// notices: the report's statements as it runs them (working tables, chain walk, notices, lines,
// the display table) and its list read whole, beside one hand-written statement that gives the
// same rows, read the same way.
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "DBFlt.h"
#include "PgConnection.h"
#include "RepBO.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <cstdio>
#include <vector>
#include <stdexcept>

namespace {

const char* const kData[] = {
    "INSERT INTO Firm (code, shifr, name, del) SELECT i, 'F' || i, 'Поставщик ' || i, 0 FROM generate_series(1, 200) i",
    // 8,000 obligations, then 2,000 corrections: each correction i corrects obligation i - 8000
    // or the correction before it, so chains are one to four long.
    "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Del, IsBO, IsLong, BOCode, CodeCor, RegCode, NumBO, DateBO, EndDate)"
    " SELECT i, 'Д-' || i, timestamp '2025-01-01' + (i % 300) * interval '1 day', 0, 1, 0, 0, i % 200 + 1, 20, 'БО-' || i,"
    "  timestamp '2025-01-01' + (i % 300) * interval '1 day', timestamp '2025-06-01' + (i % 400) * interval '1 day' FROM generate_series(1, 8000) i",
    "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Del, IsBO, IsLong, BOCode, CodeCor, RegCode, NumBO, DateBO, EndDate)"
    " SELECT 8000 + j, 'Д-' || j || '/' || k, timestamp '2025-01-01' + (j % 300 + 10 * k) * interval '1 day', 0, 1, 1,"
    "  CASE WHEN k = 1 THEN j ELSE 8000 + j - 500 END, j % 200 + 1, 20, 'БО-' || j || '/' || k,"
    "  timestamp '2025-01-01' + (j % 300 + 10 * k) * interval '1 day', timestamp '2025-06-01' + (j % 400) * interval '1 day'"
    " FROM generate_series(1, 2000) j, LATERAL (SELECT (j - 1) / 500 + 1 AS k) x",
    "INSERT INTO AmbContractLst (HdrCode, Number, Cbc, Cosgu, Year0)"
    " SELECT KeyCnt, n, '0750702000000000' || n, '221', 10000 * n FROM AmbContract, generate_series(1, 3) n",
    // Ten orders an obligation: nine exported (one of them removed), one not; codes match the
    // obligation's lines or not.
    "INSERT INTO plp (keyplp, NumDoc, DateReg, CntCode, CodeRec, BCCFix, Cosgu, SumDoc, DateSend, FlgRemoved)"
    " SELECT 10 * (c.KeyCnt - 1) + n, 10 * (c.KeyCnt - 1) + n, timestamp '2025-03-01' + (n * 7) * interval '1 day', c.KeyCnt, c.CodeCor,"
    "  '0750702000000000' || (n % 4 + 1), '221', 100 * n,"
    "  CASE WHEN n = 10 THEN NULL ELSE timestamp '2025-03-02' + (n * 7) * interval '1 day' END, CASE WHEN n = 9 THEN 1 ELSE 0 END"
    " FROM AmbContract c, generate_series(1, 10) n",
    "INSERT INTO BankUvedoml (NumReg, DateReg, CBC, SumDoc, PlpCode, RegCode)"
    " SELECT k, p.DateReg + (k * interval '1 day'), '0750702000000000' || (k + 1) || '221', p.SumDoc, p.keyplp, 20"
    " FROM plp p, generate_series(1, 2) k WHERE p.keyplp % 20 = 3",
    "INSERT INTO BankUvedomlLst (HdrCode, CBC, SumDoc) SELECT Id, '07507020000000001221', SumDoc / 2 FROM BankUvedoml WHERE Id % 10 = 0",
    "ANALYZE",
};

// The same rows in one statement: the chain walked by a recursive query, the latest notice by
// LATERAL (its lines, where it has any, in place of the order), lines and payments matched by
// code, the single payment of a line folded into it.
const char* const kBare =
    "WITH RECURSIVE bo AS (SELECT BO.KeyCnt, BO.BOCode, BO.DateCnt FROM AmbContract BO WHERE COALESCE(BO.Del,0)=0 AND COALESCE(BO.IsBO,0)<>0"
    "  AND EXISTS (SELECT 1 FROM AmbContractLst L WHERE L.HdrCode=BO.KeyCnt)),"
    " nxt AS (SELECT DISTINCT ON (b.BOCode) b.BOCode k, b.KeyCnt n FROM bo b JOIN bo t ON t.KeyCnt=b.BOCode"
    "  ORDER BY b.BOCode, b.DateCnt DESC NULLS LAST, b.KeyCnt DESC),"
    " walk(s, c, d) AS (SELECT k, n, 1 FROM nxt UNION ALL SELECT w.s, x.n, w.d + 1 FROM walk w JOIN nxt x ON x.k=w.c) CYCLE c SET cy USING pth,"
    " cur AS (SELECT b.KeyCnt, COALESCE(l.c, b.KeyCnt) cv FROM bo b"
    "  LEFT JOIN (SELECT DISTINCT ON (s) s, c FROM walk WHERE NOT cy ORDER BY s, d DESC) l ON l.s=b.KeyCnt),"
    " pay AS (SELECT cur.cv KeyCnt, p.KeyPlp, p.DateReg, p.NumDoc, COALESCE(u.CBC, COALESCE(p.BCCFix,'')||COALESCE(p.Cosgu,'')) code,"
    "  CASE WHEN u.Id IS NULL THEN p.SumDoc ELSE u.SumDoc END s, u.Id uid FROM cur JOIN plp p ON p.CntCode=cur.KeyCnt AND p.DateSend IS NOT NULL"
    "  AND COALESCE(p.FlgRemoved,0)=0 LEFT JOIN LATERAL (SELECT x.Id, x.CBC, x.SumDoc FROM BankUvedoml x WHERE x.PlpCode=p.KeyPlp"
    "  ORDER BY x.DateReg DESC NULLS LAST, x.Id DESC LIMIT 1) u ON true),"
    " allpay AS (SELECT KeyCnt, KeyPlp, DateReg, NumDoc, code, s FROM pay WHERE NOT EXISTS (SELECT 1 FROM BankUvedomlLst l WHERE l.HdrCode=pay.uid)"
    "  UNION ALL SELECT pay.KeyCnt, pay.KeyPlp, pay.DateReg, pay.NumDoc, COALESCE(l.CBC,''), l.SumDoc FROM pay JOIN BankUvedomlLst l ON l.HdrCode=pay.uid),"
    " lines AS (SELECT L.HdrCode KeyCnt, COALESCE(L.Cbc,'')||COALESCE(L.Cosgu,'') code, SUM(L.Year0) r FROM AmbContractLst L"
    "  WHERE L.HdrCode IN (SELECT cv FROM cur) GROUP BY 1, 2),"
    " m AS (SELECT l.KeyCnt, l.code, l.r, count(p.KeyPlp) n, sum(p.s) s, min(p.KeyPlp) kp, min(p.NumDoc) nd FROM lines l LEFT JOIN allpay p"
    "  ON p.KeyCnt=l.KeyCnt AND p.code=l.code GROUP BY 1, 2, 3),"
    " r AS (SELECT 1 IsBO, m.KeyCnt, m.code CbcBO, m.r SumRub, CASE WHEN m.n=1 THEN m.kp END KeyPlp, CASE WHEN m.n=1 THEN m.nd END NumDoc,"
    "  CASE WHEN m.n>0 THEN m.s END SumDoc FROM m"
    "  UNION ALL SELECT 0, p.KeyCnt, NULL, NULL, p.KeyPlp, p.NumDoc, p.s FROM allpay p"
    "  LEFT JOIN m ON m.KeyCnt=p.KeyCnt AND m.code=p.code WHERE m.n IS DISTINCT FROM 1)"
    " SELECT r.IsBO, r.KeyCnt, r.CbcBO, r.SumRub, r.SumDoc, r.KeyPlp, r.NumDoc, BO.NumCnt, BO.DateCnt, BO.EndDate, F.Name,"
    "  row_number() OVER (PARTITION BY r.KeyCnt ORDER BY r.IsBO DESC, BO.NumBOOFK NULLS FIRST, r.NumDoc NULLS FIRST, r.CbcBO NULLS FIRST,"
    "  r.KeyPlp NULLS FIRST) = 1 FirstRow"
    " FROM r JOIN AmbContract BO ON BO.KeyCnt=r.KeyCnt LEFT JOIN Firm F ON F.Code=BO.CodeCor"
    " ORDER BY BO.DateCnt NULLS FIRST, BO.NumCnt NULLS FIRST, BO.KeyCnt, r.IsBO DESC, BO.NumBOOFK NULLS FIRST, r.NumDoc NULLS FIRST,"
    "  r.CbcBO NULLS FIRST, r.KeyPlp NULLS FIRST";

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    amb::pg::PgConnection c(cluster.ConnInfo());
    for (const char* s : kData) c.Exec(QString::fromUtf8(s));
    amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    TDBFlt flt;
    TBOReportFilter filter;
    filter.Create(&flt, true);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    const QString list = QStringLiteral(
        "SELECT Tmp.Id,Tmp.MinId,Tmp.IsBO,Tmp.KeyPlp,Tmp.BCCFix,Tmp.CbcBO,Tmp.NumCnt,Tmp.DateCnt,Tmp.EndDate,Tmp.BOFrmName,Tmp.NumBO,"
        "Tmp.DateBO,Tmp.NumBOOFK,Tmp.DateBOOFK,Tmp.SumRub,CASE WHEN COALESCE(Tmp.IsBO,0)<>0 THEN COALESCE(Tmp.SumRub,0)-COALESCE(Tmp.SumDoc,0)"
        " ELSE 0 END SumDist,Tmp.SumDoc,Tmp.DateReg,Tmp.NumDoc FROM (") + BOGridFirstRowsSql() + QStringLiteral(") Tmp ORDER BY Tmp.Id");
    const auto run = [&] {
      BuildBOTables(&q, filter, false);
      q.Close();
      q.SQL().SetText(list);
      q.Open();
      q.Last();
    };
    // The same rows, or the comparison means nothing.
    run();
    TAmbQuery check;
    check.SetDatabaseName(CurrentDatabaseName());
    check.SQL().SetText(QStringLiteral("SELECT count(*)||' '||COALESCE(SUM(SumDoc),0)||' '||COALESCE(SUM(SumRub),0)||' '||sum(IsBO) FROM tmp_Last"));
    check.Open();
    const QString mine = check.Fields(0)->AsString();
    check.Close();
    DropBOTables(CurrentDatabaseName());
    const QString bare = c.Scalar(QStringLiteral("SELECT count(*)||' '||COALESCE(SUM(SumDoc),0)||' '||COALESCE(SUM(SumRub),0)||' '||sum(IsBO) FROM (") +
                                  QString::fromUtf8(kBare) + QStringLiteral(") x"));
    if (mine != bare) throw std::runtime_error(("the bare statement does not return the report's rows: " + mine + " against " + bare).toStdString());
    std::printf("obligations against payment orders: 10000 obligations, 100000 orders; rows, sum paid, sum of lines, line rows: %s\n",
                qPrintable(mine));
    amb::bench::Judge(QStringLiteral("paydoc: obligations against payment orders (list)"), amb::bench::kReportGoal,
                      [&] {
                        run();
                        q.Close();
                        DropBOTables(CurrentDatabaseName());
                      },
                      [&] {
                        // Read the way the list reads its rows, so that only the statements differ.
                        TAmbQuery b;
                        b.SetDatabaseName(CurrentDatabaseName());
                        b.SQL().SetText(QString::fromUtf8(kBare));
                        b.Open();
                        b.Last();
                        b.Close();
                      });
    std::vector<double> build, read;
    for (int r = 0; r < 3; ++r) {
      build.push_back(amb::bench::Ms([&] { BuildBOTables(&q, filter, false); }));
      read.push_back(amb::bench::Ms([&] {
        q.Close();
        q.SQL().SetText(list);
        q.Open();
        q.Last();
      }));
      q.Close();
      DropBOTables(CurrentDatabaseName());
    }
    std::printf("  of which the working tables %.1f ms, the list read whole %.1f ms\n", amb::bench::Median(build), amb::bench::Median(read));
  });
}
