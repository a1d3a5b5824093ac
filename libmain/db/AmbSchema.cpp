#include "AmbSchema.h"
#include "AmbQuery.h"
#include "PgConnection.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QHash>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <optional>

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

namespace {
constexpr const char* kSchemaFolder = ":/db/schema/";
// The order the repeatable files run in: a view may read a function, a trigger or a policy
// calls one.
const char* const kRepeatableKinds[] = {"functions", "views", "triggers", "policies"};

// Missing function, table or view, type: the object a later repeatable file makes.
bool NeedsLaterFile(const EPgError& e) {
  return e.SqlState() == QLatin1String("42883") || e.SqlState() == QLatin1String("42P01") ||
         e.SqlState() == QLatin1String("42704");
}

QString Checksum(const QString& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Recorded names and their checksums; a database made before the checksums has none.
QHash<QString, QString> Recorded(amb::pg::PgConnection& conn) {
  QHash<QString, QString> done;
  if (conn.Scalar(QStringLiteral("SELECT to_regclass('ambschemaversion')")).isNull()) return done;
  for (const QStringList& row :
       conn.Rows(QStringLiteral("SELECT Script, COALESCE(to_jsonb(v) ->> 'checksum', '') FROM AmbSchemaVersion v")))
    done.insert(row.at(0), row.at(1));
  return done;
}

QStringList ChangedRepeatables(const QHash<QString, QString>& done) {
  QStringList changed;
  for (const QString& name : RepeatableFiles())
    if (done.value(name) != Checksum(ReadScript(QString::fromLatin1(kSchemaFolder) + name))) changed << name;
  return changed;
}

// The changed repeatable files in one transaction with their checksums, then the server's checks
// set up again for every table. A file failing for an object not made yet waits for the others;
// a round that makes no progress reports the first failure.
void RunRepeatables(amb::pg::PgConnection& conn, const QStringList& files) {
  conn.Exec(QStringLiteral("BEGIN"));
  try {
    QStringList waiting = files;
    while (!waiting.isEmpty()) {
      QStringList again;
      std::optional<EPgError> first;
      for (const QString& name : waiting) {
        const QString text = ReadScript(QString::fromLatin1(kSchemaFolder) + name);
        conn.Exec(QStringLiteral("SAVEPOINT amb_repeatable"));
        try {
          conn.Exec(text);
          conn.Exec(QStringLiteral("RELEASE SAVEPOINT amb_repeatable"));
        } catch (const EPgError& e) {
          conn.Exec(QStringLiteral("ROLLBACK TO SAVEPOINT amb_repeatable"));
          const EPgError named(QStringLiteral("Сценарий %1: %2").arg(name, e.Message()), e.SqlState());
          if (!NeedsLaterFile(e)) throw named;
          if (!first) first = named;
          again << name;
          continue;
        }
        conn.Rows(QStringLiteral("INSERT INTO AmbSchemaVersion (Script, Checksum) VALUES ($1, $2) "
                                 "ON CONFLICT (Script) DO UPDATE SET Checksum = EXCLUDED.Checksum, "
                                 "AppliedAt = LOCALTIMESTAMP, AppliedBy = session_user"),
                  {name, Checksum(text)});
      }
      if (again.size() == waiting.size()) throw *first;
      waiting = again;
    }
    // Tables of the versioned scripts get the server's checks too.
    if (!conn.Scalar(QStringLiteral("SELECT to_regprocedure('ambserverrights()')")).isNull())
      conn.Exec(QStringLiteral("SELECT AmbServerRights()"));
    conn.Exec(QStringLiteral("COMMIT"));
  } catch (...) {
    try { conn.Exec(QStringLiteral("ROLLBACK")); } catch (...) {}
    throw;
  }
}
}  // namespace

QStringList VersionedScripts() { return SqlFiles(QStringLiteral(":/db/schema")); }

QStringList RepeatableFiles() {
  QStringList files;
  for (const char* kind : kRepeatableKinds) {
    const QString folder = QString::fromLatin1(kSchemaFolder) + QLatin1String(kind);
    QStringList ofKind;
    QDirIterator it(folder, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) ofKind << it.next().mid(int(qstrlen(kSchemaFolder)));
    ofKind.sort();
    files << ofKind;
  }
  return files;
}

QStringList ScriptNames() { return VersionedScripts() + RepeatableFiles(); }

QStringList Apply(amb::pg::PgConnection& conn) {
  QStringList applied;
  TakeUpgradeLock(conn);
  try {
    conn.Exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS AmbSchemaVersion (Script VARCHAR(128) NOT NULL PRIMARY KEY, "
        "AppliedAt TIMESTAMP(3) NOT NULL DEFAULT LOCALTIMESTAMP, "
        "AppliedBy VARCHAR(128) NOT NULL DEFAULT session_user, Checksum VARCHAR(64))"));
    // A record from before the checksums gets their column; a start that finds it takes no lock.
    if (conn.Scalar(QStringLiteral("SELECT 1 FROM pg_attribute WHERE attrelid = 'ambschemaversion'::regclass "
                                   "AND attname = 'checksum' AND NOT attisdropped")).isNull())
      conn.Exec(QStringLiteral("ALTER TABLE AmbSchemaVersion ADD COLUMN IF NOT EXISTS Checksum VARCHAR(64)"));
    const QHash<QString, QString> done = Recorded(conn);
    for (const QString& name : VersionedScripts()) {
      if (done.contains(name)) continue;
      try {
        RunInTransaction(conn, ReadScript(QString::fromLatin1(kSchemaFolder) + name), name);
      } catch (const EPgError& e) {
        throw EPgError(QStringLiteral("Сценарий %1: %2").arg(name, e.Message()), e.SqlState());
      }
      applied << name;
    }
    const QStringList changed = ChangedRepeatables(done);
    if (!changed.isEmpty() || !applied.isEmpty()) RunRepeatables(conn, changed);
    applied << changed;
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
  const QHash<QString, QString> done = Recorded(conn);
  QStringList pending;
  for (const QString& name : VersionedScripts())
    if (!done.contains(name)) pending << name;
  return pending + ChangedRepeatables(done);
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

QString ShiftDemoYears(const QString& text, int Years) {
  if (Years == 0) return text;
  // The year is the first group of each pattern.
  static const QRegularExpression kYears[] = {
      QRegularExpression(QStringLiteral("'((?:19|20)\\d\\d)-\\d\\d-\\d\\d")),
      QRegularExpression(QStringLiteral("(?<![\\d.])\\d\\d\\.\\d\\d\\.((?:19|20)\\d\\d)(?!\\d)")),
      QRegularExpression(QStringLiteral("(?<![\\d/.,-])((?:19|20)\\d\\d)(?= г)")),
      QRegularExpression(QStringLiteral(", (?:[1-9]|1[0-2]), (20[12]\\d)(?=,)"))};
  QString out = text;
  for (const QRegularExpression& re : kYears) {
    QString next;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = re.globalMatch(out); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      next += QStringView(out).mid(from, m.capturedStart(1) - from);
      next += QString::number(m.captured(1).toInt() + Years);
      from = m.capturedEnd(1);
    }
    next += QStringView(out).mid(from);
    out = next;
  }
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
  // Scripts added later keep the year of the demo's first ones.
  const int years = conn.Scalar(QStringLiteral("SELECT COALESCE(EXTRACT(YEAR FROM MIN(AppliedAt)), EXTRACT(YEAR FROM LOCALTIMESTAMP))::int"
                                               " FROM AmbDemoScript")).toInt() - kDemoYear;
  for (const QString& name : DemoScriptNames()) {
    if (done.contains(name)) continue;
    conn.Exec(QStringLiteral("BEGIN"));
    try {
      conn.Exec(ShiftDemoYears(DemoScript(name), years));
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
