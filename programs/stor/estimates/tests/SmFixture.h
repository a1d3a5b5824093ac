#pragma once
// A fresh test database per case, the current database opened on it, an admin connection that
// writes fixtures and reads results behind the program's back.
#include "AmbDatabase.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "FormCalc.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "SmSection.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SmFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE SmHdr, SmIssues, SmLsn, SmLsw, SmLst, SmCnt, SmTeachList, AgrDoc, AgrParValue;"));
    Db = amb::test::OpenCurrentOnTest();
    RaiseRecordErrors = true;
  }
  void TearDown() override {
    // The calculation window lives until the program ends; its queries read this case's database.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* calc = qobject_cast<TFormCalc*>(w)) delete calc;
    Arm.reset();
    RaiseRecordErrors = false;
    FreeCurrentDatabase();
    Admin.reset();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }

  // A bare workstation, current, the framework's hooks installed.
  void StartBareArm() {
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  // A workstation holding the estimates' sections, their settings read from the database.
  void StartArm() {
    StartBareArm();
    Arm->AddSection(ArmSectionClass<TSmSection>(), kSmSectionName);
    TCustomArmSection* sql = Arm->AddSection(ArmSectionClass<TSMSqlSection>(), kSmSqlSectionName);
    sql->SetDatabase(CurrentDatabase());
    sql->LoadSettings();
  }

  // Copies the list's current header through Copy: its edit window of class F takes RegNum in the
  // editor RegNumEdit, then is saved (Save) or left without saving.
  template <class F>
  static void CopyHeader(QAction* Copy, TFldEdit* F::*RegNumEdit, const QString& RegNum, bool Save) {
    amb::test::onModal([&](QWidget* W) {
      auto* form = qobject_cast<F*>(W);
      ASSERT_NE(form, nullptr);
      (form->*RegNumEdit)->setText(RegNum);
      (form->*RegNumEdit)->PostToField();
      if (Save)
        form->BtnOk->click();
      else
        amb::test::leaveWithoutSaving([form] { form->BtnCancel->click(); });
    });
    Copy->trigger();
    QApplication::processEvents();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
};
