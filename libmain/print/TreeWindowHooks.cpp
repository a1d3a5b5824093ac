/*
 * Installs lambdas into the TreeWindowHooks slots, so tree windows can create and run the exporter
 * and the totals calculator as plain QObjects. The Run hooks cast back to the concrete class and
 * do nothing for any other object.
 */
#include "TreeWindowHooks.h"

#include "DataToExcel.h"
#include "GridPrintParms.h"
#include "SavedGridReports.h"
#include "TreeCustomDataSet.h"

void InstallTreeWindowHooks() {
  TreeWindowHooks::CreateExcelExporter = [](QObject* Owner) -> QObject* { return new TTreeToExcel(Owner); };
  TreeWindowHooks::RunExcelExporter = [](QObject* Exporter, const QString& Title, ITreeExportList* Tree) {
    auto* x = qobject_cast<TTreeToExcel*>(Exporter);
    if (!x) return;
    x->Title = Title;
    x->Tree = Tree;
    x->Export(true);
  };
  TreeWindowHooks::CreateTotals = [](QObject* Owner) -> QObject* { return new TCalcTreeTotal(Owner); };
  TreeWindowHooks::RunTotals = [](QObject* Calculator, ITreeExportList* Tree, TCustomGridPrintParms* Parms) {
    auto* totals = qobject_cast<TCalcTreeTotal*>(Calculator);
    if (!totals) return;
    totals->Tree = Tree;
    // Other print parameters, or none, leave the calculator's format as it was.
    if (auto* parms = dynamic_cast<TGridPrintParms*>(Parms)) totals->DisplayFormat = parms->Totals.Format;
    totals->ShowTotals();
  };
  TreeWindowHooks::ReportsFolder = [] {
    if (ReportsDir.isEmpty()) ReadReportsDir();
    return ReportsDir;
  };
}
