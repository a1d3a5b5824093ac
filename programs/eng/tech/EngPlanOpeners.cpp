#include "EngPlanOpeners.h"

#include "CustomMainForm.h"
#include "EngMainForm.h"
#include "GridFitGraph.h"

void RegisterEngPlanOpeners() {
  RegisterEngOpener(QStringLiteral("nSchedTmp"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridFitGraph>();
  });
}
