#pragma once
#include "AmbDateTime.h"
#include "RegistryFiles.h"

#include <QtCore/QString>
#include <vector>

class TAmbQuery;

// The debt registry for the settlement centre: every individual payer under guard contracts
// with his plain balance of guarding and of false alarms (no commission).

// The centre's region: the one code of ClrRegion, 20 when it holds different codes, 0 when empty.
int ClrRegionCode(TAmbQuery* Query);

// The next number of the debt registry, drawn from the database: never given twice.
int NextDebtRegistryNumber(TAmbQuery* Query);
// The file name the export proposes at Moment: the moment and the next registry number.
QString ProposedDebtRegistryFileName(TAmbQuery* Query, const QDateTime& Moment);

// The payers and their debts up to Today, ordered by name, built set-based over a temporary
// table dropped on every path.
std::vector<TDebtPayer> DebtRegistryPayers(TAmbQuery* Query, TDateTime Today);

// Builds the rows and writes the file through a temporary file: a failure (raised) leaves
// nothing under FileName. Returns the number of characters the code page lacks.
int ExportDebtRegistry(TAmbQuery* Query, const QString& FileName);
