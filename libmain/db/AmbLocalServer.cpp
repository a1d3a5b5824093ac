/*
 * Runs a private PostgreSQL cluster through initdb, pg_ctl and its Unix socket, and prepares
 * databases and aliases in it. Start and EnsureDatabase take the file lock and go through
 * StartLocked, which creates the cluster if needed and then joins or starts it; Stop takes the
 * same lock. The server's postmaster.pid tells whether and where it runs. Joining overwrites the
 * socket folder and port in the object, so ConnInfo and WriteAlias are sure to give the real
 * address only after Start or EnsureDatabase.
 */
#include "AmbLocalServer.h"
#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbSchema.h"
#include "PgConnection.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef AMB_PG_BINDIR
#define AMB_PG_BINDIR "/usr/lib/postgresql/15/bin"
#endif
#ifndef AMB_SUITE_FOLDER
#define AMB_SUITE_FOLDER "ambrel"
#endif

namespace {
const QString kSuite = QStringLiteral(AMB_SUITE_FOLDER);
// In bytes. Linux allows 108 for a socket path with its final zero: 92 + 14 for "/.s.PGSQL.5432" +
// 1 = 107, and a five-digit port just fits.
constexpr qsizetype kMaxSocketDir = 92;

QString PgBin(const char* name) { return QStringLiteral(AMB_PG_BINDIR "/") + QLatin1String(name); }

QString EnvPath(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

QString HomeDir() {
  QString h = EnvPath("HOME");
  if (h.isEmpty()) {
    if (const passwd* pw = getpwuid(getuid())) h = QString::fromLocal8Bit(pw->pw_dir);
  }
  return h;
}

// An existing folder is accepted and gets the chmod too. Only the last folder of the path is set
// to 0700; parents made on the way keep the default mode.
void MakePrivateDir(const QString& path) {
  if (!QDir().mkpath(path)) throw EAmbError(QStringLiteral("Не удалось создать папку %1").arg(path));
  ::chmod(QFile::encodeName(path).constData(), 0700);
}

// Changes the one path, not what lies in it. The server binaries run as postgres and could not
// write into a folder that root has just made.
void ChownToPostgres(const QString& path) {
  const passwd* pw = getpwnam("postgres");
  if (!pw) throw EAmbError(QStringLiteral("Нет пользователя postgres: не установлен сервер PostgreSQL"));
  if (::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
    throw EAmbError(QStringLiteral("Не удалось передать папку %1 пользователю postgres").arg(path));
}

// The process exists and has not exited. A killed server stays a zombie until its parent reaps it,
// and a zombie still answers kill(pid, 0): its state in /proc tells it apart.
bool ProcessAlive(qint64 pid) {
  // EPERM means that the process exists under another user, such as postgres. Zero and negative
  // numbers are refused first because kill would address process groups with them.
  if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  // "pid (comm) S ...": the name may hold blanks and brackets, the state follows the last ')'.
  const qsizetype close = text.lastIndexOf(')');
  if (close < 0 || close + 2 >= text.size()) return true;
  // In "812 (postgres) S 1" the last bracket is at index 13 and the state at 15.
  const char state = text.at(close + 2);
  return state != 'Z' && state != 'X';
}

// A server that has exited but is not yet reaped still holds its pid, and the next server refuses
// to start while that pid exists: wait a little for it to go.
void WaitUntilReaped(qint64 pid) {
  // At most 200 * 50 ms = 10 s, then it returns without an error. A pid of 0 (no pid file was
  // read) skips the wait.
  for (int i = 0; i < 200 && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); ++i)
    QThread::msleep(50);
}

// Only plain names are made into databases: they enter CREATE DATABASE as identifiers.
void CheckDatabaseName(const QString& name) {
  // 1 + 62 = 63 characters, PostgreSQL's limit for a name. Capitals are refused because an
  // unquoted identifier is folded to lower case: "Demo" would be made as demo, and the lookup in
  // pg_database would not find "Demo".
  static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
  if (!re.match(name).hasMatch()) throw EAmbError(QStringLiteral("Недопустимое имя базы данных: %1").arg(name));
}
}  // namespace

// An exclusive flock held for the lifetime of the object.
class TAmbLocalServer::TLock {
public:
  explicit TLock(const QString& path) {
    // O_CLOEXEC matters: a flock lives as long as any copy of its descriptor, so a server that
    // inherited it through pg_ctl would hold the lock while it runs.
    FFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FFd < 0) throw EAmbError(QStringLiteral("Не удалось открыть файл блокировки %1").arg(path));
    // Waits without a time limit for the other holder; a signal only restarts the wait.
    while (::flock(FFd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(FFd);
        throw EAmbError(QStringLiteral("Не удалось заблокировать файл %1").arg(path));
      }
    }
  }
  // Closing the descriptor drops the flock. The file itself stays for the next holder.
  ~TLock() { ::close(FFd); }
  TLock(const TLock&) = delete;
  TLock& operator=(const TLock&) = delete;

private:
  int FFd = -1;
};

