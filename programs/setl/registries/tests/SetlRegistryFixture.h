#pragma once
// Registry window tests on the real test cluster: the program's database, settings store and a
// workstation with its settlement sections, the registries' rights granted.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "SetlRight.h"
#include "SetlSection.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class SetlRegistryTestBase : public ::testing::Test {
protected:
  // After the test's rows are in: opens the workstation with the sections Names, their settings
  // loaded when LoadSettings.
  void OpenWorkstation(std::initializer_list<QString> Names, bool LoadSettings) {
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    InstallPrompterHooks();
    if (!FormList()) CreateFormList();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    for (const QString& name : Names) {
      auto* s = static_cast<TSetlSection*>(Arm->AddSection(ArmSectionClass<TSetlSection>(), name));
      s->SetDatabase(Db);
      s->Open();
      if (LoadSettings) {
        ASSERT_TRUE(s->LoadSettings());
      }
    }
    SetlRights()->Actions = MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort});
    SetlRights()->CanImport = SetlRights()->CanExport = true;
  }
  void TearDown() override {
    Arm.reset();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // A registry list of Kind over every date, shown as the menu shows it; answers its columns.
  template <class TList, class TKind>
  static QStringList ShowRegistryList(TList& List, TKind Kind) {
    List.SetRegistryKind(Kind);
    List.FltDateReg->SetIsOn(false);
    List.show();
    QApplication::processEvents();
    QStringList columns;
    List.GetColumns(columns);
    return columns;
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};
