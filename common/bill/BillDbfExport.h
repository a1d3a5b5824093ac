#pragma once
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

class TTextCodec;

// Exports the invoices of Keys (a comma list of keys) to a dBase file the user names: one
// record per invoice with its payer's details and the sums of its blocks, its text in CodePage
// (IBM866 or windows-1251). True when the file was written; false for no keys or a cancelled
// dialog. A key that is no integer raises.
bool ExportBillsToDbf(const QString& Keys, const TTextCodec& CodePage);

// Writes the invoices of Keys to FileName (dBase III, text in CodePage) through a temporary
// file, so a failure leaves an existing file as it was. HeaderDate is the day the header
// carries (today when null).
void WriteBillsDbf(const QList<int>& Keys, const QString& FileName, const TTextCodec& CodePage, const QDate& HeaderDate = QDate());

// "Экспорт отмеченных в DBF" of a bill list: the keys given, "Экспорт произведен" once written.
void ExportBillsToDbfAndTell(const QList<int>& Keys, const TTextCodec& CodePage);
