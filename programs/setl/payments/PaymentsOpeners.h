#pragma once

// Registers with setl's main window the penalty accrual, the contract analysis, the payments of
// each place, the allocations and the payer reconciliation.
void RegisterPaymentsOpeners();