TAmbLocalServer::TOptions TAmbLocalServer::DefaultOptions() {
  TOptions o;
  // PostgreSQL refuses to run as root, so root gets system folders and has the binaries run as
  // postgres. The XDG variables are not looked at here.
  if (::geteuid() == 0) {
    const QString base = QStringLiteral("/var/lib/") + kSuite;
    o.DataDir = base + QStringLiteral("/pgdata");
    o.SocketDir = base + QStringLiteral("/run");
    o.LockFile = base + QStringLiteral("/server.lock");
    o.LogFile = base + QStringLiteral("/server.log");
    o.AsPostgres = true;
    return o;
  }
  QString data = EnvPath("XDG_DATA_HOME");
  if (data.isEmpty()) data = HomeDir() + QStringLiteral("/.local/share");
  const QString base = data + QLatin1Char('/') + kSuite;
  o.DataDir = base + QStringLiteral("/pgdata");
  o.LockFile = base + QStringLiteral("/server.lock");
  o.LogFile = base + QStringLiteral("/server.log");
  const QString runtime = EnvPath("XDG_RUNTIME_DIR");
  QString sock = runtime.isEmpty() ? QString() : runtime + QLatin1Char('/') + kSuite;
  // The length is counted in encoded bytes, as a Cyrillic letter takes two in UTF-8. The uid in
  // the name keeps users apart in the shared /tmp.
  if (sock.isEmpty() || QFile::encodeName(sock).size() > kMaxSocketDir)
    sock = QStringLiteral("/tmp/%1-%2").arg(kSuite).arg(::getuid());
  o.SocketDir = sock;
  return o;
}

