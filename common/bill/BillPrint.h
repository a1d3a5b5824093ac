#pragma once
#include "PrForm.h"

#include <QtCore/QString>

class TAmbQuery;
class TDataSet;
class TPSFStdForm;

// The requisites of a bill's correspondent (kind 1 legal entity, 2 individual, 3 employee) and
// the data of the VAT invoice: the two sides, the sums, the payment documents before it and its
// lines with each line's share of its block's tax.

// Puts the requisites statement of the correspondent into Query and opens it; Code 0 or
// another kind leaves Query closed. A legal entity that pays through a correspondent entity
// (CorFirm) gives the correspondent's name, account and tax numbers with its own rest.
void OpenCorrespondentQuery(TAmbQuery* Query, int SprKind, int Code);
// The Passport text of row Code of reference RefNumber; empty when anything is missing.
QString PassportText(int RefNumber, int Code);
// "БИК …, bank, к/с …" of the trimmed values, empty parts left out.
QString BankRequisitesFromValues(const QString& Bic, const QString& BankName, const QString& CorrAcc);
QString BankRequisitesText(TDataSet* DataSet, const QString& BicField, const QString& BankNameField,
                           const QString& CorrAccField);
// The form of the configuration "SchFac", TPSFStdForm when none is registered.
TPrTitleFormClass InvoicePrintFormClass();
// "PltNum,PltDate" when the bill table has the payment-document columns, else "NULL,NULL".
QString PltNumDateColumns();

// Print or preview the full invoice, the shortened one and the advance invoices of a bill;
// true when printed. The printer, paper and preview flag are as before afterwards.
bool PrintBillSchFac(int BillKey, bool Preview, bool AskCopies);
// The same, a nomenclature line without a country showing DefaultCountry (the asset invoices
// name "Россия" there).
bool PrintBillSchFac(int BillKey, bool Preview, bool AskCopies, const QString& DefaultCountry);
bool PrintBillSFShort(int BillKey, bool Preview, bool AskCopies);
// With Choose one advance invoice for the payment the user picks (the only one without
// asking); without it one for each advance payment of the bill.
bool PrintAdvanceInvoices(int BillKey, bool Preview, bool AskCopies, bool Choose);

// Fill the form's tables for the bill and print it.
void FillInvoiceData(TPSFStdForm* Form, int BillKey);
void FillAdvanceInvoiceData(TPSFStdForm* Form, int BillKey, int PayLineKey);
