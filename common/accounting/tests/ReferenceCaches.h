#pragma once
// The reference caches of the common and accounting layers put back, for tests that start whole
// programs in one process: what an earlier test or a walk cached belongs to a database that is gone.
#include "Bank.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "Employee.h"
#include "Firm.h"
#include "Flat.h"
#include "Nomenclature.h"
#include "Railway.h"
#include "Subdivision.h"
#include "Tax.h"
#include "UserRef.h"
#include "Workplace.h"

namespace amb::test {

inline void ResetReferenceCaches() {
  ResetBankState();
  ResetBudgetState();
  ResetBuhRefs();
  ResetBuhState();
  ResetCouCaches();
  ResetEmployeeState();
  ResetFirmState();
  ResetFlatState();
  ResetNomenclatureState();
  ResetRailwayState();
  ResetSubdivisionState();
  ResetTaxState();
  ResetUserRefState();
  ResetWorkplaceState();
}

}  // namespace amb::test
