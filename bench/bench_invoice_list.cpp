// The invoice list "Счета" over 100,000 invoices (a year of outgoing and incoming invoices, with
// blocks, taxes, entries, allocations of 150,000 payments and a few notices): the time from
// opening the window on one month until its first screen is painted (the work table built, the
// list opened, the totals read and the table dropped), and a refresh of the open list.
// Starts a throw-away cluster of its own; the window is painted offscreen.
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

void Generate(const QString& ConnInfo) {
  amb::pg::PgConnection c(ConnInfo);
  c.Exec(QStringLiteral(
      "INSERT INTO Firm (code, shifr, name) SELECT g, 'К' || g, 'Клиент ' || g FROM generate_series(1, 2000) g;"
      "INSERT INTO bill (keybill, keygroup, FlgDir, Place, CodeType, NumReg, DateReg, NumTrb, DateTrb, SprPay, CodePay, SprRec, CodeRec,"
      "                  SumPrc, SumPay, SumStr, PMonth, PYear, Reg, Comm)"
      " SELECT i, i, i % 4 / 3, '01', 0, i::text, timestamp '2025-01-01' + ((i - 1) * 365 / 100000) * interval '1 day', i::text,"
      "        timestamp '2025-01-01' + ((i - 1) * 365 / 100000) * interval '1 day', 1, i % 2000 + 1, 1, (i * 7) % 2000 + 1,"
      "        1000 + i % 977, 0, 0, ((i - 1) * 12 / 100000) + 1, 2025, 20, 'Счет ' || i FROM generate_series(1, 100000) i;"
      "INSERT INTO listblc (keyBlc, KeyBill, SumAll) SELECT i, i, 1000 + i % 977 FROM generate_series(1, 100000) i;"
      "INSERT INTO listtax (keylst, keybill, keyblc, sumall) SELECT i, i, i, (1000 + i % 977) / 6 FROM generate_series(1, 100000) i;"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id, Deb, Cre, SumPrv, DateReg)"
      " SELECT CASE WHEN i % 3 = 0 THEN 'listblc' ELSE 'bill' END, i, '205.31', '401.10', 1000, timestamp '2025-01-01' FROM generate_series(1, 100000) i;"
      "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr, Reg, Place)"
      " SELECT i, i, 0, i::text, timestamp '2025-01-01' + ((i - 1) * 365 / 150000) * interval '1 day', 1, i % 2000 + 1, 700, 700, 0, 20, '03'"
      "  FROM generate_series(1, 150000) i;"
      "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay)"
      " SELECT i, (i - 1) % 100000 + 1, i, timestamp '2025-01-01', 700 FROM generate_series(1, 150000) i;"
      "UPDATE bill b SET SumPay = s.p FROM (SELECT KeyBill, SUM(SumPay) p FROM listpay GROUP BY KeyBill) s WHERE s.KeyBill = b.keybill;"
      "INSERT INTO AmbNotice (ID, Doc_Id, Table_Id) SELECT i, i * 50, 'bill' FROM generate_series(1, 2000) i;"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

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
    Generate(conninfo);
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(conninfo);
    if (!OpenSettingsStore()) throw std::runtime_error("no settings store");
    TCustomArm arm;
    arm.SetAsCurrent();
    auto* cou = static_cast<TCouSection*>(arm.AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    cou->CouNo = 20;
    auto* bil = static_cast<TInvoiceSection*>(arm.AddSection(ArmSectionClass<TInvoiceSection>(), QStringLiteral("Bil")));
    bil->SetDatabase(db);
    bil->PlaceBill = QStringLiteral("01");

    std::printf("invoice list over 100,000 invoices and 150,000 payments, one month (median of %d)\n", kRuns);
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
