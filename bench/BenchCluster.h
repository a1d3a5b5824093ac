#pragma once
// What the database benchmarks share: a throw-away cluster of their own in /tmp, the process's
// current database opened on it, the memory figures of /proc/self/status, and the timing of
// their runs.
#include "AmbDatabase.h"
#include "AmbLocalServer.h"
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

// A kB figure of /proc/self/status ("VmRSS:", "VmHWM:").
inline long StatusKb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').front().toLong();
  return 0;
}

// A private cluster with the database "bench", stopped and removed when it goes.
class TBenchCluster {
public:
  TBenchCluster() {
    QByteArray tmpl("/tmp/amb-bench-XXXXXX");
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    FBase = QString::fromLocal8Bit(tmpl);
    if (geteuid() == 0) {
      const passwd* pw = getpwnam("postgres");
      if (!pw || chown(tmpl.constData(), pw->pw_uid, pw->pw_gid) != 0) throw std::runtime_error("chown failed");
    }
    TAmbLocalServer::TOptions o;
    o.DataDir = FBase + QStringLiteral("/data");
    o.SocketDir = FBase;
    o.LockFile = FBase + QStringLiteral("/lock");
    o.LogFile = FBase + QStringLiteral("/log");
    o.AsPostgres = geteuid() == 0;
    o.Throwaway = true;
    FServer = std::make_unique<TAmbLocalServer>(o);
    FServer->EnsureDatabase(QStringLiteral("bench"), false);
  }
  ~TBenchCluster() {
    try {
      FServer->Stop(true);
    } catch (...) {
    }
    QDir(FBase).removeRecursively();
  }
  TBenchCluster(const TBenchCluster&) = delete;
  TBenchCluster& operator=(const TBenchCluster&) = delete;
  QString ConnInfo() const { return FServer->ConnInfo(QStringLiteral("bench")); }

private:
  QString FBase;
  std::unique_ptr<TAmbLocalServer> FServer;
};

}  // namespace amb::bench
