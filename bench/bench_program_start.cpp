// The start of each of the thirteen programs on the office data set, as the administrator and as
// a clerk of one centre start it on a configured workstation: from the process's start until its main window is up and the events
// its start queued have run (the program says so on stdout when AMB_EXIT_WHEN_STARTED is set).
// The clone gets the demo rows beside the office's for the users, rights and workplaces a
// start reads; each program's settings file names the database and what a first start would
// have asked.
#include "AmbSchema.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSysInfo>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kStartTimeoutMs = 30000;

// The demo's clerk of one centre, whose reads the server's policies filter.
const QString kClerk = QStringLiteral("buh5");

struct TProgram {
  const char* Name;
  // What the program's settings file holds beside the database: the answers of a first start.
  const char* Ini;
};

const std::vector<TProgram>& Programs() {
  static const std::vector<TProgram> list = {
      {"paydoc", "[bankorder]\nCurBordAccCode=1\n"},
      {"chiefacc", ""},
      {"stor", "[stor]\nPlace=36\n"},
      {"tender", "[boot]\nCurArmLabel=tender\n"},
      {"setl", ""},
      {"eng", ""},
      {"assets", "[boot]\nCurArmLabel=assets\n[Assets]\nPlace=04\n"},
      {"invoice", "[Place]\nPlaceBill=01\nPlacePay=01\n"},
      {"till", ""},
      {"advance", ""},
      {"clr", "[bankorder]\nCurBordAccCode=1\ncurBordacc=40204810800000000123\n"},
      {"payxchg", ""},
      {"fund", ""},
  };
  return list;
}

// A value of the cluster's conninfo (the bench's own folders and names: no spaces or quotes
// inside).
QString ConnValue(const QString& ConnInfo, const QString& Key) {
  for (const QString& part : ConnInfo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (part.startsWith(Key + QLatin1Char('='))) {
      QString v = part.mid(Key.size() + 1);
      if (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) v = v.mid(1, v.size() - 2);
      return v;
    }
  return {};
}

void WriteFile(const QString& Path, const QByteArray& Text) {
  QFile f(Path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error(("cannot write " + Path).toStdString());
  f.write(Text);
}

// Milliseconds from the process's start to its signal; throws when it ends without one.
double StartOnce(const QString& Binary, const QProcessEnvironment& Env) {
  QProcess p;
  p.setProcessEnvironment(Env);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  double ms = 0;
  bool up = false;
  ms = amb::bench::Ms([&] {
    p.start(Binary, {});
    if (!p.waitForStarted(kStartTimeoutMs)) return;
    QByteArray out;
    while (!up && p.waitForReadyRead(kStartTimeoutMs)) {
      out += p.readAllStandardOutput();
      up = out.contains("main window up");
    }
  });
  if (!p.waitForFinished(kStartTimeoutMs)) {
    p.kill();
    p.waitForFinished();
  }
  if (!up)
    throw std::runtime_error(QStringLiteral("%1 did not reach its main window (exit %2): %3")
                                 .arg(Binary)
                                 .arg(p.exitCode())
                                 .arg(QString::fromLocal8Bit(p.readAllStandardError().right(2000)))
                                 .toStdString());
  return ms;
}

// The demo scripts, each in a transaction of its own; one whose rows clash with the office's
// is left out, the office's rows standing for its own.
void AddDemoRows(amb::pg::PgConnection& Db) {
  for (const QString& name : AmbSchema::DemoScriptNames()) {
    const QString text = AmbSchema::DemoScript(name);
    Db.Exec(QStringLiteral("BEGIN"));
    try {
      Db.Exec(text);
      Db.Exec(QStringLiteral("COMMIT"));
    } catch (const std::exception& e) {
      Db.Exec(QStringLiteral("ROLLBACK"));
      std::printf("demo rows of %s left out: %s\n", qPrintable(name), QString::fromUtf8(e.what()).section(QLatin1Char('\n'), 0, 0).toUtf8().constData());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    {
      amb::pg::PgConnection db(cluster.ConnInfo());
      AddDemoRows(db);
      // The clerk has read the messages chiefacc would show one by one at its start.
      db.Rows(QStringLiteral("INSERT INTO PlMessagesLog (MessageID, UsrCode, ViewDate, CompName, ProgID)"
                             " SELECT Id, 1, LOCALTIMESTAMP, $1, 'chiefacc' FROM PlMessages"),
              {QSysInfo::machineHostName()});
      // assets' calculation month of its workplace, which a first start asks for, for the centre
      // numbers the workstation may take as its own.
      db.Exec(QStringLiteral("INSERT INTO MFIniFile (Section, Name, Value)"
                             " SELECT 'Рабочее место' || n || ' 04', 'Расчетный период', '01.12.2025'"
                             " FROM (SELECT 0 n UNION SELECT Code FROM ClrRegion) c ON CONFLICT DO NOTHING"));
      db.Exec(QStringLiteral("VACUUM ANALYZE"));
    }
    QTemporaryDir home;
    if (!home.isValid()) throw std::runtime_error("no temporary folder");
    const QString config = home.filePath(QStringLiteral("config"));
    const QString settings = config + QStringLiteral("/ambrel");
    QDir().mkpath(settings);
    const QString conn = cluster.ConnInfo();
    // The administrator, whom the server's read policies pass at their first test, and a clerk
    // of one centre, whose every read they filter.
    const QString alias = QStringLiteral("[%1]\r\nData Source=%2:%3\r\nInitial Catalog=%4\r\nUser ID=%5\r\n");
    const QString host = ConnValue(conn, QStringLiteral("host")), port = ConnValue(conn, QStringLiteral("port")),
                  dbname = ConnValue(conn, QStringLiteral("dbname"));
    WriteFile(home.filePath(QStringLiteral("Aliases.ini")),
              (alias.arg(QStringLiteral("Office"), host, port, dbname, QStringLiteral("admin")) +
               alias.arg(QStringLiteral("OfficeClerk"), host, port, dbname, kClerk))
                  .toUtf8());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("AMBREL_ALIASES"), home.path());
    env.insert(QStringLiteral("AMB_EXIT_WHEN_STARTED"), QStringLiteral("1"));
    env.remove(QStringLiteral("AMB_BENCH_DIR"));

    const QString bin = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    // Programs named on the command line run alone.
    const QStringList only = QCoreApplication::arguments().mid(1);
    for (const TProgram& prog : Programs()) {
      const QString name = QString::fromLatin1(prog.Name);
      if (!only.isEmpty() && !only.contains(name)) continue;
      const QString binary = QDir(bin).filePath(name);
      for (const bool clerk : {false, true}) {
        WriteFile(settings + QLatin1Char('/') + name + QStringLiteral(".ini"),
                  QByteArray("[Aliases]\nMainDB=") + (clerk ? "OfficeClerk" : "Office") + "\n[Printer]\nNoPrinterMessaged=1\n" + prog.Ini);
        // The first start writes what a workstation keeps; the runs after it are the figures.
        StartOnce(binary, env);
        std::vector<double> runs;
        for (int i = 0; i < kRuns; ++i) runs.push_back(StartOnce(binary, env));
        amb::bench::JudgeAbsolute(name + (clerk ? QStringLiteral(": start to its main window as a clerk of a centre")
                                                : QStringLiteral(": start to its main window")),
                                  amb::bench::Median(runs), 1000);
      }
    }
  });
}
