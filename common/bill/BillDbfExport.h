#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

// Exports the invoices of Keys (a comma list of keys) to a dBase file the user names: one
// record per invoice with its payer's details and the sums of its blocks. True when the file
// was written; false for no keys or a cancelled dialog. A key that is no integer raises.
bool ExportBillsToDbf(const QString& Keys);

// Writes the invoices of Keys to FileName (dBase III, windows-1251) through a temporary file,
// so a failure leaves an existing file as it was.
void WriteBillsDbf(const QList<int>& Keys, const QString& FileName);