QString TAmbLocalServer::SettingsFolder() {
  QString config = EnvPath("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = HomeDir() + QStringLiteral("/.config");
  const QString dir = config + QLatin1Char('/') + kSuite;
  MakePrivateDir(dir);
  return dir;
}

QString TAmbLocalServer::UserDataFolder() {
  QString data = EnvPath("XDG_DATA_HOME");
  if (data.isEmpty()) data = HomeDir() + QStringLiteral("/.local/share");
  const QString dir = data + QLatin1Char('/') + kSuite;
  MakePrivateDir(dir);
  return dir;
}

QString TAmbLocalServer::AliasFilePath() {
  // The variable names a folder, not the file, and wins even when no Aliases.ini is there yet.
  const QString env = EnvPath("AMBREL_ALIASES");
  if (!env.isEmpty()) return env + QStringLiteral("/Aliases.ini");
  const QString shared = QStringLiteral("/etc/%1/Aliases.ini").arg(kSuite);
  if (QFileInfo::exists(shared)) return shared;
  return SettingsFolder() + QStringLiteral("/Aliases.ini");
}

TAmbLocalServer::TAmbLocalServer(TOptions options) : FOptions(std::move(options)) {
  if (QFile::encodeName(FOptions.SocketDir).size() > kMaxSocketDir)
    throw EAmbError(QStringLiteral("Слишком длинный путь папки сокета: %1").arg(FOptions.SocketDir));
}

void TAmbLocalServer::Run(const QString& program, const QStringList& args, bool asPostgres) const {
  QProcess p;
  // The postgres user may have no right to enter the caller's current folder.
  p.setWorkingDirectory(QStringLiteral("/"));
  // Brings stderr into readAll, so that the exception below carries the program's own error text.
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (asPostgres) {
    QStringList all{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program};
    all += args;
    p.start(QStringLiteral("runuser"), all);
  } else {
    p.start(program, args);
  }
  if (!p.waitForStarted(30000))
    throw EAmbError(QStringLiteral("Не удалось запустить %1: %2").arg(program, p.errorString()));
  p.waitForFinished(300000);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw EAmbError(QStringLiteral("%1 завершился с ошибкой:\n%2").arg(QFileInfo(program).fileName(),
                                                                     QString::fromLocal8Bit(p.readAll()).trimmed()));
}

// initdb writes PG_VERSION, so a data folder without it counts as no cluster.
bool TAmbLocalServer::Exists() const { return QFileInfo::exists(FOptions.DataDir + QStringLiteral("/PG_VERSION")); }

bool TAmbLocalServer::ReadPidFile(qint64& pid, QString& socketDir, int& port) const {
  QFile f(FOptions.DataDir + QStringLiteral("/postmaster.pid"));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
  if (lines.size() < 5) return false;
  pid = lines[0].trimmed().toLongLong();
  port = lines[3].trimmed().toInt();
  socketDir = lines[4].trimmed();
  return pid > 0;
}

bool TAmbLocalServer::IsRunning() const {
  qint64 pid = 0;
  QString sock;
  int port = 0;
  if (!ReadPidFile(pid, sock, port) || !ProcessAlive(pid)) return false;
  return QFileInfo::exists(QStringLiteral("%1/.s.PGSQL.%2").arg(sock).arg(port));
}

QString TAmbLocalServer::StatusText() const {
  qint64 pid = 0;
  QString sock;
  int port = 0;
  if (!Exists()) return QStringLiteral("no cluster in %1").arg(FOptions.DataDir);
  if (!ReadPidFile(pid, sock, port) || !ProcessAlive(pid)) return QStringLiteral("stopped (%1)").arg(FOptions.DataDir);
  // The process is known to live by now, so a false here comes from the missing socket file.
  if (!IsRunning()) return QStringLiteral("running without its socket (pid %1): it is restarted on next start").arg(pid);
  return QStringLiteral("running (pid %1), socket %2, port %3, data %4").arg(pid).arg(sock).arg(port).arg(FOptions.DataDir);
}

QString TAmbLocalServer::ConnInfo(const QString& database, const QString& user) const {
  // A host that begins with a slash is taken by libpq as a socket folder, not as a network name.
  return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
      .arg(amb::pg::ConnInfoValue(FOptions.SocketDir))
      .arg(FPort)
      .arg(amb::pg::ConnInfoValue(database), amb::pg::ConnInfoValue(user));
}

void TAmbLocalServer::CreateCluster() {
  const QString parent = QFileInfo(FOptions.DataDir).absolutePath();
  MakePrivateDir(parent);
  // Before initdb, which runs as postgres and has to make the data folder inside this one.
  if (FOptions.AsPostgres) ChownToPostgres(parent);
  QStringList args{QStringLiteral("-D"), FOptions.DataDir, QStringLiteral("-U"), QStringLiteral("postgres"),
                   QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                   QStringLiteral("--locale=C.UTF-8")};
  if (FOptions.Throwaway) args << QStringLiteral("--no-sync");
  Run(PgBin("initdb"), args, FOptions.AsPostgres);
  // Socket only, private to its owner; the throw-away cluster trades safety for speed.
  QString conf = QStringLiteral("\n# %1\nlisten_addresses = ''\nunix_socket_permissions = 0700\n").arg(kSuite);
  // A throw-away cluster takes a hundred workstations of two sessions each, each with its lists'.
  if (FOptions.Throwaway)
    conf += QStringLiteral("fsync = off\nfull_page_writes = off\nsynchronous_commit = off\nautovacuum = off\n"
                           "max_connections = 500\n");
  QFile f(FOptions.DataDir + QStringLiteral("/postgresql.conf"));
  // Appending is enough to override what initdb wrote: the last setting of a name wins in
  // postgresql.conf.
  if (!f.open(QIODevice::Append)) throw EAmbError(QStringLiteral("Не удалось дописать %1").arg(f.fileName()));
  f.write(conf.toUtf8());
}

// The caller must hold the lock; otherwise two programs could both find no cluster and both run
// initdb.
void TAmbLocalServer::StartLocked() {
  if (!Exists()) CreateCluster();
  qint64 pid = 0;
  QString sock;
  int port = 0;
  if (ReadPidFile(pid, sock, port) && ProcessAlive(pid)) {
    if (QFileInfo::exists(QStringLiteral("%1/.s.PGSQL.%2").arg(sock).arg(port))) {
      // The running server may have been started with another folder or port, so its own values
      // replace ours.
      FOptions.SocketDir = sock;
      FPort = port;
      return;
    }
    // Its socket folder was removed (a logout clears the runtime folder): restart it.
    Run(PgBin("pg_ctl"), {QStringLiteral("-D"), FOptions.DataDir, QStringLiteral("-m"), QStringLiteral("fast"),
                          QStringLiteral("-w"), QStringLiteral("-s"), QStringLiteral("stop")},
        FOptions.AsPostgres);
  }
  WaitUntilReaped(pid);
  MakePrivateDir(FOptions.SocketDir);
  QFileInfo si(FOptions.SocketDir);
  if (FOptions.AsPostgres) ChownToPostgres(FOptions.SocketDir);
  else if (si.ownerId() != ::getuid())
    throw EAmbError(QStringLiteral("Папка сокета %1 принадлежит другому пользователю").arg(FOptions.SocketDir));
  // With -w, pg_ctl returns once the server accepts connections or after 120 s, well within Run's
  // five minutes. The -o text goes through a shell, so the quotes keep a folder name with blanks
  // whole.
  Run(PgBin("pg_ctl"),
      {QStringLiteral("-D"), FOptions.DataDir, QStringLiteral("-l"), FOptions.LogFile, QStringLiteral("-w"),
       QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-s"), QStringLiteral("-o"),
       QStringLiteral("-k '%1' -p %2").arg(FOptions.SocketDir).arg(FPort), QStringLiteral("start")},
      FOptions.AsPostgres);
}

void TAmbLocalServer::Start() {
  // Opening the lock file does not create its folder.
  MakePrivateDir(QFileInfo(FOptions.LockFile).absolutePath());
  TLock lock(FOptions.LockFile);
  // pg_ctl opens the log as postgres, so root makes it beforehand and hands it over. An existing
  // log is left as it is.
  if (FOptions.AsPostgres && !QFileInfo::exists(FOptions.LogFile)) {
    QFile(FOptions.LogFile).open(QIODevice::WriteOnly);
    ChownToPostgres(FOptions.LogFile);
  }
  StartLocked();
}

void TAmbLocalServer::Stop(bool immediate) {
  // Asked before locking, so that stopping a cluster that was never made leaves no lock file
  // behind.
  if (!Exists()) return;
  TLock lock(FOptions.LockFile);
  qint64 pid = 0;
  QString sock;
  int port = 0;
  if (!ReadPidFile(pid, sock, port) || !ProcessAlive(pid)) return;
  Run(PgBin("pg_ctl"), {QStringLiteral("-D"), FOptions.DataDir, QStringLiteral("-m"),
                        immediate ? QStringLiteral("immediate") : QStringLiteral("fast"), QStringLiteral("-w"),
                        QStringLiteral("-s"), QStringLiteral("stop")},
      FOptions.AsPostgres);
}

bool TAmbLocalServer::EnsureDatabase(const QString& name, bool withDemo) {
  CheckDatabaseName(name);
  MakePrivateDir(QFileInfo(FOptions.LockFile).absolutePath());
  TLock lock(FOptions.LockFile);
  // Not Start: it would open the lock file a second time, and flock makes two descriptors wait for
  // each other even within one process.
  StartLocked();
  bool created = false;
  {
    amb::pg::PgConnection admin(ConnInfo(QStringLiteral("postgres")));
    if (admin.Scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {name}).isNull()) {
      // An identifier cannot be a bound parameter, so the checked name goes into the text. Only
      // template0 may be copied with a locale other than its own.
      admin.Exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'ru-RU' "
                                "LOCALE 'C.UTF-8' TEMPLATE template0").arg(name));
      created = true;
    }
  }
  amb::pg::PgConnection db(ConnInfo(name));
  const QStringList applied = AmbSchema::Apply(db);
  // A new database takes all the demo rows; an existing one only those that belong to the scripts
  // Apply has just run.
  if (created && withDemo) AmbSchema::ApplyDemo(db);
  else if (withDemo) AmbSchema::ApplyNewDemo(db, applied);
  return created;
}

void TAmbLocalServer::WriteAlias(const QString& aliasFile, const QString& alias, const QString& database,
                                 const QString& user) const {
  MakePrivateDir(QFileInfo(aliasFile).absolutePath());
  TAmbIniFile ini(aliasFile);
  // An existing section is kept even if it points elsewhere, so a later change of folder or port
  // does not reach it.
  if (ini.SectionExists(alias)) return;
  // Folder and port in one value, for example /run/user/1000/ambrel:5432.
  ini.WriteString(alias, QStringLiteral("Data Source"), QStringLiteral("%1:%2").arg(FOptions.SocketDir).arg(FPort));
  ini.WriteString(alias, QStringLiteral("Initial Catalog"), database);
  ini.WriteString(alias, QStringLiteral("User ID"), user);
}
