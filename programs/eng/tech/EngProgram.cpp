#include "EngProgram.h"

#include "AppRefs.h"
#include "CustomMainForm.h"
#include "DbToolsHooks.h"
#include "EngMainForm.h"
#include "EngPlanOpeners.h"
#include "EngReportOpeners.h"
#include "EngServiceOpeners.h"
#include "GridEngAprs.h"
#include "EngTechOpeners.h"
#include "GridBilByAgh.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallEngProgram() {
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  RegisterEngReportConfigs();
  // The contract window's owner chooser offers the applications too.
  RegisterApplicationRefs();
  // An agreement's bills open from its window as they do in setl.
  InstallSetlBillHooks();
  // The equipment windows of common/guard, which cannot see this menu.
  RegisterEngOpener(QStringLiteral("nAprs"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TgridEngAprs>();
  });
  RegisterEngServiceOpeners();
  RegisterEngTechOpeners();
  RegisterEngReportOpeners();
  RegisterEngPlanOpeners();
}
