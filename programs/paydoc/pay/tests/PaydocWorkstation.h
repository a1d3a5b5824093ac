#pragma once
// paydoc's main window on the test database as the window tests drive it: the workstation of
// centre 20 with its payment section, lists opening without asking for their filter first.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "FormDataSet.h"
#include "LibMainHooks.h"
#include "MainForm.h"
#include "PaySection.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

// The main window without its start-up questions.
class TTestMainForm : public paydoc::TMainForm {
public:
  bool StartWorkstation() override {
    ApplyVisibility();
    return true;
  }
};

class PaydocWorkstationTest : public ::testing::Test {
protected:
  // After the test's own rows are in: the settings store, the hooks and the main window.
  void OpenWorkstation() {
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    OpenUserSettingsFile();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallLibMainHooks();
    Execute = MainFormHooks::ExecuteListWindow;
    MainFormHooks::ExecuteListWindow = [this](QWidget* Form, int& Result) {
      if (auto* list = qobject_cast<TFormDataSet*>(Form)) {
        list->AskFilter = false;
        list->KeepAskFilter = false;
      }
      ++Executed;
      return Execute ? Execute(Form, Result) : false;
    };
    Main = std::make_unique<TTestMainForm>();
    Cou = static_cast<TCouSection*>(Main->Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    Main->Arm->AddSection(ArmSectionClass<TPaySection>(), QStringLiteral("Pay"));
  }
  // Rows put on the test cluster and the settings kept there emptied, then the workstation.
  void OpenWorkstationOn(const char* Rows) {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QString::fromUtf8(Rows));
    Admin->Exec(QStringLiteral("DELETE FROM AmbIniFile;"));
    OpenWorkstation();
  }
  void TearDown() override {
    Main.reset();
    MainFormHooks::ExecuteListWindow = Execute;
    FreeSettingsStore();
    FreeCurrentDatabase();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TTestMainForm> Main;
  TCouSection* Cou = nullptr;
  std::function<bool(QWidget*, int&)> Execute;
  // The list windows opened so far.
  int Executed = 0;
};
