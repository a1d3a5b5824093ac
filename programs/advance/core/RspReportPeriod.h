#pragma once
#include "AmbDateTime.h"

// The period of advance's reports, shared by the card statements, the journal-orders and the
// turnover statements of accountable persons; both dates are 0 until a period is first chosen.
struct TRspReportPeriod {
  TDateTime Start;
  TDateTime End;
};

TRspReportPeriod& ReportPeriod();
