#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TAmbQuery;

// The penalty accrual's calls to the database. The arithmetic lives on the server
// (SetlPenaltyAccrual): one call, one transaction, the label checked again under a lock there.

// True when a bill of Place already carries the label Packet: for CodePay's bills, or for any
// payer's when CodePay is 0.
bool PenaltyPacketExists(TAmbQuery* Query, const QString& Place, const QString& Packet, int CodePay);

// Runs the accrual on the current database; a failure (a taken label included) is shown and
// answers false. The budget condition follows the program's budget mode and current budget.
bool RunPenaltyAccrual(int MinMonth, int MinYear, int MaxMonth, int MaxYear, TDateTime DateBegin, TDateTime DateEnd,
                       TDateTime DateReg, const QString& Place, const QString& Packet, int CodePay);
