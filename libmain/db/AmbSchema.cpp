#include "AmbSchema.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>

namespace AmbSchema {

namespace {
// Key of the advisory lock that serialises schema upgrades of one database.
constexpr const char* kUpgradeLock = "SELECT pg_try_advisory_lock(1634560626)";
constexpr const char* kUpgradeUnlock = "SELECT pg_advisory_unlock(1634560626)";
constexpr int kUpgradeWaitSeconds = 120;

// Another upgrade runs its scripts in seconds; any session may take the key by hand, so the
// wait is bounded and the holder named.
void TakeUpgradeLock(amb::pg::PgConnection& conn) {
  for (int waited = 0; waited < kUpgradeWaitSeconds; ++waited) {
    if (conn.Scalar(QString::fromLatin1(kUpgradeLock)) == QLatin1String("t")) return;
    QThread::sleep(1);
  }
  const QString holder = conn.Scalar(QStringLiteral(
      "SELECT string_agg(a.pid || ' ' || COALESCE(a.usename::text, ''), ', ') FROM pg_locks l JOIN pg_stat_activity a USING (pid) "
      "WHERE l.locktype = 'advisory' AND l.classid = 0 AND l.objid = 1634560626 AND l.granted"));
  throw EAmbError(QStringLiteral("Схема не обновлена: обновление держит другой сеанс (%1)").arg(holder));
}

QString ReadScript(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw EAmbError(QStringLiteral("Не найден сценарий %1").arg(path));
  return QString::fromUtf8(f.readAll());
}

QStringList SqlFiles(const QString& folder) {
  QStringList names = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
  return names;
}

void RunInTransaction(amb::pg::PgConnection& conn, const QString& text, const QString& versionRow) {
  conn.Exec(QStringLiteral("BEGIN"));
  try {
    conn.Exec(text);
    if (!versionRow.isEmpty())
      conn.Rows(QStringLiteral("INSERT INTO AmbSchemaVersion (Script) VALUES ($1)"), {versionRow});
    conn.Exec(QStringLiteral("COMMIT"));
  } catch (...) {
    try { conn.Exec(QStringLiteral("ROLLBACK")); } catch (...) {}
    throw;
  }
}
}  // namespace

QStringList ScriptNames() { return SqlFiles(QStringLiteral(":/db/schema")); }

QStringList Apply(amb::pg::PgConnection& conn) {
  QStringList applied;
  TakeUpgradeLock(conn);
  try {
    conn.Exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS AmbSchemaVersion (Script VARCHAR(128) NOT NULL PRIMARY KEY, "
        "AppliedAt TIMESTAMP(3) NOT NULL DEFAULT LOCALTIMESTAMP, "
        "AppliedBy VARCHAR(128) NOT NULL DEFAULT session_user)"));
    QStringList done;
    for (const QStringList& row : conn.Rows(QStringLiteral("SELECT Script FROM AmbSchemaVersion"))) done << row.front();
    for (const QString& name : ScriptNames()) {
      if (done.contains(name)) continue;
      try {
        RunInTransaction(conn, ReadScript(QStringLiteral(":/db/schema/") + name), name);
      } catch (const EPgError& e) {
        throw EPgError(QStringLiteral("Сценарий %1: %2").arg(name, e.Message()), e.SqlState());
      }
      applied << name;
    }
    // Tables of scripts after the one that set up the server's checks get them too.
    if (!applied.isEmpty() &&
        !conn.Scalar(QStringLiteral("SELECT to_regprocedure('ambserverrights()')")).isNull())
      conn.Exec(QStringLiteral("SELECT AmbServerRights()"));
  } catch (...) {
    if (!applied.isEmpty()) ForgetListsRoutines();
    try { conn.Exec(QString::fromLatin1(kUpgradeUnlock)); } catch (...) {}
    throw;
  }
  // The scripts make and replace functions and views the lists connections weighed.
  if (!applied.isEmpty()) ForgetListsRoutines();
  conn.Exec(QString::fromLatin1(kUpgradeUnlock));
  return applied;
}

