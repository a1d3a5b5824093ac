#pragma once

class TXLObjectSimple;

// Whether Report runs for menu kind Kind (1 print, 2 preview): the set-up kinds are run here and
// answer false, and a report without its template says so.
bool EngXLReportReady(TXLObjectSimple& Report, int Kind);
