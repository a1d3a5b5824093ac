#pragma once
// The workstation the bill tests run under: a centre with its bill section, made current.
#include "AgrSets.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "CouSection.h"
#include "CustomArm.h"

#include <memory>

// A current workstation of centre Cou with the bill section "Bil".
inline std::unique_ptr<TCustomArm> MakeBillsArm(int Cou = 0) {
  auto arm = std::make_unique<TCustomArm>();
  arm->SetAsCurrent();
  static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = Cou;
  arm->AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil"));
  return arm;
}

// The contract settings at their defaults and the one place "guard" ("Охрана", payers of reference 1).
inline void UseGuardPlaceOnly() {
  AgrSets() = TAgrSets();
  PlaceList().Clear();
  auto* p = new TBilPlace(&PlaceList(), QStringLiteral("guard"));
  p->SetCaption(QString::fromUtf8("Охрана"));
  p->SetPayerRef(1);
}
