#include "BilRecords.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "CouSection.h"
#include "Prompter.h"
#include "QueryException.h"
#include "SqlUtils.h"

#include <libpq-fe.h>
#include <limits>

namespace {

void OpenRec(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Key, const QString& Counter = QString()) {
  Rec.SetDatabaseName(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  Rec.SetKeyFields(Key, Counter);
}

// The key of the row as it was last read or written: the row a delete addresses.
int SavedKey(const TTableRec& Rec) { return FieldIntOf(*Rec.FldsSav(), Rec.PrimaryFields()); }

QString Lit(int N) { return SqlIntLiteral(N); }

void AddDocEntriesDelete(QStringList& Sql, const QString& Table, int DocId) { AddDelDocEntriesSql(Sql, Table, DocId); }

// The entries of the rows of DetailTable whose MasterKey is MasterId, kept under the table id
// EntryTable and the row's DetailKey.
void AddDetailEntriesDelete(QStringList& Sql, const QString& EntryTable, int MasterId, const QString& DetailTable,
                            const QString& DetailKey, const QString& MasterKey) {
  AddDelDetailEntriesSql(Sql, EntryTable, MasterId, DetailTable, DetailKey, MasterKey);
}

bool RunBatch(TTableRec& Rec, const QStringList& Lines) { return RunRecordBatch(Rec, Lines); }

bool DeleteWithBatch(TTableRec& Rec) {
  if (Rec.PrimaryFields().isEmpty()) return false;
  QStringList lines;
  Rec.BuildSql(3, lines);
  Rec.AfterBuildSql(3, lines);
  return RunBatch(Rec, lines);
}

// Statements of the generic builder end without a separator; the batch needs one.
void Terminate(QStringList& Lines) {
  if (!Lines.isEmpty() && !Lines.last().endsWith(QLatin1Char(';'))) Lines.last() += QLatin1Char(';');
}

// A side whose kind or code is 0 (or empty) takes the other pair.
void DefaultSide(TFldsRec& Rec, const char* Spr, const char* Code, const char* FromSpr, const char* FromCode) {
  TFldRec* spr = Rec.FindField(QString::fromLatin1(Spr));
  TFldRec* code = Rec.FindField(QString::fromLatin1(Code));
  const TFldRec* fromSpr = Rec.FindField(QString::fromLatin1(FromSpr));
  const TFldRec* fromCode = Rec.FindField(QString::fromLatin1(FromCode));
  if (!spr || !code || !fromSpr || !fromCode) return;
  if (spr->GetAsInteger() != 0 && code->GetAsInteger() != 0) return;
  spr->AssignValue(*fromSpr);
  code->AssignValue(*fromCode);
}

}  // namespace

// ---- invoice ----

TBilRec::TBilRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("bill"), QStringLiteral("keybill")); }

bool TBilRec::Insert() {
  DefaultSide(*this, "SprRec", "CodeRec", "SprSrc", "CodeSrc");
  DefaultSide(*this, "SprDst", "CodeDst", "SprPay", "CodePay");
  return TTableRec::Insert();
}

void TBilRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind != 3) {
    TTableRec::BuildSql(Kind, Lines);
    return;
  }
  const int id = SavedKey(*this);
  AddDetailEntriesDelete(Lines, QStringLiteral("listfee"), id, QStringLiteral("listfee"), QStringLiteral("keylsf"), QStringLiteral("keybill"));
  AddDetailEntriesDelete(Lines, QStringLiteral("listtax"), id, QStringLiteral("listtax"), QStringLiteral("keylst"), QStringLiteral("keybill"));
  AddDetailEntriesDelete(Lines, QStringLiteral("listblc"), id, QStringLiteral("listblc"), QStringLiteral("keyBlc"), QStringLiteral("keybill"));
  AddDocEntriesDelete(Lines, QStringLiteral("bill"), id);
  AddDeleteBillSql(Lines, id);
}

bool TBilRec::DoDelete() { return DeleteWithBatch(*this); }

// ---- block ----

TBlcRec::TBlcRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("listblc"), QStringLiteral("keyBlc")); }

void TBlcRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind != 3) {
    TTableRec::BuildSql(Kind, Lines);
    return;
  }
  const int id = SavedKey(*this);
  AddDetailEntriesDelete(Lines, QStringLiteral("listfee"), id, QStringLiteral("listfee"), QStringLiteral("keylsf"), QStringLiteral("keyblc"));
  AddDetailEntriesDelete(Lines, QStringLiteral("listtax"), id, QStringLiteral("listtax"), QStringLiteral("keylst"), QStringLiteral("keyblc"));
  AddDocEntriesDelete(Lines, QStringLiteral("listblc"), id);
  for (const char* table : {"listnom", "listfee", "listtax", "listblc"})
    Lines << QStringLiteral("DELETE FROM ") + QString::fromLatin1(table) << QStringLiteral("WHERE keyBlc=") + Lit(id) + QLatin1Char(';');
}

void TBlcRec::AfterBuildSql(int Kind, QStringList& Lines) {
  TTableRec::AfterBuildSql(Kind, Lines);
  // An update that writes nothing changes no sums; an insert's own statement is not in Lines.
  if (!RecalcBillOnWrite || (Kind != 1 && Lines.isEmpty())) return;
  // A removed block is the invoice's it was read from.
  int bill = Kind == 3 ? FieldIntOf(*FldsSav(), QStringLiteral("KeyBill")) : 0;
  if (bill == 0) bill = FieldIntOf(*this, QStringLiteral("KeyBill"));
  if (bill == 0) return;
  Terminate(Lines);
  AddCalcBillSql(Lines, bill);
}

bool TBlcRec::DoDelete() { return DeleteWithBatch(*this); }

// ---- lines ----

void TBillLineRec::NoteStored() {
  FStoredKey = SavedKey(*this);
  FStoredBill = FieldIntOf(*this, QStringLiteral("keybill"));
  FStoredBlock = FieldIntOf(*this, QStringLiteral("keyBlc"));
}

bool TBillLineRec::Read() {
  const bool ok = TTableRec::Read();
  if (ok) NoteStored();
  return ok;
}

bool TBillLineRec::Insert() {
  const bool ok = TTableRec::Insert();
  if (ok) NoteStored();
  return ok;
}

bool TBillLineRec::Update() {
  const bool ok = TTableRec::Update();
  if (ok) NoteStored();
  return ok;
}

bool TBillLineRec::Delete() {
  const bool ok = TTableRec::Delete();
  if (ok) FStoredKey = 0;
  return ok;
}

bool TBillLineRec::SumsBeforeInsert() const {
  return RecalcBillOnWrite && FieldIntOf(*this, QStringLiteral("keybill")) != 0 && FieldIntOf(*this, QStringLiteral("keyBlc")) != 0;
}

