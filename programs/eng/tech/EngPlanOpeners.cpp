/*
 * Registers openers for planning, inspection and cross-connection items under the object names
 * TFormMain gives them. Most openers cast the passed widget to TCustomMainForm and do nothing if
 * it is of another type; the two simple reports take the widget as it is.
 */
#include "EngPlanOpeners.h"

#include "CustomMainForm.h"
#include "EngMainForm.h"
#include "GridCrsMag.h"
#include "GridFitGraph.h"
#include "GridInsSug.h"
#include "RepSimpl.h"
#include "WindowActions.h"

void RegisterEngPlanOpeners() {
  RegisterEngOpener(QStringLiteral("nSchedTmp"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridFitGraph>();
  });
  RegisterEngOpener(QStringLiteral("nSugCtrl"), [](QWidget* Main) {
    auto* main = qobject_cast<TCustomMainForm*>(Main);
    if (!main) return;
    main->OpenWindow(QStringLiteral("TGridInsSug"), [](QWidget* Owner) -> QWidget* {
      auto* w = new TGridInsSug(Owner);
      // Filter prompt and actions are set before the window is handed back. The set has no adding,
      // deleting or copying, as this item is for following up existing suggestions.
      w->AskFilter = true;
      w->SetActions(MakeActionSet({actChange, actView, actFilter, actSort}));
      return w;
    });
  });
  RegisterEngOpener(QStringLiteral("nInsStat"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TgridPrsObs>();
  });
  RegisterEngOpener(QStringLiteral("nInsScreen"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TgridPrsScr>();
  });
  RegisterEngOpener(QStringLiteral("nRepUU"), [](QWidget* Main) { ShowPltSimpl(Main); });
  RegisterEngOpener(QStringLiteral("nRepOps"), [](QWidget* Main) { ShowAprSimpl(Main); });
  RegisterEngOpener(QStringLiteral("nCrossJrn"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridCrsMag>();
  });
}
