#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <QtCore/QUuid>
#include <functional>

// The tax office's files of the books, made from the book table of the purchase and sales book
// window (BookTable: its "#Book" name, read on the current database's connection, which built
// it; its Id numbers the rows by date and number): the sales book (NO_NDS.9), the purchase book (NO_NDS.8) and the journal of issued
// invoices (NO_NDS.12). Each asks the date of forming, checks the tax office code and the
// organisation's INN and KPP, proposes the file name, asks where to save it and writes it;
// true when the file was written. Nothing is written after a refusal or a cancel.
bool WriteSalesBookXml(const QString& BookTable = QStringLiteral("#Book"));
bool WritePurchaseBookXml(const QString& BookTable = QStringLiteral("#Book"));
bool WriteIssuedInvoicesJournalXml(const QString& BookTable = QStringLiteral("#Book"));

namespace BookXmlHooks {
// The date of forming, proposed as today ("Дата формирования"); false cancels.
extern std::function<bool(TDateTime& Date)> AskDate;
// A new GUID for each file name.
extern std::function<QUuid()> NewGuid;
// Today, the date first proposed.
extern std::function<TDateTime()> Today;
// The tax office code, "" when the workstation has none.
extern std::function<QString()> TaxOfficeCode;
}  // namespace BookXmlHooks
