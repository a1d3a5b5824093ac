#pragma once
#include "Currency.h"

#include <QtCore/QList>
#include <QtCore/QString>

class TFldsRec;

// Bills (VAT invoices) made from stock documents and their links to the documents.

// One line, fee or tax of a stock document while a bill is made from it.
struct TLstItem {
  enum TKind { Line = 1, Fee = 2, Tax = 3, Absorbed = 4 };
  int BlockId = 0;   // 0 the common block; -1 none (a tax whose line is missing)
  int BlockKey = 0;  // the listblc row once written
  int Code = 0;
  int Father = 0;    // a tax's line or fee; 0 a document-level tax
  Quantity Count;    // a line's quantity, a fee's or tax's argument
  int Kind = Line;
  int Unit = 0;
  Currency Price;
  Currency Sum;
  int SrcKey = 0;
  int CostType = 0;  // a line: its own-taxes flag; a fee or tax: 0 input, 1 output, 2 difference price
  int ForFee = 0;    // a tax: it belongs to a fee; a fee: its own-taxes flag
  bool Fixed = false;
  QString Operation;
};

// The items of document DocKey as a bill of Direction (0 outgoing, 1 incoming) takes them,
// with taxes absorbed, blocks and fixed sums assigned (steps before anything is written).
QList<TLstItem> StorBillItems(int DocKey, int Direction);

// The new bill's header from the document: workplace, budget, number and date, the four parties
// (each empty one taken from its partner, the consignor at last the current legal entity), the
// period of the date, roubles, the requirement's number and date and the document's full sum.
void PrefillBillFromDoc(TFldsRec* Bill, int DocKey);

// Writes the bill Bill (its header as prefilled and edited) with its blocks, lines, fees and
// taxes from document DocKey, its sums brought to the document's SumDst, in one transaction
// on the current database; the record takes the new key. Any failure leaves nothing of it.
int MakeBillFromDoc(TFldsRec* Bill, int DocKey);

// The link of bill KeyBill to stock document DocKey, with the document's date, number and comment.
void InsertBillRef(int KeyBill, int DocKey);
// Removes that link; the bill stays.
void DeleteBillRef(int KeyBill, int DocKey);
