// ambdb: the suite's database from the command line (`suite db ...`): the embedded cluster, and
// the schema of a shared server's database named by an alias or a connection string.
#include "AliasFile.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbLocalServer.h"
#include "AmbSchema.h"
#include "PgConnection.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>
#include <libpq-fe.h>
#include <unistd.h>

namespace {
int Usage() {
  QTextStream(stderr)
      << "usage: ambdb start|stop|status|psql [psql args]|upgrade     the embedded database\n"
         "       ambdb upgrade [--alias NAME] [--conninfo TEXT] [--create [--demo]]\n"
         "                                       the database of a shared server\n";
  return 2;
}

struct TUpgradeArgs {
  QString Alias;
  QString ConnInfo;
  bool Create = false;
  bool Demo = false;
  bool Shared() const { return !Alias.isEmpty() || !ConnInfo.isEmpty(); }
};

bool ParseUpgradeArgs(const QStringList& args, TUpgradeArgs& out) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if ((a == QLatin1String("--alias") || a == QLatin1String("--conninfo")) && i + 1 < args.size())
      (a == QLatin1String("--alias") ? out.Alias : out.ConnInfo) = args[++i];
    else if (a == QLatin1String("--create")) out.Create = true;
    else if (a == QLatin1String("--demo")) out.Demo = true;
    else return false;
  }
  // The demo rows go only into a database this run makes: never among a site's own rows.
  return out.Shared() ? (!out.Demo || out.Create) : (!out.Create && !out.Demo);
}

QString ConnOption(const QString& conninfo, const char* key) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.toUtf8().constData(), &err);
  if (!opts) {
    const QString msg = err ? QString::fromUtf8(err).trimmed() : QStringLiteral("invalid connection string");
    if (err) PQfreemem(err);
    throw EAmbError(msg);
  }
  QString value;
  for (PQconninfoOption* o = opts; o->keyword; ++o)
    if (qstrcmp(o->keyword, key) == 0 && o->val) value = QString::fromUtf8(o->val);
  PQconninfoFree(opts);
  return value;
}

// The schema of a shared server's database. The server belongs to the site: nothing here starts
// or stops it. The administrator's login comes from the alias, libpq's environment
// (PGUSER, PGPASSWORD) or the password file (~/.pgpass, PGPASSFILE, the alias's passfile).
int UpgradeShared(const TUpgradeArgs& a, QTextStream& out) {
  QString conninfo;
  if (!a.Alias.isEmpty()) {
    TAmbVirtualDatabase alias;
    alias.SetAliasName(a.Alias);
    conninfo = alias.ConnInfo();
  }
  // Keywords of the connection string win over the alias's (libpq keeps the last of a keyword).
  if (!a.ConnInfo.isEmpty()) conninfo += QLatin1Char(' ') + a.ConnInfo;
  const QString database = ConnOption(conninfo, "dbname");
  if (database.isEmpty()) {
    QTextStream(stderr) << "no database named: give the alias an Initial Catalog or the connection string a dbname\n";
    return 2;
  }
  bool created = false;
  if (a.Create) {
    amb::pg::PgConnection server(conninfo + QStringLiteral(" dbname=postgres"));
    if (server.Scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {database}).isNull()) {
      server.Exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU' "
                                 "LOCALE 'C.UTF-8' TEMPLATE template0")
                      .arg(server.QuoteIdent(database)));
      created = true;
      out << "created database " << database << "\n";
    }
  }
  amb::pg::PgConnection db(conninfo);
  if (!AmbSchema::PendingScripts(db).isEmpty()) {
    // The session check (AmbSessionAlive) runs as the schema's owner and must see every
    // session's start: applied by a weaker role it would call every lock holder dead.
    const QString able = db.Scalar(QStringLiteral(
        "SELECT rolsuper OR pg_has_role(current_user, 'pg_read_all_stats', 'MEMBER') FROM pg_roles "
        "WHERE rolname = current_user"));
    if (able != QLatin1String("t")) {
      QTextStream(stderr) << "role " << db.Scalar(QStringLiteral("SELECT current_user"))
                          << " may not apply the schema: it must be a superuser or a member of "
                             "pg_read_all_stats\n";
      return 1;
    }
  }
  const QStringList applied = AmbSchema::Apply(db);
  out << (applied.isEmpty() ? QStringLiteral("schema is up to date") : QStringLiteral("applied: ") + applied.join(u' '))
      << "\n";
  if (a.Demo) {
    if (created) {
      AmbSchema::ApplyDemo(db);
      out << "demo rows loaded\n";
    } else {
      out << "database " << database << " existed: no demo rows loaded\n";
    }
  }
  return 0;
}

void Prepare(TAmbLocalServer& server) {
  server.EnsureDatabase(TAmbLocalServer::DefaultDatabase(), true);
  server.WriteAlias(EmbeddedAliasFilePath(), TAmbLocalServer::DefaultAlias(),
                    TAmbLocalServer::DefaultDatabase(), QStringLiteral("admin"));
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  QTextStream out(stdout);
  try {
    const QString cmd = args.front();
    TUpgradeArgs upgrade;
    if (cmd == QLatin1String("upgrade")) {
      if (!ParseUpgradeArgs(args.mid(1), upgrade)) return Usage();
      if (upgrade.Shared()) return UpgradeShared(upgrade, out);
    }
    TAmbLocalServer server(TAmbLocalServer::DefaultOptions());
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
