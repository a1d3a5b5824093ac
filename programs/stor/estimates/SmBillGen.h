#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;
class TBfpBillRec;
class TDBFlt;
class TFltField;
class TBilRec;
class TFldsRec;
class TTableRec;

// Bills for payment and invoices made from an estimate or act, and invoices made from a bill for
// payment. The content is gathered in tmp_TmpGenBil and written into the new document; each made
// document is linked to its source by a row of TblToTbl.

// The gathering batch for estimate or act HdrKey: one block per billed block kind, a line per
// mapped calculation value other than 0, the fees and taxes settled to the estimate's sums.
void FillTmpGenBilFromEstimateSql(QStringList& Sql, int HdrKey);
// The gathering batch for bill for payment BfpKey: its blocks and lines as they stand.
void FillTmpGenBilFromBfpSql(QStringList& Sql, int BfpKey);
// Writes tmp_TmpGenBil into the stored bill for payment BillRec and reads its total back. A row
// that cannot be written raises "Не добавился блок", "Не добавилась номенклатура", "Не добавилось
// начисление" or "Не добавился налог".
void WriteTmpGenBilToBfp(TBfpBillRec& BillRec);

// Inserts Target, gathers and writes its content in one transaction: a failure leaves neither
// the header nor any of its rows and goes on to the caller. False when the header is refused.
bool GenerateBfpFromEstimate(TBfpBillRec& Target, int HdrKey);
bool GenerateBillFromEstimate(TBilRec& Target, int HdrKey);
bool GenerateBillFromBfp(TBilRec& Target, int BfpKey);

// A row of TblToTbl from a source record to a made document; table names are kept lower case.
struct TTblLink {
  QString SrcTbl;
  int SrcId = 0;
  QString DstTbl;
  int DstId = 0;
  int Kind = 0;
};
// Writes the link with the workstation label.
void InsertLink(TAmbQuery* Query, const TTblLink& Link);
// Removes the link (of any kind when Kind is 0); the document stays.
void DeleteLink(TAmbQuery* Query, const TTblLink& Link);

// True when a bill for payment made from row SrcId of SrcTbl still exists (any kind for 0).
bool BfpMadeFromSource(TAmbQuery* Query, const QString& SrcTbl, int SrcId, int Kind = 0);
// For the delete of an estimate or act: shows "Есть счета-фактуры" or "Есть счета" and answers
// true when invoices or bills for payment were made from it.
bool CheckEstimateHasBills(TAmbQuery* Query, int HdrKey);

// A new invoice of estimate or act Estimate: its finance, budget class, correspondent (a legal
// entity or an individual) as consignee and payer, number, the kind TypeCode, the contract of
// kind 601 and, when the estimate's window shows its contract, that contract's number and date.
struct TShownContract {
  bool Shown = false;
  QString Number;
  QDate Date;
};
void PresetBillFromEstimate(TBilRec& Bill, const TFldsRec& Estimate, int TypeCode, const TShownContract& Contract);

// A new invoice of bill for payment Bfp: its numbers, dates, direction, kind, correspondents and
// remark; a correspondent of a kind above 3 is left out; the demand's number and date and the
// period follow the registration.
void PresetBillFromBfp(TBilRec& Bill, const TFldsRec& Bfp);

// The invoice count and sums of each listed document, for journals (table tmp_TmpBil).
void CreateTmpBilSql(QStringList& Sql);
void FillTmpBilSql(QStringList& Sql, const QString& SrcFrom, const QString& KeyField, const QString& SrcTbl);
QString GetTmpBilColumns();
QString GetTmpBilJoin(const QString& KeyExpr);
// The invoice sum and paid sum columns of a journal.
void AddTmpBilGridColumns(QStringList& Columns);
// The invoice filter fields of a journal ("Cумма СФ", "Есть СФ", "С неоплаченными СФ"), kept out
// of the inner statement's WHERE: they test the invoice totals aliased Bil.
void AddTmpBilFilters(TDBFlt* Flt, TFltField* Parent, int Index);
// Their conditions for the statement that joins the totals, "" when none is on.
void GetTmpBilFilterSql(TDBFlt* Flt, QString& Where);
