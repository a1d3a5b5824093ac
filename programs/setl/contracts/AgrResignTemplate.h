#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TAmbQuery;

// Re-signs the flat contract AgrKey by its agreement type's template flat: the pending copy takes
// the template's tax, cost, time and lines (lines linked to a loop of the technical part keep
// their link and take the template line of their kind of guard, the others are replaced), then
// the contract is re-signed (signed when preliminary) at Date. One transaction with the header
// locked and its state read under the lock. Line gets the log line: the number and date, and
// the reason when the contract is refused. True when the contract was re-signed.
bool ResignByTemplate(TAmbQuery* Query, int AgrKey, TDateTime Date, int CauCode, const QString& Comm, QString& Line);
