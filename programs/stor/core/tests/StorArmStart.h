#pragma once
// A workstation whose stock section works at a workplace, as the stock cases start it.
#include "AmbDatabase.h"
#include "CustomArm.h"
#include "StorDef.h"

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

}  // namespace stortest
