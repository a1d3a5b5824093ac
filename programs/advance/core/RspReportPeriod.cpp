/*
 * Keeps one period for the whole process, built on the first call and handed out by reference, so
 * a change made by one caller is seen by the others.
 */
#include "RspReportPeriod.h"

TRspReportPeriod& ReportPeriod() {
  static TRspReportPeriod period;
  return period;
}
