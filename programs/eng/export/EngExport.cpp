#include "EngExport.h"

#include "CouToMainExport.h"
#include "EngMainForm.h"
#include "ExportSettings.h"
#include "GridEngObj.h"

void InstallEngExport() {
  RegisterEngOpener(QStringLiteral("nExport"), [](QWidget*) { ExportChangedToMain(); });
  RegisterEngOpener(QStringLiteral("nExportCfg"), [](QWidget*) { ShowExportSettings(); });
  EngObjHooks::ExportMarked = [](QWidget*, const std::vector<int>& Keys) {
    return ExportMarkedToMain(nullptr, QList<int>(Keys.begin(), Keys.end()));
  };
}
