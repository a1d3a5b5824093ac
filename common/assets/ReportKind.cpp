/*
 * Passes the report and its kinds unchanged to StartXLReportKind.
 */
#include "ReportKind.h"

#include "XLObjectSimple.h"

bool ReportKindGoesOn(TXLObjectSimple& Report, int Kind, std::initializer_list<int> Kinds) {
  return StartXLReportKind(Report, Kind, Kinds);
}
