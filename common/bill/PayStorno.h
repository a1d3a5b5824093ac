#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

// Reverses payment KeyPay at Date: the payment's unallocated part becomes its reversed sum, and
// a storno copy (sums negated, state 1, group the reversed payment) gets negated copies of its
// allocations and of the entries of the payment, its tax and its allocations. Everything in one
// transaction with the payment locked, so two workstations never reverse it twice; a storno
// copy and a payment reversed already are refused with a message. Answers the copy's key, 0
// when nothing was written; database errors raise after the rollback.
int StornoPayment(int KeyPay, TDateTime Date, const QString& DatabaseName = QString());
