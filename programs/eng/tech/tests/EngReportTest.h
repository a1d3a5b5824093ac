#pragma once
// The fixture of the engineering reports' tests: the test cluster seeded with each test's own
// rows, the current database open on it under a workstation, and a prompter under which any
// message of a window fails the test.
#include "AmbDatabase.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QString>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

class EngReportTest : public ::testing::Test {
protected:
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<amb::test::ScriptedPrompter> Prompts;

  // Runs Sql on the cluster, then opens the current database and the workstation.
  void Seed(const QString& Sql) {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(Sql);
    amb::test::OpenCurrentOnTest();
    InstallLibMainHooks();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    Prompts = std::make_unique<amb::test::ScriptedPrompter>();
  }
  void TearDown() override {
    Prompts.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  // A report's grid opened on its filters as they stand, without the filter dialog.
  template <class Grid>
  static void Open(Grid& G) {
    G.AskFilter = false;
    G.ShowPlain();
    G.Reopen();
    QApplication::processEvents();
  }
};
