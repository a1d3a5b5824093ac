#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TAmbQuery;

// Closing a period of the current chart: the balances at the start of the day after the chosen
// one are stored in buhost, and every later calculation starts from the latest closing. A
// closing or a deletion is one transaction under the chart's exclusive lock (posting holds it
// shared), with the latest closing date read again inside it, so an interrupted run leaves
// nothing and two workstations never close at once.

// Asks the day ("Закрытие периода") and closes it; true when balances were written.
bool ClosePeriod();
// Closes day Day: writes the closing dated Day + 1. Refuses (false, with the message) when the
// chart has a later closing.
bool ClosePeriodAt(TDateTime Day);
// Deletes the closing dated Date with its marker and codes; false when Date is 0, when it is the
// chart's only closing or when it has no rows. The latest remaining closing keeps its marker.
bool DeleteClosing(TDateTime Date);
// The marker row (Path '_') of chart PlanId at DateClose, written when missing.
void EnsureCloseMark(TAmbQuery* Query, const QString& PlanId, TDateTime DateClose);
// The history row of a closing (Del 1) or a deletion (Del 3) of chart PlanId, where the history
// table exists.
void AddCloseHistory(TAmbQuery* Query, const QString& PlanId, TDateTime DateClose, int Del);
// The choice of the closing to delete, positioned on Date; true with Date set on "Удалить".
bool SelectClosingToDelete(TDateTime& Date);
