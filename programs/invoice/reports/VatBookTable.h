#pragma once
#include "AmbDateTime.h"

#include <QtCore/QStringList>

class TAmbQuery;

// Splits the sums of a selection of invoices (ByShipment: one row per invoice) or of payment
// allocations to invoices (one row per allocation) by VAT rate into the temporary table
// TableName ("#Name"), dropped first when it exists. Where is a condition over the aliases Bil
// (bill) and, by payment, Lsp (listpay), without WHERE; empty takes every row. Direction 0
// takes the payer as the correspondent, any other value the recipient. With a FixDate and the
// corrections table, the storno and replacing invoices of the corrections registered up to that
// day come back into the book. The table is made and filled in one round trip on Query's
// connection, in one transaction (or in the caller's, when one is open); a failing statement
// raises the query exception and leaves no work tables. Answers true.
bool BuildVatBookTable(TAmbQuery* Query, const QString& Where, const QString& TableName, bool ByShipment, int Direction,
                       TDateTime FixDate);

// The rows BuildVatBookTable writes, as one select with the table's columns and types, for a
// caller that reads them in a statement of its own; HasFix: the database has the corrections
// table (VatBookHasFixTable). OpCode, when given, is an expression over Bil kept in one more
// column, CodVidOper.
QString VatBookSplitSelect(const QString& Where, bool ByShipment, int Direction, TDateTime FixDate, bool HasFix,
                           const QString& OpCode = QString());
bool VatBookHasFixTable(const QString& DatabaseName);

// The money columns of the table, in their order, after the correspondent columns.
QStringList VatBookMoneyColumns();
