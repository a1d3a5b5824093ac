#pragma once
// The sections the invoice statements find on the current workstation, over a benchmark's
// database; budgets off, as on an office without them.
#include "AmbDatabase.h"
#include "BilCustomSection.h"
#include "ProgramBench.h"

namespace amb::bench {

class TInvoiceBenchArm {
public:
  explicit TInvoiceBenchArm(TAmbDatabase* Db) : FArm(0) {
    static_cast<TBilCustomSection*>(FArm.AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")))->SetDatabase(Db);
    BilBudgetsInUse = [] { return false; };
  }

private:
  TCentreArm FArm;
};

}  // namespace amb::bench
