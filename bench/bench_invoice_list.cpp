// The invoice list "Счета" on the office data set (a year of outgoing and incoming invoices, with
// blocks, taxes, entries and allocations of 150,000 payments): the time from
// opening the window on one month until its first screen is painted (the work table built, the
// list opened, the totals read and the table dropped), and a refresh of the open list.
// The window is painted offscreen.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BilCustomSection.h"
#include "Budget.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FltNumeric.h"
#include "GridBilInv.h"
#include "InvoiceArm.h"
#include "PgConnection.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;

using amb::bench::Median;

void SetMonth(TGridBilInv* List) {
  List->FltDateReg->SetMinValue(TDateTime::EncodeDate(2025, 6, 1).Value());
  List->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2025, 6, 30).Value());
  List->FltDateReg->SetMinOn(true);
  List->FltDateReg->SetMaxOn(true);
  List->FltDateReg->SetIsOn(true);
}

double FirstScreen(int& Rows, int& Count) {
  QElapsedTimer t;
  t.start();
  auto list = std::make_unique<TGridBilInv>();
  list->NonModal = true;
  list->AskFilter = false;
  list->KeepAskFilter = false;
  list->resize(1200, 800);
  SetMonth(list.get());
  int painted = 0;
  list->Grid->OnDrawColumnCell = [&painted](TAmbDBGrid*, QPainter*, const QRect&, TColumn*, TGridDrawState) { ++painted; };
  list->Execute();
  while (painted == 0 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double ms = t.nsecsElapsed() / 1e6;
  Rows = list->GetDataSet()->RowCount();
  Count = list->TotalCount;
  return ms;
}

double Refresh(TGridBilInv* List) {
  QElapsedTimer t;
  t.start();
  List->Reopen();
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    const QString conninfo = cluster.ConnInfo();
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(conninfo);
    if (!OpenSettingsStore()) throw std::runtime_error("no settings store");
    TCustomArm arm;
    arm.SetAsCurrent();
    auto* cou = static_cast<TCouSection*>(arm.AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    cou->CouNo = 1;
    auto* bil = static_cast<TInvoiceSection*>(arm.AddSection(ArmSectionClass<TInvoiceSection>(), QStringLiteral("Bil")));
    bil->SetDatabase(db);
    bil->PlaceBill = QStringLiteral("P1");

    std::printf("invoice list of the office data set, one month (median of %d)\n", kRuns);
    std::vector<double> first, again;
    int rows = 0, count = 0;
    for (int r = 0; r < kRuns; ++r) first.push_back(FirstScreen(rows, count));
    std::printf("  open to first screen (work table, list, totals): %.1f ms (%d invoices, client holds %d rows); target < 1000 ms\n",
                Median(first), count, rows);
    auto list = std::make_unique<TGridBilInv>();
    list->NonModal = true;
    list->AskFilter = false;
    list->KeepAskFilter = false;
    SetMonth(list.get());
    list->Execute();
    QCoreApplication::processEvents();
    for (int r = 0; r < kRuns; ++r) again.push_back(Refresh(list.get()));
    // The work table alone (the rest of a refresh is the list's opening and the totals).
    std::vector<double> build;
    for (int r = 0; r < kRuns; ++r) {
      QElapsedTimer t;
      t.start();
      list->FillTempTable();
      build.push_back(t.nsecsElapsed() / 1e6);
      list->Reopen();
    }
    std::printf("  of which the work table is built in: %.1f ms\n", Median(build));
    std::printf("  refresh of the open list: %.1f ms; totals %s / rest %s\n", Median(again), qPrintable(list->TotalSumPrc.ToString(2)),
                qPrintable(list->TotalSumRest.ToString(2)));
    list.reset();
    FreeSettingsStore();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
