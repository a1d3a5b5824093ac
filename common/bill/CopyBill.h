#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;
class TBilRec;

// Two ways of making an invoice from other data: a copy of a stored invoice with its blocks,
// lines, fees and taxes under a new registration date, and the writing of an invoice whose
// content a generator assembled in the per-connection table tmp_TmpGenBil.

// The caption of the copy's date question.
inline const char* const kCopyBillDateCaption = "Копируем с датой регистрации: ";

// Asks the copy's registration date (preset to today); false cancels. The default is the
// required-date dialog; tests replace it.
extern std::function<bool(TDateTime& Date)> AskCopyBillDate;

// Copies invoice KeyBill on the current database: the copy gets its own group, the period of
// the chosen date, no paid, reversed or rejected sum and no variant flag. All rows are written
// in one transaction, so a failure leaves no part of a copy. False when cancelled or when the
// invoice cannot be read; database errors raise after the rollback.
bool CopyBill(int KeyBill, int& NewKey);
// The two steps of the copy, inside its transaction on Query's connection.
bool CopyBillBlocks(TAmbQuery* Query, int NewKeyBill, int OldKeyBill);
bool CopyBlockLines(TAmbQuery* Query, int OldKeyBlc, int NewKeyBlc, int NewKeyBill);

// The generator's table: ID, SrcKey, FlgType (1 block, 2 line, 3 fee, 4 tax), KeyBlc (the ID of
// a row's block), RefCode, BlcName, EICode, Operation, Argument, Cnt, Cost, SumAll. Argument and
// Cnt are exact decimals, so the settlement of fees and taxes compares what was stored.
void CreateTmpGenBilSql(QStringList& Lines, bool Clear);
void DropTmpGenBilSql(QStringList& Lines, bool Clear);
// Each block's sum from its lines (NULL without lines); a fee whose stored sum, in kopecks, no
// longer follows from its operation on that sum becomes a fixed amount of its stored sum.
void RecalcTmpGenBilFeesSql(QStringList& Lines);
// The same for taxes, on the sum of the block's lines and fees.
void RecalcTmpGenBilTaxesSql(QStringList& Lines);

// Writes the content of tmp_TmpGenBil into the stored invoice Bill (blocks by name, their lines,
// fees and taxes by code), recalculates it and reads it again. Runs in the caller's transaction
// (or in one of its own when there is none); a row that cannot be written raises "Не добавился
// блок", "Не добавилась номенклатура", "Не добавилось начисление" or "Не добавился налог".
void WriteTmpGenBil(TBilRec& Bill);

// True when an invoice made from row SrcId of table SrcTbl still exists (a link of kind Kind,
// any kind for 0).
bool BillMadeFromSource(TAmbQuery* Query, const QString& SrcTbl, int SrcId, int Kind);
