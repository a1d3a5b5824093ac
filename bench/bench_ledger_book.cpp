// The book of entries on the office data set (a year of entries written day by day): the time
// from opening the window until its first screen is painted, for the last month and for the
// whole year, against its own statement read to the same screen; with the show-sum label, and
// the time of "Общая сумма" over the same condition. The window is painted offscreen.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FltNumeric.h"
#include "GridProv.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;

using amb::bench::Median;

// The book opened on Period (June, or the whole year) until its grid painted the first cells.
double FirstScreen(bool WholeYear, bool ShowSum, int& Rows, QString* Sql = nullptr) {
  SettingsStore()->WriteString(QStringLiteral("buh"), QStringLiteral("BuhGridProvShowSum"), ShowSum ? QStringLiteral("1") : QStringLiteral("0"));
  QElapsedTimer t;
  t.start();
  auto book = std::make_unique<TGridProv>();
  book->NonModal = true;
  book->AskFilter = false;
  book->KeepAskFilter = false;
  book->resize(1200, 800);
  book->FltDateReg->SetMinValue(TDateTime::EncodeDate(2025, WholeYear ? 1 : 12, 1).Value());
  book->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2025, 12, 31).Value());
  book->FltDateReg->SetMinOn(true);
  book->FltDateReg->SetMaxOn(true);
  int painted = 0;
  book->Grid->OnDrawColumnCell = [&painted](TAmbDBGrid*, QPainter*, const QRect&, TColumn*, TGridDrawState) { ++painted; };
  book->Execute();
  while (painted == 0 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double ms = t.nsecsElapsed() / 1e6;
  Rows = book->GetDataSet()->RowCount();
  if (Sql)
    if (auto* q = dynamic_cast<TAmbQuery*>(book->GetDataSet())) *Sql = q->SQL().Text();
  return ms;
}

double FilterSum(bool WholeYear, Currency& Sum) {
  auto book = std::make_unique<TGridProv>();
  book->BudgetLimit = 1;
  book->FltDateReg->SetMinValue(TDateTime::EncodeDate(2025, WholeYear ? 1 : 12, 1).Value());
  book->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2025, 12, 31).Value());
  book->FltDateReg->SetMinOn(true);
  book->FltDateReg->SetMaxOn(true);
  QElapsedTimer t;
  t.start();
  int count = 0;
  book->FilterTotals(count, Sum);
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    const QString conninfo = cluster.ConnInfo();
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(conninfo);
    amb::bench::TCentreArm arm(1);
    auto* section = static_cast<TBuhSection*>(arm.AddSection(ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия")));
    section->SetDatabase(db);
    SetCurrentPlanId(QStringLiteral("P1"));
    SetCurrentBudCode(1);

    std::printf("book of entries of the year, budget 1 of 3\n");
    for (bool year : {false, true}) {
      // The bare figure: the book's own statement read to the same first screen, without the
      // window.
      int rows = 0;
      QString sql;
      FirstScreen(year, false, rows, &sql);
      amb::bench::Judge(
          QStringLiteral("chiefacc: book of entries, first screen of %1").arg(year ? QStringLiteral("the year") : QStringLiteral("December")),
          amb::bench::kListGoal, [&] { FirstScreen(year, false, rows); },
          [&] {
            TAmbQuery q;
            q.SetDatabaseName(db->DatabaseName);
            q.SQL().SetText(sql);
            q.Open();
            for (int i = 0; i < 40 && !q.Eof(); ++i) q.Next();
          },
          5, [&] { db->FinishPending(); });
      std::vector<double> ms;
      for (int r = 0; r < 3; ++r) ms.push_back(FirstScreen(year, true, rows));
      std::printf("  with the show-sum label on: %.1f ms\n", Median(ms));
    }
    for (bool year : {false, true}) {
      std::vector<double> ms;
      Currency sum;
      for (int r = 0; r < kRuns; ++r) ms.push_back(FilterSum(year, sum));
      std::printf("  \"Общая сумма\", %s: %.1f ms (sum %s)\n", year ? "whole year" : "December", Median(ms), qPrintable(sum.ToString(2)));
    }
    FreeSettingsStore();
  });
}
