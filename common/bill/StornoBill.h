#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <functional>

class TAmbQuery;

// The storno of an invoice: a second invoice mirrors the source with negated sums, the source's
// unpaid rest becomes its reversed sum, and the allocations of the source are reversed with
// their entries. Everything runs in one transaction on the query's connection, with the source
// locked, so a failure writes nothing and two workstations never reverse one invoice twice.

// The caption of the date question (its first letter is a Latin C).
inline const char* const kStornoBillDateCaption = "Cторнируем датой:";

// Asks the storno date; false cancels. The default is the required-date dialog; tests replace it.
extern std::function<bool(TDateTime& Date)> AskStornoBillDate;
// The storno date confirmed last in this run (0 before the first storno).
TDateTime& StornoBillDate();

// The storno row of invoice KeyBill at Date, inside the caller's transaction: the source's rest
// (SumPrc − SumPay − SumStr) is added to its SumStr; the copy takes −rest as its sum, no paid or
// reversed sum, the date, its period and the source as its group; TaxPaySum is negated only
// where the rate is 0. Answers the new key, 0 when the source cannot be read (after the message).
int StornoRecBill(TAmbQuery* Query, int KeyBill, TDateTime Date);
// The storno row of block KeyBlc for invoice NewBill: sum −(SumAll − SumStr), reversed 0.
// Answers the new key, 0 when the block cannot be read (after the message).
int StornoRecBlc(TAmbQuery* Query, int KeyBlc, int NewBill);

// The condition on bill Alias that it is an ordinary bill: neither a storno bill (its KeyGroup
// names another bill) nor a bill a storno bill cancels. Lists of what is owed leave both out.
QString BillNotStornoSql(const QString& Alias);

// Reverses invoice KeyBill on Query's database; the key of the storno invoice, or 0 when the
// date was cancelled or the invoice may not be reversed (a storno invoice, or one reversed
// already: the message is shown). Database errors raise after the rollback.
int StornoBill(TAmbQuery* Query, int KeyBill);

// The steps a program adds to the storno of one bill.
struct TStornoBillOptions {
  // The storno date; 0 asks it (AskStornoBillDate).
  TDateTime Date;
  // The whole bill is reversed rather than its unpaid rest: its paid part is cleared and its
  // full sum becomes its reversed sum; the copy takes the whole negated sum; every block is
  // copied (those without lines too) with its lines, taxes and fees; the source's nomenclature
  // lines keep a reversed sum of 0 (ListStr records them), its tax and fee lines are reversed in
  // full; every *val twin goes with its base column. The allocations are not reversed: the
  // bill must have none, or they are removed first through ClearPayments.
  bool WholeBill = false;
  // Asked once when the bill has allocations; false ends the storno with nothing written.
  std::function<bool()> AskClearPayments;
  // Removes the allocations inside the storno's transaction; false ends it with a rollback.
  std::function<bool(TAmbQuery* Query, int KeyBill)> ClearPayments;
};
int StornoBill(TAmbQuery* Query, int KeyBill, const TStornoBillOptions& Options);
