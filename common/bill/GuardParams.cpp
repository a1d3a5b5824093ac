/*
 * Tells whether the contract tables are there and, if so, which town the workstation has; the
 * probe's answer is cached and shared.
 */
#include "GuardParams.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"

#include <optional>

bool BilOnService = false;
bool ContentColumnsPresent = false;

namespace {
std::optional<bool>& Probe() {
  static std::optional<bool> present;
  return present;
}
}  // namespace

bool AgrTablesPresent() {
  std::optional<bool>& present = Probe();
  // A no is kept as well as a yes, so tables added later are seen only after ForgetAgrTablesProbe.
  if (!present) present = TableExists(QStringLiteral("AgrHdr")) && TableExists(QStringLiteral("AgrHst"));
  return *present;
}

int AgrDefaultTownCode() {
  if (!AgrTablesPresent() || !ColumnExists(CurrentDatabaseName(), QStringLiteral("AgrMainPars"), QStringLiteral("Town")))
    return 0;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Town FROM AgrMainPars LIMIT 1")});
  q.Open();
  return q.IsEmpty() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
}

namespace amb::bill {
void ForgetAgrTablesProbe() { Probe().reset(); }
}  // namespace amb::bill
