#pragma once
// The workstation the forms' cases print on: the current database on the test cluster, the
// settings store, the prompter and framework hooks, legal entity 1 current and the forms'
// settings read afresh.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "Firm.h"
#include "LibMainHooks.h"
#include "MfDocReport.h"
#include "MfRepCfg.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"
#include "XLObjectSimple.h"

#include <gtest/gtest.h>
#include <memory>

namespace formstest {

struct TFormsWorkstation {
  void OpenWorkstation() {
    Db = amb::test::OpenTestWorkstation({.SettingsStore = true, .FormList = false});
    ASSERT_TRUE(Db);
    InstallLibMainHooks();
    Arm = amb::test::NewCurrentArm();
    SetCurrentFirmCode(1);
    FreeMfFormCfgs();
  }
  void CloseWorkstation() {
    MfActExecHook = nullptr;
    XLPrintWorkbookHook = nullptr;
    FreeMfFormCfgs();
    Arm.reset();
    ResetFirmState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};

}  // namespace formstest
