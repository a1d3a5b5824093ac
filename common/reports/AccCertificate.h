#pragma once
#include "AmbDateTime.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QStringList>

class TAmbQuery;
class TDataSet;
class TXLReport;

// What the accounting certificates (form 0504833) of the ledger's documents and of the asset
// distribution documents share.

// Clears the report's parameters and sources; the certificate's lines are the source "Lst" over
// Lines, filling "Lst_range". The own legal entity goes in as "Name", "Inn", "Kpp" and "Okpo",
// and its chief accountant as "Buh" when BuhAlways or an entity is chosen (else the template's
// signatory stays).
void SetCertificateSources(TXLReport* Report, TDataSet* Lines, bool BuhAlways);
// Opens Lines on the document's entries: the document's date and number as UDate and UDoc, each
// entry's date, number, text, sum and both sides with their sources of finance. DocJoin holds the
// FROM of the header as UD and the join of its entries as Prv; the entries in Order.
void OpenCertificateLines(TAmbQuery& Lines, const QStringList& DocJoin, const QString& Where, const QString& Order);
// "DateStr" ("за 5 марта 2024") and "Date" ("05/03/24"), both empty for no date.
void SetCertificateDate(TXLReport* Report, TDateTime Date);
// A demo template: the legal entity, the form's codes, the title and the date, then the column
// Heads over one line of Cells in "Lst_range" and the chief accountant's signature.
QByteArray CertificateDemoTemplate(const QList<const char*>& Heads, const QList<const char*>& Cells, double AccountWidth);
