#pragma once

class TDataSet;
class QString;

// Saves the lines of a budget execution analysis (never its total) as the analysis of a
// department for a year and reporting period (1 first quarter .. 4 year). Existing rows are
// replaced only when the user agrees; the replacement is one transaction, so a failure leaves
// the old rows. False when the user kept the old rows.
bool SaveAnalysisRows(TDataSet* DataSet, int Reg, const QString& RegName, int Year, int Period);
