#pragma once

// The reports of eng's menu: state changes of objects, the journal of guarded flats and the
// false alarms by days and by months of a year, and the alarm-trigger workbooks.
void RegisterEngReportOpeners();
