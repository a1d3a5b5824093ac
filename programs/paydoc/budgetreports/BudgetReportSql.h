#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TAmbQuery;

// Runs one statement of a report's build on Query, which keeps its connection.
void RunReportStep(TAmbQuery& Query, const QString& Sql);
// " AND Field>=From" and " AND Field<=To", each only for a date given.
QString ReportDateBounds(const QString& Field, TDateTime From, TDateTime To);
