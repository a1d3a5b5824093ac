#include "EngTechOpeners.h"

#include "CustomMainForm.h"
#include "EngMainForm.h"
#include "GridEngCrs.h"

void RegisterEngTechOpeners() {
  RegisterEngOpener(QStringLiteral("nCross"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TgridEngCrs>();
  });
}
