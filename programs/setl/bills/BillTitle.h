#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TPPltTrbForm;
class TPSFFullVForm;
class TPSFStdVForm;
class TPSchVForm;
class TSFActPrForm;
class TSchSfPrForm;

// The title row of one bill on its print form, derived by the database in one call, then the
// form's print. A bill that is not there prints nothing and says nothing.

// Exactly one form is given: the standard invoice, the invoice with act or the account with
// invoice; AdvanceKey >= 1 (an allocation's KeyLsp) makes it that advance's invoice.
// "Необходима форма печати" without a form.
void FillInvoiceTitle(TPSFStdVForm* StdForm, TSFActPrForm* ActForm, TSchSfPrForm* SchSfForm, int AdvanceKey, int BillKey);
// The account (also with its payment-order sample); false when its copies failed to print.
bool FillAccountTitle(TPSchVForm* Form, int BillKey);
// The full invoice (IsInvoice) or account with a line per guarded object; false when the bill
// is not there.
bool FillFullDocTitle(TPSFFullVForm* Form, int BillKey, bool IsInvoice);
// The payment requirement, with or without acceptance.
void FillRequirementTitle(TPPltTrbForm* Form, int BillKey, bool WithAccept);

// "PltNum,PltDate" where the bill table has them, else "NULL,NULL".
QString PltNumSelectList();
// The literal of the second phrase of the act form, else of the account-with-invoice form,
// when that form takes its words from the act window and the phrase is not blank; else Default.
QString InvoiceAgrNameExpr(const QString& Default, TSFActPrForm* ActForm, TSchSfPrForm* SchSfForm);
QString AccountAgrNameExpr(const QString& Default, TPSchVForm* Form);

// "По договору № n  от dd.mm.yyyy г. " before the bill's comment, its line breaks as blanks.
QString BillFixText(const QString& NumDem, TDateTime DateDem, const QString& Comm);
// The contract's own invoice text before the purpose from its first "№" on (all of it when
// there is none).
QString ContractContentText(const QString& ContSchF, const QString& Purpose);
// The seller's name: "FullName (Name)" when there is a full name.
QString SellerFullName(const QString& FullName, const QString& Name);
