#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QString>

class TCustomRef;
class tORrec;

// The entries of an invoice: its own (bill), its blocks (listblc), fee lines (listfee) and tax
// lines (listtax); entries of lines carry the invoice as header document.

// The date inside the reporting period Month/Year where an invoice's entries go: Date itself
// when it lies in that month, else the month's last day; Date unchanged without a usable
// period.
TDateTime FitDateToPeriod(int Month, int Year, TDateTime Date);

// New number and document date for every entry of the invoice and of its pieces, and FitDate
// as entry date for those after the opening-balance date; one transaction.
void UpdateBillEntriesHeader(int BillKey, const QString& NumReg, TDateTime DateReg, TDateTime FitDate);

// The code of the group row standing for the parent of row Code in a tree reference; 0 when
// there is none.
int RefParentGroupCode(TCustomRef* Ref, int Code);

// Posts one tax or fee line by the template of its rule: the line's own code first, then its
// groups upwards, the nearest group winning. True when entries were written. The line's old
// entries are replaced in the same transaction; without a rule they are only removed. Called
// inside a transaction it works in a savepoint of it and leaves the commit to the caller.
bool PostLineByRule(tORrec& Rule, const QString& NumReg, const QString& HeadTable, int BudCode, bool ShowMessages, TCustomRef* Ref,
                    int Code, const QString& RuleTable, int BlockType, const QString& BlockTable, int FlgDir, int LineKey,
                    const QString& LineTable, int BillKey, Currency Sum, TDateTime EntryDate, TDateTime DocDate);

// Rebuilds all entries of the invoice on the server when the bill section posts invoices
// automatically; false (and nothing done) otherwise.
bool GenerateBillEntries(int BillKey);
