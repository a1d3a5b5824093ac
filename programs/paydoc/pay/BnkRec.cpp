#include "BnkRec.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "Prompter.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <libpq-fe.h>

namespace {

void OpenRec(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Key) {
  Rec.SetDatabaseName(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  Rec.SetKeyFields(Key, Rec.IdentityField() ? QString() : Key);
}

// The key of the row as it was last read or written: the row an update or delete addresses.
int SavedKey(const TTableRec& Rec) { return FieldIntOf(*Rec.FldsSav(), Rec.PrimaryFields()); }

QString Lit(int N) { return SqlIntLiteral(N); }

QString DateLit(const TFldsRec& Rec, const QString& Name) {
  const TFldRec* f = Rec.FindField(Name);
  return f && !f->IsNull() ? SqlDateLiteral(f->GetAsDateTime()) : QStringLiteral("NULL");
}

// Statements of the generic builder end without a separator; the batch needs one.
void Terminate(QStringList& Lines) {
  if (!Lines.isEmpty() && !Lines.last().endsWith(QLatin1Char(';'))) Lines.last() += QLatin1Char(';');
}

void ReleasePlp(QStringList& Lines, int Key) {
  Lines << QStringLiteral("UPDATE plp SET FlgExec=0,DateExec=NULL WHERE keyplp=") + Lit(Key) + QLatin1Char(';');
}

void ReleaseChek(QStringList& Lines, int Key) {
  Lines << QStringLiteral("UPDATE BankChek SET PrvDate=NULL WHERE ID=") + Lit(Key) + QLatin1Char(';');
}

// The payments of the groups that Groups (a SELECT of group keys) names, with the entries of
// the payments, of their taxes and of their allocations, each payment through the database's
// routine in key order.
void AppendDelPayments(QStringList& Lines, const QString& Groups) {
  const QString pays = QStringLiteral("SELECT y.keypay FROM pay y WHERE y.KeyGroup IN (") + Groups + QLatin1Char(')');
  Lines << QStringLiteral("DELETE FROM BUHPROV p USING listpay l WHERE p.Table_Id='listpay' AND p.Doc_Id=l.keylsp AND l.KeyPay IN (") +
               pays + QStringLiteral(");")
        << QStringLiteral("DELETE FROM BUHPROV p WHERE p.Table_Id IN ('pay','paytax') AND p.Doc_Id IN (") + pays + QStringLiteral(");")
        << QStringLiteral("SELECT AmbDelPay(k.keypay) FROM (") + pays + QStringLiteral(" ORDER BY y.keypay) k;");
}

// The change-log row of a statement document, kept only where the documents carry the flag
// for the settlement centre (which reads the log). Code is an SQL expression.
void AddLogLine(TTableRec& Rec, QStringList& Lines, const QString& Code, int Kind) {
  if (!Rec.FindField(QStringLiteral("CLR"))) return;
  auto* db = dynamic_cast<TAmbDatabase*>(Rec.GetDatabase());
  const QString user = db ? db->GetUserFullName() : QString();
  Lines << QStringLiteral("INSERT INTO AmbTablesLog (TblID, CodeINT, Kind, RegDate, UserName) VALUES (") + SqlStrLiteral(Rec.RecName()) +
               QLatin1Char(',') + Code + QLatin1Char(',') + Lit(Kind) + QStringLiteral(",clock_timestamp()::timestamp(3),") +
               SqlStrLiteral(user.left(100)) + QStringLiteral(");");
}

// The log rows of every document of a day that a write of the day changes (Kind 2) or
// deletes (3), where the documents carry the settlement centre's flag.
void AddDayLogLines(TTableRec& Day, QStringList& Lines, int DayCode, int Kind) {
  if (!ColumnExists(Day.GetDatabase() ? Day.GetDatabase()->DatabaseName : QString(), QStringLiteral("BANKDORDER"), QStringLiteral("CLR")))
    return;
  auto* db = dynamic_cast<TAmbDatabase*>(Day.GetDatabase());
  const QString user = db ? db->GetUserFullName() : QString();
  Lines << QStringLiteral("INSERT INTO AmbTablesLog (TblID, CodeINT, Kind, RegDate, UserName) SELECT 'BANKDORDER',code,") + Lit(Kind) +
               QStringLiteral(",clock_timestamp()::timestamp(3),") + SqlStrLiteral(user.left(100)) +
               QStringLiteral(" FROM BANKDORDER WHERE hcode=") + Lit(DayCode) + QStringLiteral(" ORDER BY code;");
}

void RollbackOwn(TAmbVirtualDatabase* Db, bool Own) {
  if (Own && Db && Db->Handle() && PQstatus(Db->Handle()) == CONNECTION_OK && PQtransactionStatus(Db->Handle()) != PQTRANS_IDLE)
    PQclear(PQexec(Db->Handle(), "ROLLBACK"));
}

}  // namespace

bool RunRecBatch(TTableRec& Rec, const QStringList& Lines) { return RunRecordBatch(Rec, Lines); }

void AppendDelPayLoop(QStringList& Lines, int KeyGroup) {
  if (KeyGroup == 0) return;
  AppendDelPayments(Lines, Lit(KeyGroup));
}

// ---- statement day ----

TBnkHRec::TBnkHRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BANKHORDER"), QStringLiteral("code")); }

void TBnkHRec::RecalcTotals() {
  TAmbQuery* q = Query();
  q->Close();
  q->SQL().Assign({QStringLiteral("SELECT COALESCE(SUM(SumDeb),0),COALESCE(SUM(SumCre),0) FROM BANKDORDER WHERE hcode=") +
                   Lit(FieldIntOf(*this, QStringLiteral("code")))});
  RunQuery(q, true);
  const Currency deb = q->Fields(0)->AsCurrency();
  const Currency cre = q->Fields(1)->AsCurrency();
  q->Close();
  FieldByName(QStringLiteral("SumDeb"))->SetAsCurrency(deb);
  FieldByName(QStringLiteral("SumCre"))->SetAsCurrency(cre);
  const Currency beg = FieldByName(QStringLiteral("SumBeg"))->GetAsCurrency();
  FieldByName(QStringLiteral("SumEnd"))->SetAsCurrency(beg + deb - cre);
}

void TBnkHRec::BuildSql(int Kind, QStringList& Lines) {
  const int id = SavedKey(*this);
  const QString day = QStringLiteral("SELECT d.KeyPay FROM BANKDORDER d WHERE d.hcode=") + Lit(id) +
                      QStringLiteral(" AND COALESCE(d.KeyPay,0)<>0");
  switch (Kind) {
    case 2:
      Lines << QStringLiteral("UPDATE BANKDORDER SET DateReg=") + DateLit(*this, QStringLiteral("DateReg")) +
                   QStringLiteral(" WHERE hcode=") + Lit(id) + QLatin1Char(';');
      AddDayLogLines(*this, Lines, id, 2);
      TTableRec::BuildSql(2, Lines);
      Terminate(Lines);
      break;
    case 3:
      AppendDelPayments(Lines, day);
      Lines << QStringLiteral("DELETE FROM BUHPROV p USING BANKDORDER d WHERE d.hcode=") + Lit(id) +
                   QStringLiteral(" AND p.Doc_Id=d.code AND p.Table_Id='border';")
            << QStringLiteral("UPDATE plp SET FlgExec=0,DateExec=NULL FROM BANKDORDER d WHERE d.hcode=") + Lit(id) +
                   QStringLiteral(" AND COALESCE(d.PlpCode,0)<>0 AND plp.keyplp=d.PlpCode;")
            << QStringLiteral("UPDATE BankChek SET PrvDate=NULL FROM BANKDORDER d WHERE d.hcode=") + Lit(id) +
                   QStringLiteral(" AND COALESCE(d.BankChekCode,0)<>0 AND BankChek.ID=d.BankChekCode;");
      AddDayLogLines(*this, Lines, id, 3);
      Lines << QStringLiteral("DELETE FROM BANKDORDER WHERE hcode=") + Lit(id) + QLatin1Char(';');
      TTableRec::BuildSql(3, Lines);
      Terminate(Lines);
      break;
    default: TTableRec::BuildSql(Kind, Lines); break;
  }
}

bool TBnkHRec::DoUpdate() {
  if (PrimaryFields().isEmpty()) return false;
  QStringList lines;
  BuildSql(2, lines);
  AfterBuildSql(2, lines);
  const bool ok = RunRecBatch(*this, lines);
  if (ok) SaveKeyValues();
  AfterWrite();
  return ok;
}

bool TBnkHRec::DoDelete() {
  if (PrimaryFields().isEmpty()) return false;
  QStringList lines;
  BuildSql(3, lines);
  AfterBuildSql(3, lines);
  return RunRecBatch(*this, lines);
}

// ---- statement document ----

TBnkDRec::TBnkDRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BANKDORDER"), QStringLiteral("code")); }

void TBnkDRec::ApplySumRule() {
  TFldRec* deb = FindField(QStringLiteral("sumdeb"));
  TFldRec* cre = FindField(QStringLiteral("sumcre"));
  if (!deb || !cre) return;
  if (FieldIntOf(*this, QStringLiteral("isdeb")) == 1)
    cre->SetAsCurrency(Currency());
  else
    deb->SetAsCurrency(Currency());
}

void TBnkDRec::AddLinkLines(QStringList& Lines, int OldPlp, int OldChek, bool Leave, bool Mark) {
  const int id = SavedKey(*this);
  const QString date = DateLit(*this, QStringLiteral("DateReg"));
  const int plp = FieldIntOf(*this, QStringLiteral("PlpCode"));
  if (plp != OldPlp) {
    // The old order is released whether the link is cleared or moved to another order.
    if (Mark && OldPlp != 0) ReleasePlp(Lines, OldPlp);
    if (Leave && plp != 0)
      Lines << QStringLiteral("UPDATE BANKDORDER SET PlpCode=0 WHERE PlpCode=") + Lit(plp) + QStringLiteral(" AND code<>") + Lit(id) +
                   QLatin1Char(';');
    if (Mark && plp != 0)
      Lines << QStringLiteral("UPDATE plp SET FlgExec=1,DateExec=") + date + QStringLiteral(" WHERE keyplp=") + Lit(plp) + QLatin1Char(';');
  }
  const int chek = FieldIntOf(*this, QStringLiteral("BankChekCode"));
  if (chek != OldChek) {
    if (Mark && OldChek != 0) ReleaseChek(Lines, OldChek);
    if (Leave && chek != 0)
      Lines << QStringLiteral("UPDATE BANKDORDER SET BankChekCode=0 WHERE BankChekCode=") + Lit(chek) + QStringLiteral(" AND code<>") +
                   Lit(id) + QLatin1Char(';');
    if (Mark && chek != 0)
      Lines << QStringLiteral("UPDATE BankChek SET PrvDate=") + date + QStringLiteral(" WHERE ID=") + Lit(chek) + QLatin1Char(';');
  }
}

void TBnkDRec::BuildSql(int Kind, QStringList& Lines) {
  switch (Kind) {
    case 2:
      AddLinkLines(Lines, FPlpCode, FChekCode, true, true);
      TTableRec::BuildSql(2, Lines);
      Terminate(Lines);
      break;
    case 3: {
      const int id = SavedKey(*this);
      AppendDelPayLoop(Lines, FieldIntOf(*this, QStringLiteral("KeyPay")));
      AddDelDocEntriesSql(Lines, QStringLiteral("border"), id);
      if (FPlpCode != 0) ReleasePlp(Lines, FPlpCode);
      if (FChekCode != 0) ReleaseChek(Lines, FChekCode);
      TTableRec::BuildSql(3, Lines);
      Terminate(Lines);
      break;
    }
    default: TTableRec::BuildSql(Kind, Lines); break;
  }
}

void TBnkDRec::AfterBuildSql(int Kind, QStringList& Lines) {
  TTableRec::AfterBuildSql(Kind, Lines);
  switch (Kind) {
    case 1: {
      // A new document that names an order or a check marks it as any change of link does.
      AddLinkLines(Lines, 0, 0, false, true);
      // The key is not read back before these lines run: an explicit one, else the sequence's.
      const TFldRec* code = FindField(QStringLiteral("code"));
      const QString key = code && !code->IsNull() && code->GetAsInteger() > 0
                              ? Lit(code->GetAsInteger())
                              : QStringLiteral("currval(pg_get_serial_sequence('bankdorder','code'))");
      AddLogLine(*this, Lines, key, 2);
      break;
    }
    case 2: AddLogLine(*this, Lines, Lit(SavedKey(*this)), 2); break;
    case 3: AddLogLine(*this, Lines, Lit(SavedKey(*this)), 3); break;
    default: break;
  }
}

bool TBnkDRec::DoInsert() {
  ApplySumRule();
  QStringList leave;
  AddLinkLines(leave, 0, 0, true, false);
  if (leave.isEmpty()) return TTableRec::DoInsert();
  // The order and check leave other documents before the new one takes them, in the insert's
  // own transaction (the new key is not known before the insert).
  TAmbVirtualDatabase* db = GetDatabase();
  bool own = false;
  try {
    if (db && !db->Connected()) db->Open();
    if (db) db->FinishPending();
    own = db && db->Handle() && PQtransactionStatus(db->Handle()) == PQTRANS_IDLE;
    if (own) RunStep({QStringLiteral("BEGIN")}, false);
    RunStep(leave, false);
    if (!TTableRec::DoInsert()) {
      RollbackOwn(db, own);
      return false;
    }
    if (own) RunStep({QStringLiteral("COMMIT")}, false);
    return true;
  } catch (const EAbort&) {
    RollbackOwn(db, own);
    if (RaiseRecordErrors) throw;
    return false;
  } catch (const EAmbError& e) {
    RollbackOwn(db, own);
    if (RaiseRecordErrors) throw;
    ShowQueryError(e);
    return false;
  }
}

bool TBnkDRec::DoUpdate() {
  if (PrimaryFields().isEmpty()) return false;
  ApplySumRule();
  QStringList lines;
  BuildSql(2, lines);
  AfterBuildSql(2, lines);
  // A failed write keeps the links it started from, so that saving again repeats the moves.
  if (!RunRecBatch(*this, lines)) return false;
  SaveKeyValues();
  AfterWrite();
  return true;
}

bool TBnkDRec::DoDelete() {
  if (PrimaryFields().isEmpty()) return false;
  QStringList lines;
  BuildSql(3, lines);
  AfterBuildSql(3, lines);
  return RunRecBatch(*this, lines);
}

void TBnkDRec::AfterWrite() {
  TTableRec::AfterWrite();
  FPlpCode = FieldIntOf(*this, QStringLiteral("PlpCode"));
  FChekCode = FieldIntOf(*this, QStringLiteral("BankChekCode"));
}

// ---- treasury exchange and checks ----

TBankChekRec::TBankChekRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("BankChek"), QStringLiteral("ID")); }

