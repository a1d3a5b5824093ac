// amb_testcluster setup|cleanup <state folder>: the throw-away PostgreSQL cluster of a test run.
// setup makes a cluster in a short /tmp folder, the template database amb_template with the
// whole schema, the test login roles, and writes <state folder>/conninfo; cleanup removes it.
#include "AmbError.h"
#include "AmbLocalServer.h"
#include "AmbSchema.h"
#include "PgConnection.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {
TAmbLocalServer::TOptions OptionsFor(const QString& base) {
  TAmbLocalServer::TOptions o;
  o.DataDir = base + QStringLiteral("/data");
  o.SocketDir = base;
  o.LockFile = base + QStringLiteral("/lock");
  o.LogFile = base + QStringLiteral("/log");
  o.AsPostgres = ::geteuid() == 0;
  o.Throwaway = true;
  return o;
}

QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

void WriteText(const QString& path, const QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EAmbError(QStringLiteral("cannot write ") + path);
  f.write(text.toUtf8());
}

// Removes the run's cluster and temporary folder; answers what the tests left in that folder.
QStringList Cleanup(const QString& state) {
  const QString base = ReadText(state + QStringLiteral("/dir"));
  if (base.isEmpty() || !base.startsWith(QStringLiteral("/tmp/amb-"))) return {};
  const QStringList left = QDir(base + QStringLiteral("/tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  try {
    TAmbLocalServer(OptionsFor(base)).Stop(true);
  } catch (const EAmbError& e) {
    QTextStream(stderr) << e.Message() << "\n";
  }
  QDir(base).removeRecursively();
  QFile::remove(state + QStringLiteral("/dir"));
  QFile::remove(state + QStringLiteral("/conninfo"));
  return left;
}

void Setup(const QString& state) {
  Cleanup(state);  // a run that was killed leaves its cluster behind
  QDir().mkpath(state);
  QByteArray tmpl("/tmp/amb-XXXXXX");
  if (!::mkdtemp(tmpl.data())) throw EAmbError(QStringLiteral("mkdtemp failed"));
  const QString base = QString::fromLocal8Bit(tmpl);
  WriteText(state + QStringLiteral("/dir"), base);
  if (::geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (!pw || ::chown(tmpl.constData(), pw->pw_uid, pw->pw_gid) != 0)
      throw EAmbError(QStringLiteral("cannot hand %1 to postgres").arg(base));
  }
  TAmbLocalServer server(OptionsFor(base));
  server.Start();
  {
    amb::pg::PgConnection admin(server.ConnInfo(QStringLiteral("postgres")));
    admin.Exec(QStringLiteral("CREATE DATABASE amb_template ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU' "
                              "LOCALE 'C.UTF-8' TEMPLATE template0"));
  }
  {
    amb::pg::PgConnection db(server.ConnInfo(QStringLiteral("amb_template")));
    AmbSchema::Apply(db);
    db.Exec(QStringLiteral(
        "CREATE ROLE amb_t_admin LOGIN IN ROLE amb_admin;"
        "CREATE ROLE amb_t_user1 LOGIN IN ROLE amb_user;"
        "CREATE ROLE amb_t_user2 LOGIN IN ROLE amb_user;"));
  }
  {
    amb::pg::PgConnection admin(server.ConnInfo(QStringLiteral("postgres")));
    admin.Exec(QStringLiteral("ALTER DATABASE amb_template WITH IS_TEMPLATE true ALLOW_CONNECTIONS false"));
    // The embedded database's demo rows, for the tests that start whole programs on them; its
    // login roles are made here once, not by test processes racing each other.
    admin.Exec(QStringLiteral("CREATE DATABASE amb_demo TEMPLATE amb_template STRATEGY FILE_COPY"));
  }
  {
    amb::pg::PgConnection db(server.ConnInfo(QStringLiteral("amb_demo")));
    AmbSchema::ApplyDemo(db);
  }
  {
    amb::pg::PgConnection admin(server.ConnInfo(QStringLiteral("postgres")));
    admin.Exec(QStringLiteral("ALTER DATABASE amb_demo WITH IS_TEMPLATE true ALLOW_CONNECTIONS false"));
  }
  WriteText(state + QStringLiteral("/conninfo"), server.ConnInfo(QStringLiteral("postgres")));
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    QTextStream(stderr) << "usage: amb_testcluster setup|cleanup <state folder>\n";
    return 2;
  }
  try {
    if (args[1] == QLatin1String("setup")) Setup(args[2]);
    else if (args[1] == QLatin1String("cleanup")) {
      const QStringList left = Cleanup(args[2]);
      if (!left.isEmpty()) {
        QTextStream(stderr) << "tests left temporary files behind: " << left.join(QLatin1String(", ")) << "\n";
        return 1;
      }
    }
    else return 2;
  } catch (const EAmbError& e) {
    QTextStream(stderr) << e.Message() << "\n";
    return 1;
  }
  return 0;
}