void TBillLineRec::BeforeInsertSql(QStringList& Lines) {
  TTableRec::BeforeInsertSql(Lines);
  if (!SumsBeforeInsert()) return;
  // The new line has no reversal yet, so its sums are the four it is written with. Written
  // before the line's counter is taken, they no longer hold every other workstation's line
  // insert waiting on this invoice's recalculation.
  QStringList args{Lit(FieldIntOf(*this, QStringLiteral("keybill"))), Lit(FieldIntOf(*this, QStringLiteral("keyBlc"))), SqlStrLiteral(RecName().toLower())};
  for (const char* name : {"SumAll", "SumStr", "SumAllVal", "SumStrVal"}) {
    const TFldRec* f = FindField(QString::fromLatin1(name));
    args << (f && !f->NotWritten() && !f->Calculated() ? f->SqlLiteral() : QStringLiteral("NULL"));
  }
  Terminate(Lines);
  Lines << QStringLiteral("CALL AmbCalcBillBlockWith(") + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TBillLineRec::AfterBuildSql(int Kind, QStringList& Lines) {
  TTableRec::AfterBuildSql(Kind, Lines);
  if (!RecalcBillOnWrite || (Kind == 1 && SumsBeforeInsert())) return;
  int key = FieldIntOf(*this, QStringLiteral("keybill"));
  int block = FieldIntOf(*this, QStringLiteral("keyBlc"));
  // Where the line was: as last read or written when that was this line; a line loaded
  // otherwise is known only for a delete, which takes it out of the block it was loaded with.
  int oldBill = key, oldBlock = block;
  if (Kind != 1) {
    const int lineKey = SavedKey(*this);
    if (lineKey != 0 && lineKey == FStoredKey) {
      oldBill = FStoredBill;
      oldBlock = FStoredBlock;
    } else if (Kind == 2) {
      oldBlock = 0;
    }
    if (Kind == 3) {
      key = oldBill;
      block = oldBlock;
    }
  }
  if (key == 0 && oldBill == 0) return;
  Terminate(Lines);
  // Only the blocks the line leaves and enters change: the invoice's other blocks are not read
  // again. A line of no block, or one whose block is not known, has its whole invoice worked out.
  QStringList whole;
  const auto calc = [&](int Bill, int Blc) {
    if (Bill == 0 || whole.contains(Lit(Bill))) return;
    if (Blc == 0) whole << Lit(Bill);
    const QString line = Blc == 0 ? QStringLiteral("SELECT Ambcalcbill(") + Lit(Bill) + QStringLiteral(");")
                                  : QStringLiteral("SELECT AmbCalcBillBlock(") + Lit(Bill) + QLatin1Char(',') + Lit(Blc) + QStringLiteral(");");
    if (!Lines.contains(line)) Lines << line;
  };
  if (oldBill != key || oldBlock != block) calc(oldBill, oldBlock);
  calc(key, block);
}

TLsnRec::TLsnRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("listnom"), QStringLiteral("keylsn"), QStringLiteral("keylsn"));
}

TLsfRec::TLsfRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("listfee"), QStringLiteral("keylsf"), QStringLiteral("keylsf"));
}

void TLsfRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind == 3) AddDocEntriesDelete(Lines, QStringLiteral("listfee"), SavedKey(*this));
  TTableRec::BuildSql(Kind, Lines);
  if (Kind == 3) Terminate(Lines);
}

bool TLsfRec::DoDelete() { return DeleteWithBatch(*this); }

TLstRec::TLstRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("listtax"), QStringLiteral("keylst"), QStringLiteral("keylst"));
}

void TLstRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind == 3) AddDocEntriesDelete(Lines, QStringLiteral("listtax"), SavedKey(*this));
  TTableRec::BuildSql(Kind, Lines);
  if (Kind == 3) Terminate(Lines);
}

bool TLstRec::DoDelete() { return DeleteWithBatch(*this); }

// ---- payment ----

TPayRec::TPayRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("pay"), QStringLiteral("keypay")); }

bool TPayRec::Insert() {
  if (!TTableRec::Insert()) return false;
  // The row got its own key as group in the insert's transaction; the record follows it.
  TFldRec* group = FindField(QStringLiteral("KeyGroup"));
  if (group && group->GetAsInteger() == 0) {
    group->SetAsInteger(FieldIntOf(*this, QStringLiteral("keypay")));
    SetModified(false);
  }
  return true;
}

void TPayRec::BuildSql(int Kind, QStringList& Lines) {
  if (Kind != 3) {
    TTableRec::BuildSql(Kind, Lines);
    return;
  }
  const int id = SavedKey(*this);
  AddDetailEntriesDelete(Lines, QStringLiteral("listpay"), id, QStringLiteral("listpay"), QStringLiteral("keylsp"), QStringLiteral("keypay"));
  AddDocEntriesDelete(Lines, QStringLiteral("PayTax"), id);
  AddDocEntriesDelete(Lines, QStringLiteral("pay"), id);
  if (WriteTail) {
    const QStringList tail = WriteTail(3, Lit(id));
    if (!tail.isEmpty()) {
      // Before the routine that removes the row, in the same batch.
      QStringList head = tail;
      Terminate(head);
      Lines << head;
    }
  }
  AddDelPaySql(Lines, id);
}