QStringList PendingScripts(amb::pg::PgConnection& conn) {
  QStringList done;
  if (!conn.Scalar(QStringLiteral("SELECT to_regclass('ambschemaversion')")).isNull())
    for (const QStringList& row : conn.Rows(QStringLiteral("SELECT Script FROM AmbSchemaVersion"))) done << row.front();
  QStringList pending;
  for (const QString& name : ScriptNames())
    if (!done.contains(name)) pending << name;
  return pending;
}

QStringList DemoScriptNames() {
  // demo.sql holds the base rows (the demo login); the numbered files follow in name order.
  QStringList names = SqlFiles(QStringLiteral(":/db/demo"));
  if (names.removeOne(QStringLiteral("demo.sql"))) names.prepend(QStringLiteral("demo.sql"));
  return names;
}

QString DemoScript(const QString& name) {
  QString text = ReadScript(QStringLiteral(":/db/demo/") + name);
  // A workbook kept as a file beside the scripts: its bytes go in as a hex literal, which
  // cannot close the quote it stands in.
  static const QRegularExpression file(QStringLiteral(":'(templates/[^']+)'"));
  QString out;
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator it = file.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    QFile f(QStringLiteral(":/db/demo/") + m.captured(1));
    if (!f.open(QIODevice::ReadOnly))
      throw EAmbError(QStringLiteral("Сценарий %1: не найден файл %2").arg(name, m.captured(1)));
    out += QStringView(text).mid(from, m.capturedStart() - from);
    out += QStringLiteral("decode('") + QString::fromLatin1(f.readAll().toHex()) + QStringLiteral("', 'hex')");
    from = m.capturedEnd();
  }
  out += QStringView(text).mid(from);
  return out;
}

namespace {
bool HasDemoRecord(amb::pg::PgConnection& conn) {
  return !conn.Scalar(QStringLiteral("SELECT to_regclass('ambdemoscript')")).isNull();
}

void CreateDemoRecord(amb::pg::PgConnection& conn) {
  conn.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS AmbDemoScript (Script VARCHAR(128) NOT NULL PRIMARY KEY, "
                           "AppliedAt TIMESTAMP(3) NOT NULL DEFAULT LOCALTIMESTAMP)"));
}

// Each script whole in its own transaction with its row in AmbDemoScript.
void RunDemoScripts(amb::pg::PgConnection& conn) {
  QStringList done;
  for (const QStringList& row : conn.Rows(QStringLiteral("SELECT Script FROM AmbDemoScript"))) done << row.front();
  for (const QString& name : DemoScriptNames()) {
    if (done.contains(name)) continue;
    conn.Exec(QStringLiteral("BEGIN"));
    try {
      conn.Exec(DemoScript(name));
      conn.Rows(QStringLiteral("INSERT INTO AmbDemoScript (Script) VALUES ($1)"), {name});
      conn.Exec(QStringLiteral("COMMIT"));
    } catch (const EPgError& e) {
      try { conn.Exec(QStringLiteral("ROLLBACK")); } catch (...) {}
      throw EPgError(QStringLiteral("Сценарий %1: %2").arg(name, e.Message()), e.SqlState());
    } catch (...) {
      try { conn.Exec(QStringLiteral("ROLLBACK")); } catch (...) {}
      throw;
    }
  }
}
}  // namespace

void ApplyDemo(amb::pg::PgConnection& conn) {
  CreateDemoRecord(conn);
  RunDemoScripts(conn);
}

void ApplyNewDemo(amb::pg::PgConnection& conn, const QStringList& schemaAppliedNow) {
  if (!HasDemoRecord(conn)) {
    // A demo database from before the record: its scripts ran at creation, except those that
    // belong to schema scripts applied only now.
    CreateDemoRecord(conn);
    for (const QString& name : DemoScriptNames())
      if (!schemaAppliedNow.contains(name))
        conn.Rows(QStringLiteral("INSERT INTO AmbDemoScript (Script) VALUES ($1) ON CONFLICT DO NOTHING"), {name});
  }
  RunDemoScripts(conn);
}

}  // namespace AmbSchema
