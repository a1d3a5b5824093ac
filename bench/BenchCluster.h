#pragma once
// What the database benchmarks share: a database of their own on the run's benchmark cluster
// (the office data set cloned), the process's current database opened on it, the memory
// figures of /proc/self/status, and the timing of their runs.
#include "AmbDatabase.h"
#include "AmbLocalServer.h"
#include "AmbQuery.h"
#include "BenchMain.h"
#include "DataSet.h"
#include "OfficeData.h"
#include "PgConnection.h"
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <algorithm>
#include <functional>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace amb::bench {

// The middle one of the runs' figures.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// How long Step takes, in milliseconds.
inline double Ms(const std::function<void()>& Step) {
  QElapsedTimer t;
  t.start();
  Step();
  return t.nsecsElapsed() / 1e6;
}

// The process's current database opened on ConnInfo (libpq's own keywords pass through the
// alias parameters as they are), asking for no user row.
inline TAmbDatabase* OpenCurrentDatabase(const QString& ConnInfo) {
  TAmbDatabase* db = CurrentDatabase();
  db->ErrOnNoUsr = false;
  db->ConnectionString = QString(ConnInfo).replace(QLatin1Char(' '), QLatin1Char(';'));
  db->Open();
  return db;
}

// A list's first screen: the rows a clerk sees before scrolling.
inline constexpr int kScreenRows = 40;

inline void ReadScreen(TDataSet* Ds) {
  for (int i = 0; i < kScreenRows && !Ds->Eof(); ++i) Ds->Next();
}

// A list reopened as a clerk's refresh does and its first screen read.
template <class TList>
void ReopenScreen(TList& List) {
  List.Reopen();
  ReadScreen(List.GetDataSet());
}

// A bare statement opened on the database DatabaseName, as a list's own statement is.
inline void OpenBare(const QString& DatabaseName, const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  q.SQL().SetText(Sql);
  q.Open();
}

// A bare statement opened on the database DatabaseName and its first screen read.
inline void ReadBareScreen(const QString& DatabaseName, const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  q.SQL().SetText(Sql);
  q.Open();
  ReadScreen(&q);
}

// A bare statement whose rows are written into a table, as a report writes its own, and the
// table dropped after: Select's rows into tmp_bare.
inline QStringList BareIntoTable(const QString& Select) {
  return {QStringLiteral("CREATE TEMP TABLE tmp_bare AS ") + Select, QStringLiteral("DROP TABLE tmp_bare")};
}

// Lines run on the database DatabaseName through a query of their own: a fixture's rows, or
// a bare statement that writes its result into a table.
inline void ExecLines(const QString& DatabaseName, const QStringList& Lines) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  RunQueryLines(&q, false, Lines);
}

// A bare statement opened on Query's database and every row of it read.
inline void ReadAllBare(TAmbQuery& Query, const QString& Sql) {
  RunQueryLines(&Query, true, {Sql});
  Query.Last();
  Query.Close();
}

// A statement's rows as text, a row a line, for comparing two sides' rows.
inline QStringList JoinedRows(const std::vector<QStringList>& Rows) {
  QStringList out;
  for (const QStringList& r : Rows) out << r.join(QLatin1Char('|'));
  return out;
}

// A login that the suite's users' role holds, made once on the shared cluster.
inline void EnsureUserLogin(amb::pg::PgConnection& Admin, const QString& Role) {
  Admin.Exec(QStringLiteral("DO $$ BEGIN"
                            "  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN"
                            "    CREATE ROLE %1 LOGIN;"
                            "  END IF;"
                            "  GRANT amb_user TO %1;"
                            "END $$;")
                 .arg(Role));
}

// A kB figure of /proc/self/status ("VmRSS:", "VmHWM:").
inline long StatusKb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').front().toLong();
  return 0;
}

// The cluster folder a run of `suite bench` shares between its benchmark programs
// (AMB_BENCH_DIR), empty when a benchmark runs alone.
inline QString SharedBenchDir() { return qEnvironmentVariable("AMB_BENCH_DIR"); }

inline TAmbLocalServer::TOptions BenchServerOptions(const QString& Base) {
  TAmbLocalServer::TOptions o;
  o.DataDir = Base + QStringLiteral("/data");
  o.SocketDir = Base;
  o.LockFile = Base + QStringLiteral("/lock");
  o.LogFile = Base + QStringLiteral("/log");
  o.AsPostgres = geteuid() == 0;
  o.Throwaway = true;
  return o;
}

// A fresh folder for a cluster, handed to the postgres user when we are root.
inline QString MakeBenchDir() {
  QByteArray tmpl("/tmp/amb-bench-XXXXXX");
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (!pw || chown(tmpl.constData(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("chown failed");
  }
  return QString::fromLocal8Bit(tmpl);
}

enum class TBenchData { Office, Empty };

// The database "bench_<pid>" of this process: a clone of the office template (made first when
// missing) or an empty one with the schema. It lives on the run's shared cluster when there is
// one, else on a private cluster that goes with it.
class TBenchCluster {
public:
  explicit TBenchCluster(TBenchData Data = TBenchData::Office) {
    FShared = !SharedBenchDir().isEmpty();
    FBase = FShared ? SharedBenchDir() : MakeBenchDir();
    FServer = std::make_unique<TAmbLocalServer>(BenchServerOptions(FBase));
    FServer->Start();
    FName = QStringLiteral("bench_%1").arg(getpid());
    amb::pg::PgConnection admin(FServer->ConnInfo(QStringLiteral("postgres")));
    // A benchmark killed earlier under the same pid left its database on the shared cluster:
    // an empty data set must not start with its rows.
    admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FName));
    if (Data == TBenchData::Empty) {
      FServer->EnsureDatabase(FName, false);
      return;
    }
    const QString tmpl = EnsureOfficeTemplate(
        admin, [this](const QString& Db) { return FServer->ConnInfo(Db); }, OfficeScaleFromEnvironment());
    admin.Exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(FName, tmpl));
  }
  ~TBenchCluster() {
    try {
      if (FShared) {
        amb::pg::PgConnection admin(FServer->ConnInfo(QStringLiteral("postgres")));
        admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(FName));
      } else {
        FServer->Stop(true);
      }
    } catch (...) {
    }
    if (!FShared) QDir(FBase).removeRecursively();
  }
  TBenchCluster(const TBenchCluster&) = delete;
  TBenchCluster& operator=(const TBenchCluster&) = delete;
  QString ConnInfo() const { return FServer->ConnInfo(FName); }
  // Sql run on the database through a plain connection of its own: the rows a benchmark writes
  // for itself.
  void Exec(const QString& Sql) const {
    amb::pg::PgConnection c(ConnInfo());
    c.Exec(Sql);
  }

private:
  bool FShared = false;
  QString FBase;
  QString FName;
  std::unique_ptr<TAmbLocalServer> FServer;
};

// A statement benchmark's frame: Figures(C), C a plain connection to a database of the
// benchmark's own of Data, run as RunBenchmark runs them.
template <class TFigures>
int RunStatementBenchmark(int argc, char** argv, TBenchData Data, const TFigures& Figures) {
  static_assert(std::is_void_v<std::invoke_result_t<const TFigures&, amb::pg::PgConnection&>>, "the figures return nothing");
  return RunBenchmark(argc, argv, [&] {
    TBenchCluster cluster(Data);
    amb::pg::PgConnection c(cluster.ConnInfo());
    Figures(c);
  });
}

}  // namespace amb::bench
