// eng's export to the main office on the office data set (50,000 objects and flats) with
// 200,000 alarm triggers: the LZHUF coder's throughput on a body of such rows, and a first
// export (every row changed) beside the bare queries of the objects and triggers it sends.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "CouToMainExport.h"
#include "LhcPack.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

class TBenchExport : public TCouToMainExportChg {
public:
  QString Folder;
  QElapsedTimer Clock;
  double PackFrom = 0;  // ms into the run when the body went to the coder
  QString GetTempPath() override { return Folder; }
  void Log(const QString& Text) override {
    if (Text == QString::fromUtf8("Пакуем")) PackFrom = Clock.nsecsElapsed() / 1e6;
  }
  void ShowError(const QString& Text) override { std::fprintf(stderr, "%s\n", qPrintable(Text)); }
};

// Rows as the body holds them: quoted names, keys and dates.
QByteArray BodyLike(int Bytes) {
  QByteArray b;
  for (int i = 0; b.size() < Bytes; ++i)
    b += QStringLiteral("0x%1,%2,0,1,0,1,'ул. Ленина, д. %3','%4',15,'03/01/2025',NULL,16,1.5\n")
             .arg(4096 + i, 16, 16, QLatin1Char('0'))
             .arg(i)
             .arg(i % 300)
             .arg(i % 97)
             .toUtf8();
  return b.left(Bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    // The coder alone: 8 MB of body-like text.
    const QByteArray source = BodyLike(8 << 20);
    std::vector<double> runs;
    qint64 packed = 0;
    for (int i = 0; i < 3; ++i) {
      QByteArray src = source, dst;
      QBuffer in(&src), out(&dst);
      in.open(QIODevice::ReadOnly);
      out.open(QIODevice::WriteOnly);
      runs.push_back(amb::bench::Ms([&] { PackToLhc(in, out, true); }));
      packed = dst.size();
    }
    const double ms = amb::bench::Median(runs);
    std::printf("LZHUF: %d bytes to %lld bytes in %.0f ms, %.1f MB/s\n", int(source.size()), packed, ms,
                source.size() / 1048576.0 / (ms / 1000.0));
    // The body of a first export of the office data is some 30 MB: a minute at most.
    amb::bench::JudgeAbsolute(QStringLiteral("eng: LZHUF coder, 8 MB of body text"), ms, 16000);

    amb::bench::TBenchCluster cluster;
    amb::pg::PgConnection c(cluster.ConnInfo());
    c.Exec(QStringLiteral(
        "DELETE FROM ClrRegion; INSERT INTO ClrRegion VALUES (7, 'Филиал');"
        "INSERT INTO EngSrb (SrbDate, Kind, ObjCode, AgrCode, CauCode, CauComm, MntCode, MnsCode)"
        " SELECT TIMESTAMP '2024-01-01' + n * INTERVAL '2 minutes', 1, 1 + n % (SELECT max(ObjKey) FROM EngObj), 0,"
        " n % 7, 'Сработка ' || n, 0, 0 FROM generate_series(1, 200000) n;"
        "ANALYZE EngSrb"));
    const int objects = c.Scalar(QStringLiteral("SELECT count(*) FROM EngObj")).toInt();
    const int triggers = c.Scalar(QStringLiteral("SELECT count(*) FROM EngSrb")).toInt();
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    InstallLibMainHooks();
    QTemporaryDir dir;
    std::printf("first export over %d objects and %d triggers\n", objects, triggers);
    qint64 size = 0;
    std::vector<double> packing;
    amb::bench::Judge(
        QStringLiteral("eng: first export of changes to the main office"), amb::bench::kReportGoal,
        [&] {
          TBenchExport e;
          e.Clock.start();
          e.Folder = dir.path();
          e.ExportDate = TDateTime::EncodeDate(2025, 5, 6);
          const QString file = QDir(dir.path()).filePath(TCouToMainExport::PackageName(e.ExportDate));
          if (!e.BuildPackage(file)) throw std::runtime_error("no package");
          size = QFileInfo(file).size();
          packing.push_back(e.Clock.nsecsElapsed() / 1e6 - e.PackFrom);
        },
        [&] {
          TAmbQuery q;
          q.SetDatabaseName(db->DatabaseName);
          for (const char* sql : {"SELECT * FROM EngObj ORDER BY ObjKey", "SELECT * FROM EngSrb ORDER BY SrbKey"}) {
            q.SQL().Assign({QString::fromLatin1(sql)});
            q.Open();
            for (; !q.Eof(); q.Next()) {
              for (int i = 0; i < q.FieldCount(); ++i) (void)q.Fields(i)->AsString();
            }
            q.Close();
          }
        },
        3,
        [&] {
          c.Exec(QStringLiteral("TRUNCATE AgrExpRec"));
          for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(QDir(dir.path()).filePath(f));
        });
    std::printf("  package: %lld bytes, its coding %.1f ms of each run (median)\n", size, amb::bench::Median(packing));
    rc = amb::bench::VerdictExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
