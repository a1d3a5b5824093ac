// The benchmark cluster of one `suite bench` run: `setup` starts it in a new folder, makes the
// office template of AMB_BENCH_SCALE and prints the folder; `cleanup <folder>` stops and
// removes it.
#include "AmbError.h"
#include "BenchCluster.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTextStream>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    if (args.size() == 2 && args[1] == QLatin1String("setup")) {
      const QString base = amb::bench::MakeBenchDir();
      TAmbLocalServer server(amb::bench::BenchServerOptions(base));
      server.Start();
      QElapsedTimer t;
      t.start();
      amb::pg::PgConnection admin(server.ConnInfo(QStringLiteral("postgres")));
      const QString name = amb::bench::EnsureOfficeTemplate(
          admin, [&server](const QString& Db) { return server.ConnInfo(Db); }, amb::bench::OfficeScaleFromEnvironment());
      QTextStream(stderr) << "office data set " << name << " made in " << t.elapsed() / 1000.0 << " s\n";
      QTextStream(stdout) << base << "\n";
      return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("cleanup") && args[2].startsWith(QStringLiteral("/tmp/amb-bench-"))) {
      TAmbLocalServer(amb::bench::BenchServerOptions(args[2])).Stop(true);
      QDir(args[2]).removeRecursively();
      return 0;
    }
  } catch (const std::exception& e) {
    QTextStream(stderr) << e.what() << "\n";
    return 1;
  }
  QTextStream(stderr) << "usage: ambbenchdata setup | cleanup <folder>\n";
  return 2;
}
