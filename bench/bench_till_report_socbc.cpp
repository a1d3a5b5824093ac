// The saldo-turnover statement by budget classification code on the office data set, each of
// a month's cash orders with a line of one of 300 codes: the window's whole refresh (opening,
// the lines by day and code spread into three columns a code, the total and closing lines, the
// first screen) against the bare statement that gives the same lines and columns.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "GridKasSOCBC.h"
#include "KasFlt.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <utility>

namespace {

constexpr int kCodes = 300;

// The statement's lines in one statement: the opening of each code (its receipts less its
// expenses before the period, as a receipt or an expense) and the period's sums by day, code
// and direction, spread by the code's place in code order into the same three columns a code,
// the total and closing lines included; the orders the window reads ("Фондовые" off).
QString BareSql(const QString& From, const QString& To) {
  const QString code = QStringLiteral("COALESCE(CBC.CBC,'')||COALESCE(CBC.COSGU,'')");
  const QString fond = QStringLiteral("(KO.FondStat IS NULL OR KO.FondStat=0)");
  const QString signedSum = QStringLiteral("SUM(CASE COALESCE(KO.FlgDir,0) WHEN 0 THEN CBC.SumAll ELSE -CBC.SumAll END)");
  QStringList cols;
  for (int n = 0; n < kCodes; ++n) cols << QStringLiteral("i[%1] I_%2,ou[%1] O_%2,sa[%1] S_%2").arg(n + 1).arg(n);
  return QStringLiteral("SELECT NN,DateDoc,") + cols.join(QLatin1Char(',')) + QStringLiteral(",InAllSum,OuAllSum,AllSum FROM (WITH ") +
         QStringLiteral("c AS (SELECT 0 NN,NULL::timestamp DateDoc,CBC,CASE WHEN s>=0 THEN 0 ELSE 1 END o,abs(s) s FROM (SELECT ") + code +
         QStringLiteral(" CBC,") + signedSum + QStringLiteral(" s FROM KASSORDER KO JOIN KassCBC CBC ON CBC.KOCode=KO.Code WHERE KO.DateDoc<'") + From +
         QStringLiteral("' AND ") + fond + QStringLiteral(" GROUP BY 1 HAVING ") + signedSum + QStringLiteral("<>0) z") +
         QStringLiteral(" UNION ALL SELECT 1,KO.DateDoc,") + code +
         QStringLiteral(",CASE WHEN COALESCE(KO.FlgDir,0)=0 THEN 0 ELSE 1 END,SUM(CBC.SumAll) FROM KASSORDER KO JOIN KassCBC CBC ON CBC.KOCode=KO.Code") +
         QStringLiteral(" WHERE KO.DateDoc>='") + From + QStringLiteral("' AND KO.DateDoc<='") + To + QStringLiteral("' AND ") + fond +
         QStringLiteral(" GROUP BY 2,3,4 HAVING SUM(CBC.SumAll)<>0),") +
         QStringLiteral("k AS (SELECT CBC,(dense_rank() OVER (ORDER BY CBC))::int n FROM (SELECT DISTINCT CBC FROM c) d),") +
         QStringLiteral("l AS (SELECT NN,DateDoc,(row_number() OVER ())::int+3 id,true src FROM c GROUP BY 1,2") +
         QStringLiteral(" UNION ALL SELECT 2,NULL,2,EXISTS(SELECT 1 FROM c WHERE NN=1) UNION ALL SELECT 3,NULL,3,EXISTS(SELECT 1 FROM c)),") +
         QStringLiteral("e AS (SELECT COALESCE(l.id,u.NN) id,k.n,SUM(u.s) FILTER (WHERE u.o=0) i,SUM(u.s) FILTER (WHERE u.o=1) ou FROM (") +
         QStringLiteral("SELECT NN,DateDoc,CBC,o,s FROM c UNION ALL SELECT 2,NULL,CBC,o,SUM(s) FROM c WHERE NN=1 GROUP BY CBC,o") +
         QStringLiteral(" UNION ALL SELECT 3,NULL,CBC,o,SUM(s) FROM c GROUP BY CBC,o) u JOIN k ON k.CBC=u.CBC") +
         QStringLiteral(" LEFT JOIN l ON u.NN<2 AND l.id>3 AND l.NN=u.NN AND COALESCE(l.DateDoc,'-infinity')=COALESCE(u.DateDoc,'-infinity') GROUP BY 1,2)") +
         QStringLiteral(" SELECT l.NN,l.DateDoc,SUM(e.i) InAllSum,SUM(e.ou) OuAllSum,CASE WHEN l.src THEN COALESCE(SUM(e.i),0)-COALESCE(SUM(e.ou),0) END AllSum,") +
         QStringLiteral("array_agg(e.i ORDER BY k.n) i,array_agg(e.ou ORDER BY k.n) ou,") +
         QStringLiteral("array_agg(CASE WHEN l.src THEN COALESCE(e.i,0)-COALESCE(e.ou,0) END ORDER BY k.n) sa") +
         QStringLiteral(" FROM l CROSS JOIN k LEFT JOIN e ON e.id=l.id AND e.n=k.n GROUP BY l.id,l.NN,l.DateDoc,l.src) y ORDER BY NN,DateDoc NULLS FIRST");
}

// A line's cells by place, as the benchmarks compare them: the window's lines and the bare
// statement's alike.
QStringList ScreenRows(TDataSet* Ds) {
  QStringList rows;
  int n = 0;
  for (Ds->First(); !Ds->Eof() && n < amb::bench::kScreenRows; Ds->Next(), ++n) {
    QStringList r;
    for (int i = 0; i < Ds->FieldCount(); ++i) r << amb::bench::CellText(Ds->Fields(i));
    rows << r.join(QLatin1Char('|'));
  }
  return rows;
}

// The bare statement's lines read as the window reads its first screen; their count and width.
std::pair<int, int> Bare(TAmbDatabase* Db, const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().SetText(Sql);
  q.Open();
  int rows = 0;
  for (q.First(); !q.Eof() && rows < amb::bench::kScreenRows; q.Next()) ++rows;
  const int width = q.FieldCount();
  q.Close();
  return {rows, width};
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {.OfficePlan = true}, [&](TAmbDatabase* db) {
    ResetKasFlt();
    {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().SetText(QStringLiteral("INSERT INTO KassCBC (KOCode,CBC,COSGU,SumAll) SELECT Code,'CBC'||lpad((Code % %1)::text,4,'0'),'',SumDoc FROM KASSORDER;"
                                     "ANALYZE KassCBC")
                          .arg(kCodes));
      q.ExecSQL();
    }
    const auto settle = [&] { db->FinishPending(); };
    const QDate from(2025, 6, 1), to(2025, 6, 30);
    for (const int limit : {TGridKasSOCBC::ServerCodeLimit, 0}) {
      TGridKasSOCBC::ServerCodeLimit = limit;
      const QString what = limit == 0 ? QStringLiteral("till: saldo-turnover statement by 300 codes, a month, spread on the client")
                                      : QStringLiteral("till: saldo-turnover statement by 300 codes, a month, spread on the server");
      TGridKasSOCBC w;
      static_cast<TFltNumeric*>(w.FltBeg)->SetValue(TDateTime::FromDate(from).Value());
      static_cast<TFltNumeric*>(w.FltEnd)->SetValue(TDateTime::FromDate(to).Value());
      w.ShowPlain();
      w.Reopen();
      const QString bare = BareSql(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
      const auto [bareRows, bareWidth] = Bare(db, bare);
      {
        TAmbQuery q;
        q.SetDatabaseName(db->DatabaseName);
        q.SQL().SetText(bare);
        q.Open();
        amb::bench::CheckSameRows(what, ScreenRows(w.GetDataSet()), ScreenRows(&q));
        w.GetDataSet()->First();
      }
      std::printf("%s: %d lines of %d columns, %d codes; bare %d lines of %d columns\n", qPrintable(what), w.GetRecordCount(),
                  w.GetDataSet()->FieldCount(), int(w.Codes.size()), bareRows, bareWidth);
      amb::bench::Judge(
          what, amb::bench::kReportGoal,
          [&] {
            amb::bench::ReopenScreen(w);
          },
          [&] { Bare(db, bare); }, 5, settle);
    }
  });
}