bool TBankChekRec::DoDelete() {
  if (PrimaryFields().isEmpty()) return false;
  QStringList lines{QStringLiteral("DELETE FROM BankChekLst WHERE HdrCode=") + Lit(SavedKey(*this)) + QLatin1Char(';')};
  BuildSql(3, lines);
  AfterBuildSql(3, lines);
  Terminate(lines);
  return RunRecBatch(*this, lines);
}

// ---- edit test ----

int CheckStatementDocAction(int Action, TTableRec& Doc) {
  if (Action != 2 && Action != 3) return Action;
  TBuhSection* Buh = BuhSection();
  const int code = FieldIntOf(Doc, QStringLiteral("code"));
  TAmbQuery* q = Doc.Query();
  const TFldRec* err = Doc.FindField(QStringLiteral("FlgErr"));
  if ((!err || err->GetAsInteger() == 0) && Buh) {
    const TFldRec* date = Doc.FindField(QStringLiteral("DateReg"));
    const TDateTime reg = date && !date->IsNull() ? date->GetAsDateTime() : TDateTime();
    if (!Buh->CheckDateOpen(FieldIntOf(Doc, QStringLiteral("BudCode")), QString(), reg) &&
        CountDocEntriesBefore(q, QString(), 0, QStringLiteral("border"), code, OpeningBalanceDate()) > 0) {
      ShowMessage(QStringLiteral("Дата документа \rменьше даты последнего закрытого периода проводок"));
      return 4;
    }
  }
  q->Close();
  q->SQL().Assign({QStringLiteral("SELECT COUNT(*) FROM ClrPay WHERE BnkCode=") + Lit(code) + QStringLiteral(" AND COALESCE(Del,0)=0")});
  RunQuery(q, true);
  const int clr = q->Fields(0)->AsInteger();
  q->Close();
  if (clr != 0) {
    ShowMessage(QStringLiteral("По документу уже сделаны разноски в CLR"));
    return 4;
  }
  return Action;
}
