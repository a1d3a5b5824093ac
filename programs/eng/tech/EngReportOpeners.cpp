/*
 * Registers the openers of the report items and of the two state checks in the utilities menu,
 * keyed by the items' object names. Most open a grid through the main form and do nothing when the
 * passed widget is not a TCustomMainForm. The period report ignores the widget, and the false
 * alarm analysis passes it on to its own form.
 */
#include "EngReportOpeners.h"

#include "CustomMainForm.h"
#include "EngMainForm.h"
#include "PrForm.h"
#include "RepSrbForm.h"
#include "GridFalseCall.h"
#include "GridFalseCallDetail.h"
#include "GridFlatJournal.h"
#include "GridObjByAgr.h"
#include "GridRepEngSrbAll.h"
#include "GridTcoChg.h"

void RegisterEngReportOpeners() {
  RegisterEngOpener(QStringLiteral("nRepStates"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridTcoChg>();
  });
  RegisterEngOpener(QStringLiteral("nFlatJrn"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridFlatJournal>();
  });
  RegisterEngOpener(QStringLiteral("nFalseByMonths"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridFalseCallDetail>();
  });
  RegisterEngOpener(QStringLiteral("nFalseOfYear"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridFalseCall>();
  });
  RegisterEngOpener(QStringLiteral("nRepSrbAll"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridRepEngSrbAll>();
  });
  // A plain item: it prints, or shows the workbook where the program prefers a preview.
  RegisterEngOpener(QStringLiteral("nRepSrbOnPeriod"), [](QWidget*) {
    // The preview hook may be unset, so it is tested before the call. Set and answering true it
    // gives kind 2, the preview; unset or answering false it gives kind 1, printing.
    RunRepSrabOnPeriod(PrnDefaultShowPreview && PrnDefaultShowPreview() ? 2 : 1);
  });
  RegisterEngOpener(QStringLiteral("nCheckAgo"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridObjByAgr>();
  });
  RegisterEngOpener(QStringLiteral("nCheckMns"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridCluByAgr>();
  });
  RegisterEngOpener(QStringLiteral("nFalseAnalysis"), [](QWidget* Main) { ShowRepSrbForm(Main); });
}
