// The book of entries over 1,000,000 entries (one year written day by day, 200 accounts, 3
// budgets): the time from opening the window until its first screen is painted, for the last
// month and for the whole year, with and without the show-sum label, and the time of "Общая
// сумма" over the same condition.
// Starts a throw-away cluster of its own; the window is painted offscreen.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FltNumeric.h"
#include "GridProv.h"
#include "PgConnection.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 5;

void Generate(const QString& ConnInfo) {
  amb::pg::PgConnection c(ConnInfo);
  c.Exec(QStringLiteral("SET synchronous_commit = on"));
  c.Exec(QStringLiteral(
      "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin)"
      " SELECT 'P1', (100 + g / 10)::text, (100 + g / 10)::text, 'Счет', 1, g % 3, 0, 1 FROM generate_series(0, 199, 10) g;"
      "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin)"
      " SELECT 'P1', (100 + g / 10)::text || '.' || (g % 10), (g % 10)::text, 'Субсчет', 0, (g / 10) % 3, 0, 1 FROM generate_series(0, 199) g;"
      "INSERT INTO BuhSrcFin (Id, shifr, name) VALUES (1,'1','Бюджет 1'), (2,'2','Бюджет 2'), (3,'3','Бюджет 3');"
      "INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (1,'P1','1','Касса');"
      "INSERT INTO BUHPROV (Plan_Id, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, CreCBC, SumPrv, Comm, ZhoCode, BudCode, Reg, DebReg, CreReg,"
      " Table_Id, Doc_Id)"
      " SELECT 'P1', timestamp '2025-01-01' + ((i - 1) * 365 / 1000000) * interval '1 day', timestamp '2025-01-01' + ((i - 1) * 365 / 1000000) * interval '1 day',"
      "  (i % 5000)::text, (100 + (i % 200) / 10)::text || '.' || (i % 10), (100 + ((i * 7) % 200) / 10)::text || '.' || ((i * 3) % 10),"
      "  '0702', '0702', (i % 9973) + 0.0125, 'Проводка ' || i, 1, i % 3 + 1, 1, 1, 1, 'bench', i / 3 FROM generate_series(1, 1000000) i;"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

using amb::bench::Median;

// The book opened on Period (June, or the whole year) until its grid painted the first cells.
double FirstScreen(bool WholeYear, bool ShowSum, int& Rows) {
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    const QString conninfo = cluster.ConnInfo();
    Generate(conninfo);
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(conninfo);
    if (!OpenSettingsStore()) throw std::runtime_error("no settings store");
    TCustomArm arm;
    arm.SetAsCurrent();
    auto* cou = static_cast<TCouSection*>(arm.AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    cou->CouNo = 1;
    auto* section = static_cast<TBuhSection*>(arm.AddSection(ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия")));
    section->SetDatabase(db);
    SetCurrentPlanId(QStringLiteral("P1"));
    SetCurrentBudCode(1);

    std::printf("book of entries over 1,000,000 entries, budget 1 of 3 (median of %d)\n", kRuns);
    for (bool year : {false, true})
      for (bool showSum : {false, true}) {
        std::vector<double> ms;
        int rows = 0;
        for (int r = 0; r < kRuns; ++r) ms.push_back(FirstScreen(year, showSum, rows));
        std::printf("  first screen, %s%s: %.1f ms (client holds %d rows); target <= 300 ms\n", year ? "whole year" : "December",
                    showSum ? ", show-sum label on" : "", Median(ms), rows);
      }
    for (bool year : {false, true}) {
      std::vector<double> ms;
      Currency sum;
      for (int r = 0; r < kRuns; ++r) ms.push_back(FilterSum(year, sum));
      std::printf("  \"Общая сумма\", %s: %.1f ms (sum %s)\n", year ? "whole year" : "December", Median(ms), qPrintable(sum.ToString(2)));
    }
    FreeSettingsStore();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
