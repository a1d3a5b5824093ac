#pragma once
#include <QtCore/QString>

// The guard-contract settings the bill prints read. setl switches them on at start; elsewhere
// they stay off. The contract tables themselves come with the contract programs: until they are
// in the database the prints leave the contract out.

// Bills are for servicing rather than guarding ("по обслуживанию").
extern bool BilOnService;
// The contract header carries its own invoice and act texts (ContSchF, ContAkt, ContPer).
extern bool ContentColumnsPresent;

// AgrHdr and AgrHst are there; asked of the database once per run.
bool AgrTablesPresent();
// The workstation's town (AgrMainPars.Town), 0 when there is none.
int AgrDefaultTownCode();

namespace amb::bill {
// Asks the database again on next use, as a new run would.
void ForgetAgrTablesProbe();
}  // namespace amb::bill
