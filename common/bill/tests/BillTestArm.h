#pragma once
// The workstation the bill window tests run in: the test cluster as the current database with
// the window list and the scripted prompter, a workstation of one centre made current, and the
// sections the windows read.
#include "AmbEditCustom.h"
#include "AmbForm.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <memory>

namespace billtest {

inline TAmbDatabase* OpenWindowsOnTest() {
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  return db;
}

inline std::unique_ptr<TCustomArm> CentreArm(int CouNo, TCouSection** Cou = nullptr) {
  auto arm = std::make_unique<TCustomArm>();
  arm->SetAsCurrent();
  auto* cou = static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = CouNo;
  if (Cou) *Cou = cou;
  return arm;
}

inline TBuhSection* AddBuhSection(TCustomArm& Arm, TAmbDatabase* Db) {
  auto* buh = static_cast<TBuhSection*>(Arm.AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")));
  buh->SetDatabase(Db);
  return buh;
}

// Given Db, the section reads its settings from it.
inline TBilCustomSection* AddBilSection(TCustomArm& Arm, TAmbDatabase* Db = nullptr) {
  auto* bil = static_cast<TBilCustomSection*>(Arm.AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")));
  if (Db) bil->SetDatabase(Db);
  return bil;
}

// The payment list's workstation: centre CouNo with the ledger, the payments of place P1 with
// every right on them, and the chart P1.
inline TBilCustomSection* OpenPayListArm(std::unique_ptr<TCustomArm>& Arm, int CouNo) {
  TAmbDatabase* db = OpenWindowsOnTest();
  Arm = CentreArm(CouNo);
  AddBuhSection(*Arm, db);
  TBilCustomSection* bil = AddBilSection(*Arm, db);
  bil->PlacePay = QStringLiteral("P1");
  bil->PayRights = RecordActionSet();
  SetCurrentPlanId(QStringLiteral("P1"));
  return bil;
}

// Opens Form in Mode over the record of Key, shown.
template <class TForm, class TRec>
TForm* OpenOnRecord(std::unique_ptr<TForm>& Form, std::unique_ptr<TRec>& Rec, int Key, int Mode) {
  Form.reset();
  Rec = std::make_unique<TRec>();
  EXPECT_TRUE(Rec->ReadByKey(Variant(Key)));
  Form = std::make_unique<TForm>();
  Form->SetModeAndRecord(Mode, Rec.get());
  Form->ShowPlain();
  QApplication::processEvents();
  return Form.get();
}

// Types into an editor and leaves it.
inline void Type(TAmbEditCustom* E, const QString& Text) {
  E->setText(Text);
  E->PostToField();
}

// Closes a window as its OK button does.
inline void CloseWithOk(TAmbForm* F) {
  F->SetModalResult(mrOk);
  F->close();
  QApplication::processEvents();
}

}  // namespace billtest
