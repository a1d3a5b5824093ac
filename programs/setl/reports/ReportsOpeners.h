#pragma once

// Registers setl's reports with its main window: the payment of accruals, the debtor and
// creditor lists, the debtor analysis and the statements of guard kinds.
void RegisterSetlReportsOpeners();
