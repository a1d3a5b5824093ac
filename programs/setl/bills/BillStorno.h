#pragma once
#include "AmbDateTime.h"

class TBilRec;

// Reverses the bill Rec holds (read by key) with the whole-bill storno of common/bill: the
// storno date is asked when Date is 0, allocations are removed after "Есть оплаты! Снять их?".
// True when the storno bill was written; Rec then holds it.
bool BillStorno(TBilRec* Rec, TDateTime Date);
