/*
 * Times a step against a bare counterpart, or takes figures already measured, and turns them into
 * a verdict that is printed and optionally appended to a file. Judge warms both sides up, pins the
 * processes, takes medians of alternating runs and passes them to JudgeFigures; that and
 * JudgeAbsolute both end in Report. Report also sets a process-wide flag, from which
 * VerdictExitCode makes the exit code, so that code is asked for after the last verdict.
 * Separately, RowsText and CellText turn a data set into plain text, so CheckSameRows can prove
 * that both sides read the same rows.
 */
#include "Verdict.h"
#include "AmbDatabase.h"
#include "DataSet.h"
#include "FieldConvert.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <libpq-fe.h>
#include <sched.h>

namespace amb::bench {
namespace {

// Set by Report on a missed goal and not cleared again, so one miss decides the exit code whatever
// passes later.
bool gAnyMissed = false;

// Takes a copy, so sorting leaves the caller's order alone. It needs at least one value; of an
// even count it takes the upper middle one, so 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Ms(const std::function<void()>& Step) {
  QElapsedTimer t;
  t.start();
  Step();
  return t.nsecsElapsed() / 1e6;
}

QString Num(double X) { return QString::number(X, 'f', X < 10 ? 2 : 1); }

TVerdict Report(TVerdict v) {
  // A bare time of zero marks an absolute goal in milliseconds; JudgeFigures keeps its bare time
  // above zero, so its verdicts come out as ratios.
  const bool ratio = v.BareMs > 0;
  const QString line = ratio ? QStringLiteral("%1: %2 ms, bare %3 ms, ratio %4 (goal ≤ %5): %6")
                                   .arg(v.What, Num(v.Ms), Num(v.BareMs), QString::number(v.Ms / v.BareMs, 'f', 2), QString::number(v.Goal),
                                        v.Met ? QStringLiteral("met") : QStringLiteral("NOT MET"))
                             : QStringLiteral("%1: %2 ms (goal ≤ %3 ms): %4")
                                   .arg(v.What, Num(v.Ms), QString::number(v.Goal), v.Met ? QStringLiteral("met") : QStringLiteral("NOT MET"));
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
  if (!v.Met) gAnyMissed = true;
  const QString file = qEnvironmentVariable("AMB_BENCH_VERDICTS");
  if (!file.isEmpty()) {
    QFile f(file);
    if (f.open(QIODevice::Append)) {
      // An absolute verdict puts a dash in the bare and ratio cells, so each row has the same six
      // columns.
      const QStringList cells{v.What, Num(v.Ms), ratio ? Num(v.BareMs) : QStringLiteral("-"),
                              ratio ? QString::number(v.Ms / v.BareMs, 'f', 2) : QStringLiteral("-"),
                              ratio ? QStringLiteral("≤ %1").arg(v.Goal) : QStringLiteral("≤ %1 ms").arg(v.Goal),
                              v.Met ? QStringLiteral("met") : QStringLiteral("NOT MET")};
      f.write((cells.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
  }
  return v;
}

// The CPUs this process may use, as it started.
std::vector<int> AllowedCpus() {
  // Read once and kept, because PinTo later narrows this process to one CPU: a fresh reading in
  // the next Judge would find just that one. If the call fails the list stays empty and nothing is
  // pinned.
  static const std::vector<int> cpus = [] {
    std::vector<int> v;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
      for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) v.push_back(c);
    return v;
  }();
  return cpus;
}

void PinTo(pid_t Pid, int Cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(Cpu, &set);
  sched_setaffinity(Pid, sizeof set, &set);
}

// What a step left running on the server of any open connection (a pipeline's COMMIT, a list's
// cursor materialising) is finished before the next step is timed, so neither side pays for the
// other's.
void FinishServerWork() {
  TAmbDatabaseList& list = DatabaseList();
  for (int i = 0; i < list.Count(); ++i) {
    TAmbVirtualDatabase* db = list.Items(i);
    if (!db || !db->Connected()) continue;
    db->FinishPending();
    db->FinishListsPending();
  }
}

}  // namespace

void PinToCpus() {
  const std::vector<int> cpus = AllowedCpus();
  // With fewer than three CPUs nothing is pinned. With CPUs 0 to 7 the server gets 7 and the
  // client 6, which leaves the others to the rest of the machine.
  if (cpus.size() < 3) return;
  const int server = cpus[cpus.size() - 1], client = cpus[cpus.size() - 2];
  PinTo(0, client);
  // Every session of the benchmark's databases, also a plain connection a bare statement may
  // run on, goes to the same CPU.
  TAmbDatabaseList& list = DatabaseList();
  for (int i = 0; i < list.Count(); ++i) {
    TAmbVirtualDatabase* db = list.Items(i);
    if (!db || !db->Connected()) continue;
    // A separate connection does the looking up, so the measured session runs no extra statement;
    // the query leaves out this connection's own backend.
    PGconn* c = PQconnectdb(db->ConnInfo().toUtf8().constData());
    if (PQstatus(c) == CONNECTION_OK) {
      PGresult* r = PQexec(c, "SELECT pid FROM pg_stat_activity WHERE datname=current_database() AND backend_type='client backend'"
                              " AND pid<>pg_backend_pid()");
      if (PQresultStatus(r) == PGRES_TUPLES_OK)
        for (int row = 0; row < PQntuples(r); ++row) PinTo(pid_t(std::atoi(PQgetvalue(r, row, 0))), server);
      PQclear(r);
    }
    // libpq needs this for a failed connection too, as PQconnectdb still hands back an object to
    // free.
    PQfinish(c);
  }
}

TVerdict Judge(const QString& What, double Goal, const std::function<void()>& Measure, const std::function<void()>& Bare, int Runs,
               const std::function<void()>& Settle) {
  // The caller's Settle goes first, so work it leaves on a connection is also finished before the
  // next timing starts.
  const auto settle = [&] {
    if (Settle) Settle();
    FinishServerWork();
  };
  // One untimed run of each side fills the caches and opens connections made on first use, which
  // must exist before PinToCpus looks for their sessions.
  Measure();
  settle();
  Bare();
  settle();
  PinToCpus();
  std::vector<double> m, b;
  // The sides take turns, so a slow spell of the machine falls on both rather than on one. Runs
  // must be at least one for Median.
  for (int r = 0; r < Runs; ++r) {
    m.push_back(Ms(Measure));
    settle();
    b.push_back(Ms(Bare));
    settle();
  }
  return JudgeFigures(What, Median(m), Median(b), Goal);
}

void CheckSameRows(const QString& What, const QStringList& Shown, const QStringList& Hand) {
  if (Shown == Hand) {
    const QByteArray digest = QCryptographicHash::hash(Shown.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    std::printf("%s: %lld rows, digest %s, the same in both\n", qPrintable(What), static_cast<long long>(Shown.size()), digest.constData());
    std::fflush(stdout);
    return;
  }
  // Finds the first difference. If one list is the start of the other, it stops at the shorter
  // length: 3 rows against 5 reports row 4, with an empty text for the missing one.
  qsizetype i = 0;
  while (i < Shown.size() && i < Hand.size() && Shown[i] == Hand[i]) ++i;
  throw std::runtime_error((QStringLiteral("the bare statement does not give the %1's rows: %2 against %3 rows, row %4: %5 against %6")
                                .arg(What)
                                .arg(Shown.size())
                                .arg(Hand.size())
                                .arg(i + 1)
                                .arg(i < Shown.size() ? Shown[i] : QString(), i < Hand.size() ? Hand[i] : QString()))
                               .toStdString());
}

namespace {

// A number as its exact value: a decimal's digits as the server sent them, a float's shortest
// text that reads back as it, both without trailing zeros, so 1.5 of a float and 1.50 of a
// numeric read alike and 1.005 never passes for 1.00.
QString ExactNumber(TField* F) {
  QString text;
  if (amb::IsDecimalFieldType(F->DataType()) && F->StorageValue().IsStringType())
    text = F->StorageValue().ToString();
  else if (F->DataType() == ftCurrency)
    return CellText(F->AsCurrency());
  else
    text = QString::number(F->AsFloat(), 'g', QLocale::FloatingPointShortest);
  QString exact;
  return amb::NormalizeDecimalText(text, exact) ? exact : text;
}

}  // namespace

QString CellText(Currency C) {
  const QString text = C.ToString();
  QString exact;
  return amb::NormalizeDecimalText(text, exact) ? exact : text;
}

QString CellText(TField* F) {
  if (F->IsNull()) return QStringLiteral("-");
  switch (F->DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return ExactNumber(F);
    case ftDate:
    case ftDateTime:
    // The time of day is dropped, so two moments of the same day compare as equal.
    case ftTimeStamp: return F->AsDateTime().ToDate().toString(Qt::ISODate);
    default: return F->AsString().trimmed();
  }
}

// Walks the data set from its first row and leaves it at the end. Cells follow the order of
// Fields, so the other side's rows must be built in that order.
QStringList RowsText(TDataSet* Ds, const QStringList& Fields) {
  QStringList rows;
  for (Ds->First(); !Ds->Eof(); Ds->Next()) {
    QStringList r;
    for (const QString& name : Fields) r << CellText(Ds->FieldByName(name));
    rows << r.join(QLatin1Char('|'));
  }
  return rows;
}

TVerdict JudgeFigures(const QString& What, double Ms, double BareMs, double Goal) {
  // The floor of 0.001 ms keeps the ratio from dividing by zero. For example, 12 ms against a bare
  // 10 ms with a goal of 1.25 is met, as the limit is 12.5 ms.
  TVerdict v{What, Ms, std::max(BareMs, 0.001), Goal, false};
  v.Met = v.Ms <= Goal * v.BareMs;
  return Report(v);
}

TVerdict JudgeAbsolute(const QString& What, double Ms, double GoalMs) {
  TVerdict v{What, Ms, 0, GoalMs, Ms <= GoalMs};
  return Report(v);
}

int VerdictExitCode() { return gAnyMissed ? kGoalMissedExitCode : 0; }

}  // namespace amb::bench
