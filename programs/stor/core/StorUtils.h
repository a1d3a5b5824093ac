#pragma once
#include "AmbDateTime.h"
#include "CardArchive.h"
#include "Currency.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbEditCustom;
class TAmbQuery;
class TFormDataSet;
class TFldsRec;
class TStorCardType;
class TStorDocRec;
class TStorDocType;
class TTableRec;

// Small routines the stock windows share: attribute tests of definitions, per-type columns,
// reference-name sub-selects, line totals, typical operations, the card search by attributes,
// attribute counts over the workplace's definitions, the card import's list helpers and the
// product and quotient of two numeric editors.

// Q on database Database, its connection open and its pending work finished, before lines are
// written through it.
void PrepareLineQuery(TAmbQuery& Q, const QString& Database);
// List made a chooser: "Выбрать" among its actions and its rights.
void AllowListSelect(TFormDataSet& List);

// No record: True. Otherwise the record has the field and its value is not 0.
bool DefUsesAttr(const TFldsRec* TypeRec, const QString& Attr);
// Only for "sklcode", "rspcode", "account", "cost": the card file's flag; any other name False.
bool CardFileSplitsBy(const TStorCardType* CardFile, const QString& Attr);
// "Title;NameCol;Width" when the type uses Attr, else empty.
QString TypeColumnText(const TFldsRec* TypeRec, const QString& Attr, const QString& Title, int Width, const QString& NameCol);
// Inserts the column at Pos (0: the type's own value of Attr; past the end: appended); False
// and nothing changed when the type does not use Attr.
bool InsertTypeColumn(QStringList& Columns, const TFldsRec* TypeRec, const QString& Attr, int Pos, int Width, const QString& NameCol,
                      const QString& Title);

// Name sub-selects, spliced into a caller's SELECT or UPDATE.
QString AllRefNameSubselect(const QString& Alias, const QString& SprExpr, const QString& CodeExpr);
QString EmpNameSubselect(const QString& Alias, const QString& CodeExpr);
QString RefNameSubselect(const QString& Alias, const QString& CodeExpr);
// NameCol=<sub-select> when the type uses Attr, else empty.
QString EmpNameAssignment(const TFldsRec* TypeRec, const QString& Attr, const QString& NameCol);
QString CorrNameAssignment(const TFldsRec* TypeRec, const QString& Attr, const QString& NameCol, const QString& CodeExpr,
                           const QString& SprExpr);
QString RefNameAssignment(const TFldsRec* TypeRec, const QString& Attr, const QString& NameCol, const QString& CodeExpr);
// The document attribute block of the journal's and the movement list's work tables: codes and
// names of counterparties, accountable persons, warehouses, accounts (of AccType) and the
// intermediary; and the list of its code columns, which an insert fills (names come later).
QString DeclareDocAttrColumns(const QString& AccType);
QString DocAttrColumnList();
// One UPDATE of Table (the journal's attribute block) that fills the name columns of the
// attributes TypeRec uses (a type, or the counts of a union); empty when it uses none.
QString FillDocAttrNames(const TFldsRec* TypeRec, const QString& Table);

// Sums of a document's lines; four zeros without lines.
struct TStorLineTotals {
  Currency SumSrc, SumDst, Diff, SumProv;
};
TStorLineTotals GetDocLineTotals(TAmbQuery* Query, int DocKey);

// The posting template the type gives a tax (Kind 0) or fee (Kind 1) Code in the current chart:
// Code becomes the template's code (0 without one), Name and Shifr its texts (empty without).
void FindDefOperation(const TStorDocType* DocType, int Kind, int& Code, QString& Name, QString& Shifr);

// The largest card key of the card file with these splitting attributes in the current chart,
// other than ExceptKey (when not 0); 0 without one. CostKind 2 (average prices) ignores Cost; an
// empty Cbc matches a card without a code.
int FindCardByAttributes(TAmbQuery* Query, int ExceptKey, int Reg, int DefCode, int CostKind, int BudCode, int NomCode, int RspCode,
                         int SklCode, int PacCode, Quantity EdPac, Currency Cost, const QString& Account, const QString& Cbc);

// The type's source (else destination) card file is bound to the workplace.
bool DocTypeOnPlaceCardFile(const TStorDocType* DocType);
// Per integer field, the number of the workplace's document types that use it (both cost
// counts hold the uses on either side); True when a count changed.
bool UnionDocTypeAttrs(TTableRec* DocDefRec);
// The same over every card file of the section.
bool UnionCardFileAttrs(TTableRec* CardDefRec);


// Target := B × A; Target := A ÷ B unless B is 0.
void SetEditProduct(TAmbEditCustom* Target, TAmbEditCustom* A, TAmbEditCustom* B);
void SetEditQuotient(TAmbEditCustom* A, TAmbEditCustom* B, TAmbEditCustom* Target);

// The card table has the inventory-number column; looked at once per run.
bool CardsHaveInvNum();

// Writes a new document from DocRec, which holds the source document on entry and the new one
// on return: a storno (quantities and sums negated, prices kept, linked to the source, entries
// copied and negated), a plain copy (HeaderOnly: the header with zero sums) or the acceptance of
// a document sent by another centre (DefCode, CardDef, ReplaceAcc). Place, user, number and date
// are the new document's own, RspDoc 0. One transaction on Query's connection: the header, link,
// lines booked on their cards, fees, taxes, entries and the after-write step are all written or
// none; a serialization failure or deadlock is retried.
void CopyStorDocLines(TAmbQuery* Query, TStorDocRec* DocRec, bool Storno, bool CopyEntries, const QString& NumReg,
                      TDateTime DateReg, bool HeaderOnly, int DefCode, int CardDef, bool ReplaceAcc);
// Keeps the accountable registration and the line value rows of a written document in step with
// its header; runs in the caller's transaction. Filled into StorHooks::StorDocAfterWrite at load.
bool StorDocAfterWrite(TAmbQuery* Query, TStorDocRec& DocRec);
void InstallStorDocAfterWriteHook();
