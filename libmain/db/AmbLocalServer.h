#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

// The private PostgreSQL cluster a workstation runs when no shared server is configured, and
// the throw-away cluster of the tests. Start, create and upgrade run under an exclusive flock
// on a lock file beside the data folder, so programs started at once end with one cluster and
// one database. A running cluster is joined through its postmaster.pid.
class TAmbLocalServer {
public:
  struct TOptions {
    QString DataDir;    // the cluster's data folder
    QString SocketDir;  // its socket folder (at most 92 bytes)
    QString LockFile;   // the flock file
    QString LogFile;
    bool AsPostgres = false;  // run server binaries as the postgres user (we are root)
    bool Throwaway = false;   // tests: no fsync, no autovacuum, many connections
  };

  // The folders of the embedded default: $XDG_DATA_HOME/ambrel/pgdata and
  // $XDG_RUNTIME_DIR/ambrel (else /tmp/ambrel-<uid>); /var/lib/ambrel when run as root.
  static TOptions DefaultOptions();

  explicit TAmbLocalServer(TOptions options);

  const TOptions& Options() const { return FOptions; }
  // Creates the cluster when it does not exist, then starts it or joins it. Raises EAmbError.
  void Start();
  // Stops a running cluster (fast: sessions are ended, data is kept); immediate for tests.
  void Stop(bool immediate = false);
  // True when a server of this data folder runs and its socket exists.
  bool IsRunning() const;
  bool Exists() const;
  // Human-readable state for `suite db status`.
  QString StatusText() const;
  int Port() const { return FPort; }
  // libpq conninfo for a database as a user over the private socket.
  QString ConnInfo(const QString& database, const QString& user = QStringLiteral("postgres")) const;

  // Creates the database (UTF8, ICU ru-RU) when missing and applies the schema scripts; the
  // demo rows and the demo login `admin` go into a database made now when WithDemo, and with
  // WithDemo an existing database gets the demo scripts added since it was made.
  // Returns true when the database was created.
  bool EnsureDatabase(const QString& name, bool withDemo);

  // Makes an alias of the alias file point at a database of this cluster, unless it exists.
  void WriteAlias(const QString& aliasFile, const QString& alias, const QString& database, const QString& user) const;

  // Name of the embedded default's database and alias.
  static QString DefaultDatabase() { return QStringLiteral("ambrel"); }
  static QString DefaultAlias() { return QStringLiteral("Ambrel"); }
  // Where the alias file is: $AMBREL_ALIASES, else /etc/ambrel, else the settings folder.
  static QString AliasFilePath();
  // The settings folder $XDG_CONFIG_HOME/ambrel (made 0700).
  static QString SettingsFolder();
  // The per-user data folder $XDG_DATA_HOME/ambrel (made 0700): where files the user writes
  // are proposed by default.
  static QString UserDataFolder();

private:
  class TLock;
  void Run(const QString& program, const QStringList& args, bool asPostgres) const;
  bool ReadPidFile(qint64& pid, QString& socketDir, int& port) const;
  void StartLocked();
  void CreateCluster();

  TOptions FOptions;
  int FPort = 5432;
};
