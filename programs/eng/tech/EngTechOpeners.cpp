/*
 * Sets up the shared technical windows for eng and registers their openers by menu item name. The
 * shared settings are made first, before an opener can create a window that depends on them.
 */
#include "EngTechOpeners.h"

#include "CustomMainForm.h"
#include "EngMainForm.h"
#include "GridCrsEmpty.h"
#include "GridEngCrs.h"
#include "GridEngoClu.h"
#include "ImageForm.h"
#include "GridEngoFrn.h"

void RegisterEngTechOpeners() {
  RegisterImageConfig();
  // eng keeps no count of entrance-door keys.
  TGridEngoClu::WithEntranceKeys = false;
  RegisterEngOpener(QStringLiteral("nClues"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridEngoClu>();
  });
  RegisterEngOpener(QStringLiteral("nCross"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TgridEngCrs>();
  });
  RegisterEngOpener(QStringLiteral("nFrontiers"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TgridEngoFrn>();
  });
  RegisterEngOpener(QStringLiteral("nFreeClues"), [](QWidget* Main) {
    auto* main = qobject_cast<TCustomMainForm*>(Main);
    if (!main) return;
    // Built by hand instead of by the short OpenWindow form because the list needs its date, today
    // at the time of opening.
    main->OpenWindow(QStringLiteral("TgridCrsEmpty"), [](QWidget* Owner) -> QWidget* {
      auto* list = new TgridCrsEmpty(Owner);
      list->SetDate(TDateTime::Today());
      return list;
    });
  });
}