QString TPayRec::NewKeySql() { return QStringLiteral("currval(pg_get_serial_sequence('pay','keypay'))"); }

void TPayRec::AfterBuildSql(int Kind, QStringList& Lines) {
  TTableRec::AfterBuildSql(Kind, Lines);
  if (Kind == 2 && !Lines.isEmpty() && !UpdateTail.isEmpty()) {
    if (!Lines.last().trimmed().endsWith(QLatin1Char(';'))) Lines.last() += QLatin1Char(';');
    Lines << UpdateTail;
  }
  if (Kind != 1) return;
  const TFldRec* group = FindField(QStringLiteral("KeyGroup"));
  if (group && group->GetAsInteger() == 0) {
    // Runs in the insert's transaction: the new row is never seen without its group. The
    // sequence's current value is this session's own.
    Terminate(Lines);
    Lines << QStringLiteral("UPDATE ") + RecName() << QStringLiteral("SET KeyGroup=keypay")
          << QStringLiteral("WHERE keypay=") + NewKeySql();
  }
  if (WriteTail) {
    const QStringList tail = WriteTail(1, NewKeySql());
    if (!tail.isEmpty()) {
      Terminate(Lines);
      Lines << tail;
    }
  }
}

bool TPayRec::DoDelete() { return DeleteWithBatch(*this); }

// ---- allocation ----

TLspRec::TLspRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("listpay"), QStringLiteral("keylsp"), QStringLiteral("keylsp"));
}

void TLspRec::BuildSql(int Kind, QStringList& Lines) {
  switch (Kind) {
    case 1:
      AddAddListPaySql(Lines, FieldIntOf(*this, QStringLiteral("KeyBill")), FieldIntOf(*this, QStringLiteral("KeyPay")),
                       FieldByName(QStringLiteral("SumPay"))->GetAsCurrency(), FieldByName(QStringLiteral("DatePay"))->GetAsDateTime());
      break;
    case 2: {
      // A changed allocation moves the allocated sums of the payments and invoices it left and
      // joined, locked in the routines' order.
      const QString pays = QStringLiteral("ARRAY[") + Lit(FOldPay) + QLatin1Char(',') + Lit(FieldIntOf(*this, QStringLiteral("KeyPay"))) +
                           QLatin1Char(']');
      const QString bills = QStringLiteral("ARRAY[") + Lit(FOldBill) + QLatin1Char(',') + Lit(FieldIntOf(*this, QStringLiteral("KeyBill"))) +
                            QLatin1Char(']');
      QStringList update;
      TTableRec::BuildSql(Kind, update);
      if (update.isEmpty()) return;
      Terminate(update);
      Lines << QStringLiteral("SELECT AmbLockPaysAndBills(") + pays + QLatin1Char(',') + bills + QStringLiteral(");") << update
            << QStringLiteral("SELECT AmbPaySumsFromAllocations(") + pays + QLatin1Char(',') + bills + QStringLiteral(");");
      break;
    }
    case 3: {
      const int id = SavedKey(*this);
      AddDocEntriesDelete(Lines, QStringLiteral("listpay"), id);
      AddDelListPaySql(Lines, id);
      break;
    }
    default: TTableRec::BuildSql(Kind, Lines); break;
  }
}

bool TLspRec::DoUpdate() {
  if (PrimaryFields().isEmpty()) return false;
  // The payment and invoice the row belongs to now (the document lock of the window keeps
  // others from moving it meanwhile).
  TAmbQuery* q = Query();
  q->Close();
  q->SQL().Assign({QStringLiteral("SELECT KeyPay, KeyBill FROM listpay WHERE keylsp=") + Lit(SavedKey(*this))});
  if (!RunSql(true)) return false;
  FOldPay = q->Active() && !q->IsEmpty() ? q->Fields(0)->AsInteger() : 0;
  FOldBill = q->Active() && !q->IsEmpty() ? q->Fields(1)->AsInteger() : 0;
  q->Close();
  QStringList lines;
  BuildSql(2, lines);
  AfterBuildSql(2, lines);
  const bool ok = RunBatch(*this, lines);
  if (ok) SaveKeyValues();
  AfterWrite();
  return ok;
}

