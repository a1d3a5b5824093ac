// tender walked through its menus and windows on the demo rows, as a clerk would.
#include "AmbApplication.h"
#include "Bank.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "Employee.h"
#include "Firm.h"
#include "Flat.h"
#include "MenuWalk.h"
#include "Nomenclature.h"
#include "Railway.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "StartTest.h"
#include "Subdivision.h"
#include "Tax.h"
#include "UserRef.h"
#include "TenderMainForm.h"
#include "TenderProgram.h"
#include "Workplace.h"
#include "ZakArm.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <iostream>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The references cached by an earlier test or by the walk belong to a database that is gone.
void ResetReferenceCaches() {
  ResetBankState();
  ResetBudgetState();
  ResetBuhRefs();
  ResetBuhState();
  ResetCouCaches();
  ResetEmployeeState();
  ResetFirmState();
  ResetFlatState();
  ResetNomenclatureState();
  ResetRailwayState();
  ResetSubdivisionState();
  ResetTaxState();
  ResetUserRefState();
  ResetWorkplaceState();
}

QList<amb::test::WalkMessage> Messages() { return {}; }

QStringList EmptyLists() {
  return {
      // common references: rows come with the shared demo
      U("Справочники → Номенклатура"),
      U("Конфигурация → Настройка Excel отчетов"),
  };
}

TEST(TenderWalk, EveryMenuItemAndWindow) {
  amb::test::ResetStartState();
  ResetReferenceCaches();
  const QString conninfo = amb::test::PrepareDemoStart();
  ASSERT_FALSE(conninfo.isEmpty());
  SetTenderOptions();
  CheckVersionOnStart = false;
  InstallTenderProgram();
  amb::test::ScriptedPrompter prompter;
  TMainForm main;
  main.show();
  QApplication::processEvents();
  ASSERT_TRUE(main.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();

  amb::test::WalkOptions options;
  options.ConnInfo = conninfo;
  options.Skips = amb::test::CommonWalkSkips();
  options.Messages = Messages();
  options.EmptyLists = EmptyLists();
  // tender has no settings dialog of its own: the item saves the sections' settings.
  options.Silent << amb::test::WalkSkip{QStringLiteral("nArmSet"), QStringLiteral("saves the sections' settings")};
  const amb::test::WalkResult result = amb::test::WalkProgramMenus(&main, options);
  std::cout << result.Summary().toStdString() << std::endl;
  EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(QLatin1Char('\n')).toStdString();
  main.close();
  QApplication::processEvents();
  amb::test::ResetStartState();
  ResetReferenceCaches();
}

}  // namespace
