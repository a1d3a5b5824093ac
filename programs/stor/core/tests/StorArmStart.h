#pragma once
// A workstation whose stock section works at a workplace, as the stock cases start it.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "Firm.h"
#include "FldRec.h"
#include "LibMainHooks.h"
#include "Prompter.h"
#include "StorDef.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace stortest {

// Arm made current, its stock section on Db opened and set to Place; null when it does not open.
inline TStorSection* StartStorArm(std::unique_ptr<TCustomArm>& Arm, TAmbDatabase* Db, const QString& Place) {
  Arm = std::make_unique<TCustomArm>();
  Arm->SetAsCurrent();
  auto* s = static_cast<TStorSection*>(Arm->AddSection(ArmSectionClass<TStorSection>(), kStorSectionName));
  s->SetDatabase(Db);
  if (!s->Open()) return nullptr;
  s->SetPlace(Place);
  return s;
}

// The current database opened on the test cluster with the settings store, the form list and
// the prompter's and framework's hooks, then the stock section at workplace "W1". Call it under
// ASSERT_NO_FATAL_FAILURE.
inline void OpenStorWorkplace(std::unique_ptr<TCustomArm>& Arm, TAmbDatabase*& Db, TStorSection*& Section) {
  Db = amb::test::OpenCurrentOnTest();
  ASSERT_TRUE(OpenSettingsStore());
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  InstallLibMainHooks();
  Section = StartStorArm(Arm, Db, QStringLiteral("W1"));
  ASSERT_NE(Section, nullptr);
}

inline void CloseStorWorkplace(std::unique_ptr<TCustomArm>& Arm) {
  Arm.reset();
  FreeSettingsStore();
  FreeCurrentDatabase();
}

// A bare workstation made current for firm 1, the prompter's and framework's hooks installed,
// the stock forms signed by the storekeeper "Иванова А.А.".
inline void StartStorFormsArm(std::unique_ptr<TCustomArm>& Arm) {
  InstallPrompterHooks();
  InstallLibMainHooks();
  Arm = std::make_unique<TCustomArm>();
  Arm->SetAsCurrent();
  SetCurrentFirmCode(1);
  ResetStorRepCfg();
  StorRepCfg()->SetValue(QStringLiteral("RabDol"), QString::fromUtf8("Кладовщик"));
  StorRepCfg()->SetValue(QStringLiteral("RabFio"), QString::fromUtf8("Иванова А.А."));
}

// Undoes StartStorFormsArm, then closes the settings store and the current database.
inline void CloseStorFormsArm(std::unique_ptr<TCustomArm>& Arm) {
  ResetStorRepCfg();
  Arm.reset();
  ResetFirmState();
  FreeSettingsStore();
  FreeCurrentDatabase();
}

// List G shown and opened with Rec as the record its actions read into, made as Execute makes it.
template <class T>
std::unique_ptr<T> OpenList(std::unique_ptr<T> G, std::unique_ptr<TFldsRec>& Rec) {
  G->show();
  Rec.reset(G->CreateRecord());
  G->SetRecord(Rec.get());
  G->Reopen();
  QApplication::processEvents();
  return G;
}

}  // namespace stortest
