// ambdb: the embedded database of the suite from the command line (`suite db ...`).
#include "AmbError.h"
#include "AmbLocalServer.h"
#include "AmbSchema.h"
#include "PgConnection.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>
#include <unistd.h>

namespace {
int Usage() {
  QTextStream(stderr) << "usage: ambdb start|stop|status|psql [psql args]|upgrade\n";
  return 2;
}

void Prepare(TAmbLocalServer& server) {
  server.EnsureDatabase(TAmbLocalServer::DefaultDatabase(), true);
  server.WriteAlias(TAmbLocalServer::AliasFilePath(), TAmbLocalServer::DefaultAlias(),
                    TAmbLocalServer::DefaultDatabase(), QStringLiteral("admin"));
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  QTextStream out(stdout);
  try {
    TAmbLocalServer server(TAmbLocalServer::DefaultOptions());
    const QString cmd = args.front();
    if (cmd == QLatin1String("start")) {
      Prepare(server);
      out << server.StatusText() << "\n";
    } else if (cmd == QLatin1String("stop")) {
      server.Stop();
      out << server.StatusText() << "\n";
    } else if (cmd == QLatin1String("status")) {
      out << server.StatusText() << "\n";
      return server.IsRunning() ? 0 : 3;
    } else if (cmd == QLatin1String("upgrade")) {
      server.Start();
      amb::pg::PgConnection conn(server.ConnInfo(TAmbLocalServer::DefaultDatabase()));
      const QStringList applied = AmbSchema::Apply(conn);
      out << (applied.isEmpty() ? QStringLiteral("schema is up to date") : QStringLiteral("applied: ") + applied.join(u' '))
          << "\n";
    } else if (cmd == QLatin1String("psql")) {
      Prepare(server);
      out.flush();
      QByteArrayList psqlArgs{"psql", server.ConnInfo(TAmbLocalServer::DefaultDatabase()).toUtf8()};
      for (const QString& a : args.mid(1)) psqlArgs << a.toLocal8Bit();
      std::vector<char*> argvOut;
      for (QByteArray& a : psqlArgs) argvOut.push_back(a.data());
      argvOut.push_back(nullptr);
      ::execvp("psql", argvOut.data());
      QTextStream(stderr) << "psql: not found\n";
      return 127;
    } else {
      return Usage();
    }
  } catch (const EAmbError& e) {
    QTextStream(stderr) << e.Message() << "\n";
    return 1;
  }
  return 0;
}
