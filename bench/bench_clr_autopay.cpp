// The settlement centre's automatic distribution of 1 000 statement lines of the office: the
// proposal in one query and the write of a part per line under the lines' locks, each against the
// bare SQL that reads the same lines or writes the same parts, log rows and line sums.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AutoPay.h"
#include "BenchCluster.h"
#include "Currency.h"
#include "DataSet.h"
#include "FormClrPay.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    RunQueryLines(&q, true, {QStringLiteral("SELECT code, Comm FROM BANKDORDER WHERE COALESCE(SumDeb,0)+COALESCE(SumCre,0)>0 ORDER BY code LIMIT 1000")});
    QList<int> codes, regions;
    for (q.First(); !q.Eof(); q.Next()) {
      codes << q.Fields(0)->AsInteger();
      regions << ParseCouCode(q.Fields(1)->AsString());
    }
    q.Close();
    QStringList keys;
    for (int c : codes) keys << QString::number(c);
    const QString in = keys.join(QLatin1Char(','));
    const QStringList proposal = AutoPayProposalSql(codes, regions, false);
    std::vector<TClrPayPlan> plan;
    RunQueryLines(&q, true, proposal);
    for (q.First(); !q.Eof(); q.Next())
      plan.push_back({q.FieldByName(QStringLiteral("Code"))->AsInteger(), 7, q.FieldByName(QStringLiteral("SumDoc"))->AsCurrency()});
    q.Close();
    const auto cleanup = [&q, in] { RunQueryLines(&q, false, {QStringLiteral("DELETE FROM ClrPay WHERE BnkCode IN (") + in + QStringLiteral(")")}); };
    cleanup();
    amb::bench::Judge(QStringLiteral("clr: automatic distribution proposal of 1 000 lines"), amb::bench::kListGoal,
                      [&] {
                        RunQueryLines(&q, true, proposal);
                        q.Last();
                        q.Close();
                      },
                      [&] {
                        RunQueryLines(&q, true, {QStringLiteral("SELECT d.*, (SELECT SUM(c.SumAll) FROM ClrPay c WHERE c.BnkCode=d.code) FROM BANKDORDER d"
                                                                " WHERE d.code IN (") + in + QStringLiteral(")")});
                        q.Last();
                        q.Close();
                      });
    amb::bench::Judge(QStringLiteral("clr: automatic distribution written, 1 000 parts with their log rows"), amb::bench::kReportGoal,
                      [&] {
                        const QString refusal = ClrPayWriteDistribution(plan);
                        if (!refusal.isEmpty()) std::fprintf(stderr, "%s\n", refusal.toUtf8().constData());
                      },
                      [&] {
                        // The same parts, log rows and line sums, written without the lines' locks and checks.
                        RunQueryLines(&q, false,
                                      {QStringLiteral("WITH ins AS (INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, UserName, ChgDate, Del, KorName, KorINN,"
                                                      " KorKPP, KorAccount, DocNum, DocDate, DocSum, DocComm, HdrAccount, HdrDate)"
                                                      " SELECT b.code, 7, COALESCE(b.SumDeb,0)+COALESCE(b.SumCre,0), 'bench', localtimestamp(3), 0, b.C_NAME,"
                                                      " b.C_INN, b.C_KPP, b.C_Account, b.NumDoc, b.DateReg, CASE WHEN b.IsDeb=1 THEN b.SumDeb ELSE b.SumCre END,"
                                                      " b.Comm, a.Account, h.DateReg FROM BANKDORDER b LEFT JOIN BANKHORDER h ON h.Code=b.hcode"
                                                      " LEFT JOIN BANKACC a ON a.Id=h.AccCode WHERE b.code IN (") + in + QStringLiteral(") RETURNING ID)"
                                                      " INSERT INTO AmbTablesLog(TblID,CodeGUID,CodeINT,Kind,RegDate,UserName)"
                                                      " SELECT 'ClrPay', ID, 0, 1, localtimestamp(3), 'bench' FROM ins;"
                                                      " UPDATE BANKDORDER SET LastOper=1, SumClr=COALESCE(SumDeb,0)+COALESCE(SumCre,0) WHERE code IN (") + in + QStringLiteral(");")});
                      },
                      5, cleanup);
    rc = amb::bench::VerdictExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