bool TLspRec::DoInsert() {
  QStringList lines;
  BuildSql(1, lines);
  // One SELECT that returns the new key.
  if (!lines.isEmpty() && lines.last().endsWith(QLatin1Char(';'))) lines.last().chop(1);
  TAmbQuery* q = Query();
  q->Close();
  q->SQL().Assign(lines);
  const bool ok = RunSql(true);
  if (ok && q->Active() && !q->IsEmpty()) FieldByName(QStringLiteral("keylsp"))->SetAsInteger(q->Fields(0)->AsInteger());
  q->Close();
  if (ok) SaveKeyValues();
  AfterWrite();
  return ok;
}

bool TLspRec::DoDelete() { return DeleteWithBatch(*this); }

// ---- correction ----

TBilFixRec::TBilFixRec(const QString& DatabaseName) {
  SetRecName(QStringLiteral("AmbBillFix"));
  CreateOn(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetKeyFields(QStringLiteral("ID"), QString());
}

bool TBilFixRec::DoInsert() {
  StampChanges = true;
  return TLogRecCustom::DoInsert();
}

bool TBilFixRec::DoUpdate() {
  StampChanges = true;
  return TLogRecCustom::DoUpdate();
}

// ---- routines ----

void AddDeleteBillSql(QStringList& Sql, int KeyBill) { Sql << QStringLiteral("SELECT AmbDeleteBill(") + Lit(KeyBill) + QStringLiteral(");"); }

void AddDelPaySql(QStringList& Sql, int KeyPay) { Sql << QStringLiteral("SELECT AmbDelPay(") + Lit(KeyPay) + QStringLiteral(");"); }

void AddAddListPaySql(QStringList& Sql, int KeyBill, int KeyPay, Currency SumPay, TDateTime DatePay) {
  Sql << QStringLiteral("SELECT Ambaddlistpay(") + Lit(KeyBill) + QLatin1Char(',') + Lit(KeyPay) + QLatin1Char(',') +
             SqlDateLiteral(DatePay) + QLatin1Char(',') + SqlCurrLiteral(SumPay) + QStringLiteral(") AS keylsp;");
}

void AddDelListPaySql(QStringList& Sql, int KeyLsp) { Sql << QStringLiteral("SELECT AmbDelListPay(") + Lit(KeyLsp) + QStringLiteral(");"); }

void AddCalcBillSql(QStringList& Sql, int KeyBill) { Sql << QStringLiteral("SELECT Ambcalcbill(") + Lit(KeyBill) + QStringLiteral(");"); }

void RecalcBill(TAmbQuery* Query, int KeyBill) {
  Query->Close();
  Query->SQL().Clear();
  QStringList lines;
  AddCalcBillSql(lines, KeyBill);
  Query->SQL().Assign(lines);
  RunQuery(Query, false);
}

bool NextBillRegNumber(int FlgDir, int OwnKey, QString& Number) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Digits only: a number with a sign, a point or a comma is no registration number.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT keybill,numreg"), QStringLiteral("FROM bill"), QStringLiteral("WHERE flgdir=") + SqlIntLiteral(FlgDir),
                 QStringLiteral("AND btrim(numreg) ~ '^[0-9]+$'"), QStringLiteral("AND Reg=") + SqlIntLiteral(OwnCouNo()),
                 QStringLiteral("ORDER BY keybill DESC"), QStringLiteral("LIMIT 2")});
  QString last;
  for (q.First(); !q.Eof(); q.Next())
    if (q.Fields(0)->AsInteger() != OwnKey) {
      last = q.Fields(1)->AsString();
      break;
    }
  q.Close();
  qint64 next = 1;
  if (!last.trimmed().isEmpty()) {
    bool ok = false;
    next = last.trimmed().toLongLong(&ok) + 1;
    if (!ok || next > std::numeric_limits<int>::max()) {
      ShowMessage(QStringLiteral("Максимальный номер в базе строковый!"));
      return false;
    }
  }
  Number = QString::number(next);
  return true;
}
