/*
 * Defines the records of bills for payment, their blocks and their lines, each bound to its table
 * and key by OpenOn when constructed. The bill and the blocks mark their sums as not written,
 * because the database computes them. RecalcBfpBillSum sets off that computation for a bill and
 * fetches the result.
 */
#include "BfpRecords.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlUtils.h"

namespace {

// An empty database name means the current one. The Kept fields are marked last, once Reopen has
// run, and a name the table does not have is skipped.
void OpenOn(TTableRec& Rec, const QString& DatabaseName, const char* Table, const char* Key, std::initializer_list<const char*> Kept) {
  Rec.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  Rec.SetRecName(QLatin1String(Table));
  Rec.Reopen();
  Rec.SetKeyFields(QLatin1String(Key), QString());
  for (const char* name : Kept)
    if (TFldRec* f = Rec.FindField(QLatin1String(name))) f->SetNotWritten(true);
}

}  // namespace

TBfpBillRec::TBfpBillRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "bfpbill", "keybill", {"sumall"}); }

void TBfpBillRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind != 3) {
    TTableRec::BuildSql(Kind, Lines);
    return;
  }
  // The key comes from the saved values, not from the ones being edited; without it 0 is passed.
  const TFldRec* key = FldsSav() ? FldsSav()->FindField(QStringLiteral("keybill")) : nullptr;
  Lines << QStringLiteral("SELECT BfpDelDoc(") + SqlIntLiteral(key ? key->GetAsInteger() : 0) + QStringLiteral(");");
}

TBfpBlcRec::TBfpBlcRec(const QString& DatabaseName) {
  OpenOn(*this, DatabaseName, "bfpblock", "keyblc", {"sumall", "sumbase", "sumtax", "sumfee", "sumnom"});
}

TBfpLsnRec::TBfpLsnRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "bfplsn", "keylsn", {}); }
TBfpLsfRec::TBfpLsfRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "bfplsf", "keylsf", {}); }
TBfpLstRec::TBfpLstRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "bfplst", "keylst", {}); }

void RecalcBfpBillSum(TBfpBillRec& BillRec) {
  TFldRec* key = BillRec.FindField(QStringLiteral("keybill"));
  TFldRec* sum = BillRec.FindField(QStringLiteral("sumall"));
  if (!key || !sum) return;
  const QString k = SqlIntLiteral(key->GetAsInteger());
  TAmbQuery* q = BillRec.Query();
  q->Close();
  // The update changes nothing; the database recomputes the total on it.
  q->SQL().Assign({QStringLiteral("UPDATE bfpbill SET keybill=keybill WHERE keybill=") + k + QLatin1Char(';'),
                   QStringLiteral("SELECT sumall FROM bfpbill WHERE keybill=") + k});
  RunQuery(q, true);
  // If the bill has no stored row, the record keeps the sum it had.
  if (!q->IsEmpty()) sum->SetValue(q->Fields(0)->Value());
  q->Close();
}
