#pragma once
// The workstation the bill tests run under: a centre with its bill section, made current.
#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BilCorSection.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "Firm.h"

#include <memory>

// A current workstation of centre Cou with the bill section "Bil".
inline std::unique_ptr<TCustomArm> MakeBillsArm(int Cou = 0) {
  auto arm = std::make_unique<TCustomArm>();
  arm->SetAsCurrent();
  static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = Cou;
  arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil"));
  return arm;
}

// A current workstation of centre 0 with the ledger, the bill section "Bil" and the
// correspondents' section "Bill", the ledger and the correspondents on Db; answers the latter.
inline TBilCorSection* MakeLedgerBillsArm(std::unique_ptr<TCustomArm>& Arm, TAmbDatabase* Db) {
  Arm = std::make_unique<TCustomArm>();
  Arm->SetAsCurrent();
  static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 0;
  static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), QString::fromUtf8("Бухгалтерия")))->SetDatabase(Db);
  Arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil"));
  auto* cor = static_cast<TBilCorSection*>(Arm->AddSection(ArmSectionClass<TBilCorSection>(), QStringLiteral("Bill")));
  cor->SetDatabase(Db);
  return cor;
}

// The contract settings at their defaults and the one place "guard" ("Охрана", payers of reference 1).
inline void UseGuardPlaceOnly() {
  AgrSets() = TAgrSets();
  PlaceList().Clear();
  auto* p = new TBilPlace(&PlaceList(), QStringLiteral("guard"));
  p->SetCaption(QString::fromUtf8("Охрана"));
  p->SetPayerRef(1);
}

// The bill windows' workstation: the window list, MakeBillsArm's workstation, the one place
// "guard" and firm 501 current.
inline std::unique_ptr<TCustomArm> MakeGuardBillsArm() {
  if (!FormList()) CreateFormList();
  auto arm = MakeBillsArm();
  UseGuardPlaceOnly();
  SetCurrentFirmCode(501);
  return arm;
}
