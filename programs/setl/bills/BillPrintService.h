#pragma once
#include "AmbDateTime.h"

#include <QtGui/QPixmap>

class TGridTools;

// setl's one way of printing bills: from any list window of bills (its current bill, or every
// marked one with a progress window), for an e-mail packet (the current bill once, with the
// seal and signatures drawn in), or one bill by its key.

// The pictures of table EcSeal a mail print draws in; the mail sender loads them first.
struct TSealImages {
  QPixmap SealWithSign;  // TypeSeal 0
  QPixmap Head;          // TypeSeal 1
  QPixmap ChiefAcc;      // TypeSeal 2
  QPixmap SealOnly;      // TypeSeal 4
};
TSealImages& TypeSealImages();

// Marked asks for every marked row, and takes effect from two marks on; ForMail wins over it.
void PrintGridInvoices(bool Marked, TGridTools* Grid, bool ForMail);
void PrintGridAdvanceInvoices(bool Marked, TGridTools* Grid);
// DocDate is the date proposed when the configuration asks for one, and keeps the answer.
void PrintGridAccounts(bool Marked, TGridTools* Grid, TDateTime& DocDate);
void PrintGridAccountsWithSample(bool Marked, TGridTools* Grid, TDateTime& DocDate, bool ForMail);
// The full invoice (IsInvoice) or account with a line per guarded object; marked rows each
// prepare a form of their own.
void PrintGridFullDocs(bool Marked, TGridTools* Grid, bool IsInvoice, bool ForMail);
// With or without acceptance ("PltTrebA", "PltTreb").
void PrintGridRequirements(bool Marked, TGridTools* Grid, bool WithAccept, TDateTime& DocDate);

// The account's document date asked last in this run of the program; today at its start.
extern TDateTime AccountDocDate;
void PrintBillInvoice(int BillKey, bool Preview);
void PrintBillAdvanceInvoice(int BillKey, bool Preview);
void PrintBillAccount(int BillKey, bool Preview, bool AskDate);
