// The contract exchange archive on the office data set: 1,000 contracts with everything they
// carry written into an archive, and that archive read back (its tables replaced in one
// transaction). Each figure stands beside the bare statements that read or write the same rows.
#include "AgrExchange.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "ProgramBench.h"
#include "Prompter.h"
#include "Verdict.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

constexpr int kContracts = 1000;
constexpr double kGoalMs = 30000;

// Every question answered Yes, every message taken.
class TYesPrompter : public TAmbPrompter {
public:
  int MessageBox(const QString&, const QString&, int) override { return IDYES; }
  bool SelectFileName(QString&, const QString&, const QString&, const QString&, const QString&, bool) override { return false; }
  bool ChooseFont(QFont&) override { return false; }
};

const char* const kTables[] = {"AgrHdr", "AgrObj", "AgrHst", "AgrObjLst", "AgrObjPrp", "AgrObjSch", "AgrPrvlg", "AgrClaim", "AgrSuit", "AgrTrust",
                               "AgrObjLstCng"};

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db) {
    amb::bench::TProgramArm arm;
    TYesPrompter prompter;
    TAmbPrompter* previous = SetPrompter(&prompter);
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    RunQueryLines(&q, true, {QStringLiteral("SELECT string_agg(AgrKey::text, ',') FROM (SELECT AgrKey FROM AgrHdr ORDER BY AgrKey LIMIT %1) k").arg(kContracts)});
    const QString keys = q.Fields(0)->AsString();
    q.Close();
    const QString in = QStringLiteral(" IN (") + keys + QLatin1Char(')');
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("agr.zip"));

    // The bare reading of the same rows.
    QElapsedTimer t;
    t.start();
    int rows = 0;
    for (const char* table : kTables) {
      RunQueryLines(&q, true,
                    {QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") +
                     (QLatin1String(table) == QLatin1String("AgrHdr") ? QStringLiteral("AgrKey") : QStringLiteral("AgrCode")) + in});
      for (q.First(); !q.Eof(); q.Next()) ++rows;
      q.Close();
    }
    const double bareExport = double(t.elapsed());
    t.restart();
    ExportAgreements(file, keys);
    const double exportMs = double(t.elapsed());
    std::printf("setl: exchange archive of %d contracts (%d contract rows): bare reading %.0f ms\n", kContracts, rows, bareExport);
    amb::bench::JudgeAbsolute(QStringLiteral("setl: exchange archive export of %1 contracts").arg(kContracts), exportMs, kGoalMs);

    // The bare writing: the same tables emptied and refilled from copies in one transaction.
    t.restart();
    QStringList bare{QStringLiteral("BEGIN;")};
    for (const char* table : kTables) {
      const QString n = QLatin1String(table);
      bare << QStringLiteral("CREATE TEMP TABLE b_%1 AS SELECT * FROM %1 WHERE %2;")
                  .arg(n, (n == QLatin1String("AgrHdr") ? QStringLiteral("AgrKey") : QStringLiteral("AgrCode")) + in)
           << QStringLiteral("DELETE FROM %1; INSERT INTO %1 SELECT * FROM b_%1;").arg(n);
    }
    bare << QStringLiteral("ROLLBACK;");
    RunQueryLines(&q, false, bare);
    q.Close();
    const double bareImport = double(t.elapsed());
    t.restart();
    ImportAgreements(file);
    const double importMs = double(t.elapsed());
    std::printf("setl: exchange archive import: bare replacement %.0f ms\n", bareImport);
    amb::bench::JudgeAbsolute(QStringLiteral("setl: exchange archive import of %1 contracts").arg(kContracts), importMs, kGoalMs);
    SetPrompter(previous);
  });
}
