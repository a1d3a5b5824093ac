#pragma once
// The sections the invoice statements find on the current workstation, over a benchmark's
// database; budgets off, as on an office without them.
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "CouSection.h"
#include "CustomArm.h"

#include <stdexcept>

namespace amb::bench {

class TInvoiceBenchArm {
public:
  explicit TInvoiceBenchArm(TAmbDatabase* Db) {
    if (!OpenSettingsStore()) throw std::runtime_error("no settings store");
    FArm.SetAsCurrent();
    static_cast<TCouSection*>(FArm.AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 0;
    static_cast<TBilCustomSection*>(FArm.AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")))->SetDatabase(Db);
    BilBudgetsInUse = [] { return false; };
  }

private:
  TCustomArm FArm;
};

}  // namespace amb::bench
