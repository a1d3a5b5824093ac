#pragma once
// How a benchmark judges a figure against its goal: the measured step and its bare SQL run in
// turn in one process, the median of each taken, and one verdict line printed. The lines of a
// run are also appended to the file AMB_BENCH_VERDICTS names, for the run's closing table.
#include "Currency.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TDataSet;
class TField;

namespace amb::bench {

struct TVerdict {
  QString What;
  double Ms = 0;
  double BareMs = 0;  // 0: an absolute goal
  double Goal = 0;    // a ratio to the bare figure, or milliseconds when there is no bare one
  bool Met = false;
};

// Goals of the suite's figures.
constexpr double kListGoal = 2.0;    // a list's first screen against its bare SQL
constexpr double kReportGoal = 1.2;  // a report against its bare SQL
constexpr double kCheckedSaveGoal = 1.5;  // a clerk's save against the same save on an unchecked copy

// Measure and Bare run alternately Runs times (one warm-up pair first, then PinToCpus); the
// ratio of their medians is judged against Goal. After each step Settle, when given, runs
// untimed, and what the step left running on the server of any open database is finished (the
// server's work a step left behind must not be charged to the next). Prints "<what>: <ms> ms,
// bare <ms> ms, ratio <x> (goal ≤ <y>): met".
TVerdict Judge(const QString& What, double Goal, const std::function<void()>& Measure, const std::function<void()>& Bare, int Runs = 5,
               const std::function<void()>& Settle = {});

// Puts this thread on one CPU and every session of the open databases (the program's own, the
// one kept for lists, a plain connection of a bare statement) together on another. The machine's CPUs run at
// different speeds and a server process keeps the CPU it started on: a step and its bare
// statement, read on different connections, would otherwise be timed at different speeds.
// Parallel workers stay free. Does nothing with fewer than three CPUs or without the right.
void PinToCpus();
// The window's rows against the bare statement's, compared before timing: without the same rows
// the ratio means nothing. Prints "<what>: <n> rows, digest <hex>, the same in both"; throws
// naming the counts and the first row that differs.
void CheckSameRows(const QString& What, const QStringList& Shown, const QStringList& Hand);

// Every row of Ds from its first, Fields joined by "|": a number as its exact value (no trailing
// zeros, a float and a numeric of one value alike), a date as its day, text trimmed, a null as
// "-"; a window's data set and a bare query read alike.
QStringList RowsText(TDataSet* Ds, const QStringList& Fields);
// One cell as RowsText writes it; a sum the program holds as money, as RowsText writes a number.
QString CellText(TField* F);
QString CellText(Currency C);

// A figure measured elsewhere against an absolute goal in milliseconds:
// "<what>: <ms> ms (goal ≤ <y> ms): met".
TVerdict JudgeAbsolute(const QString& What, double Ms, double GoalMs);

// A figure and its bare one measured elsewhere, judged as Judge does.
TVerdict JudgeFigures(const QString& What, double Ms, double BareMs, double Goal);

// The exit code of a benchmark whose figures ran but missed a goal: apart from a failure's 1.
constexpr int kGoalMissedExitCode = 3;

// kGoalMissedExitCode when any verdict of this process was not met, else 0: the benchmark's
// exit code.
int VerdictExitCode();

}  // namespace amb::bench
