/*
 * Opens the test database as the current one, adds the requested shell pieces around it and makes
 * a workstation object current.
 */
#include "TestWorkstation.h"

#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "Prompter.h"
#include "TestDatabase.h"

namespace amb::test {

TAmbDatabase* OpenTestWorkstation(TWorkstationParts Parts) {
  TAmbDatabase* db = OpenCurrentOnTest();
  // A failure returns before the form list and the hooks are set up, with the database already
  // opened.
  if (Parts.SettingsStore && !OpenSettingsStore()) return nullptr;
  if (Parts.UserSettings) OpenUserSettingsFile();
  if (Parts.FormList && !FormList()) CreateFormList();
  InstallPrompterHooks();
  return db;
}

std::unique_ptr<TCustomArm> NewCurrentArm() {
  auto arm = std::make_unique<TCustomArm>();
  arm->SetAsCurrent();
  return arm;
}

}  // namespace amb::test
