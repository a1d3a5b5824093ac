// The saldo-turnover statement by budget classification code on the office data set, each of
// a month's cash orders with a line of one of 300 codes: the window's whole refresh (opening,
// the lines by day and code spread into three columns a code, the total and closing lines, the
// first screen) against the bare statement that gives the same sums by day and code.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BuhSection.h"
#include "FltNumeric.h"
#include "GridKasSOCBC.h"
#include "KasFlt.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

constexpr int kScreenRows = 40;
constexpr int kCodes = 300;

void ReadScreen(TDataSet* Ds) {
  for (int i = 0; i < kScreenRows && !Ds->Eof(); ++i) Ds->Next();
}

void Bare(TAmbDatabase* Db, const QString& From, const QString& To) {
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  // The opening of each code: its receipts less its expenses before the period.
  q.SQL().SetText(QStringLiteral("SELECT COALESCE(CBC.CBC,'')||COALESCE(CBC.COSGU,''),SUM(CASE COALESCE(KO.FlgDir,0) WHEN 0 THEN CBC.SumAll"
                                 " ELSE -CBC.SumAll END) FROM KASSORDER KO,KassCBC CBC WHERE KO.DateDoc<'") +
                  From + QStringLiteral("' AND KO.Code=CBC.KOCode GROUP BY 1"));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
  }
  q.Close();
  q.SQL().SetText(QStringLiteral("SELECT COALESCE(KO.FlgDir,0),KO.DateDoc,COALESCE(CBC.CBC,'')||COALESCE(CBC.COSGU,''),SUM(CBC.SumAll)"
                                 " FROM KASSORDER KO,KassCBC CBC WHERE KO.DateDoc>='") +
                  From + QStringLiteral("' AND KO.DateDoc<='") + To + QStringLiteral("' AND KO.Code=CBC.KOCode GROUP BY 1,2,3 ORDER BY 2,3"));
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
  }
  q.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    SetCurrentPlanId(QStringLiteral("P1"));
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
      std::printf("%s: %d lines, %d codes\n", qPrintable(what), w.GetRecordCount(), int(w.Codes.size()));
      amb::bench::Judge(
          what, amb::bench::kReportGoal,
          [&] {
            w.Reopen();
            ReadScreen(w.GetDataSet());
          },
          [&] { Bare(db, from.toString(Qt::ISODate), to.toString(Qt::ISODate)); }, 5, settle);
    }
    rc = amb::bench::VerdictExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
