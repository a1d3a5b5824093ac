#pragma once
// paydoc's main window on the test database as the window tests drive it: the workstation of
// centre 20 with its payment section, lists opening without asking for their filter first.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "BankArm.h"
#include "BnkSection.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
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

// The session paydoc's window tests run in, on the test database, and the workstation of the
// bank statements.
class PaydocSessionTest : public ::testing::Test {
protected:
  // After the test's own rows are in: the settings store and the user's settings file, the
  // list of forms, the prompter's and the library's hooks.
  void OpenSession() {
    Db = amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    OpenUserSettingsFile();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallLibMainHooks();
  }
  // A bare workstation made current: the accounting on the current database, centre 20 and the
  // bank section on account 3.
  void OpenBankWorkstation() {
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")))->SetDatabase(Db);
    Cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    Bank = static_cast<TBnkSection*>(Arm->AddSection(ArmSectionClass<TBnkSection>(), QStringLiteral("BANK")));
    Bank->SetCurrentAccount(Variant(3));
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  TCouSection* Cou = nullptr;
  TBnkSection* Bank = nullptr;
};

class PaydocWorkstationTest : public PaydocSessionTest {
protected:
  // After the test's own rows are in: the session and the main window.
  void OpenWorkstation() {
    OpenSession();
    if (HasFatalFailure()) return;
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

  std::unique_ptr<TTestMainForm> Main;
  std::function<bool(QWidget*, int&)> Execute;
  // The list windows opened so far.
  int Executed = 0;
};
