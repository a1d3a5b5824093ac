#pragma once

// Registers the penalty accrual and the contract analysis with setl's main window.
void RegisterPaymentsOpeners();
