/*
 * Stores, sends and answers mail-like messages, one PlMessages row per recipient. SendPlMessage
 * updates the original row, inserts a copy for each further recipient in the same transaction, and
 * then calls NotifyRecipient for every stored row. That in turn reloads the shared UsersList to
 * find the recipient's live listeners and sends each of them the row's key. The rows of one
 * sending share GrpCode, and DstCodes and DstNames are comma-separated lists matched by position.
 */
#include "PlMessageRec.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "MesSection.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtCore/QUuid>
#include <libpq-fe.h>
#include <memory>

namespace {

bool SameText(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// Does nothing on a lost connection or when no transaction is open, so it can be called after a
// failure at any stage.
void Rollback(TAmbVirtualDatabase* Db) {
  if (Db && Db->Handle() && PQstatus(Db->Handle()) == CONNECTION_OK && PQtransactionStatus(Db->Handle()) != PQTRANS_IDLE)
    PQclear(PQexec(Db->Handle(), "ROLLBACK"));
}

// Brings a key to one form, upper case in braces, whether or not it came with braces. Text that is
// no GUID, and the null GUID, give an empty string.
QString Braced(const QString& Key) {
  const QUuid id = QUuid::fromString(Key.trimmed());
  return id.isNull() ? QString() : id.toString(QUuid::WithBraces).toUpper();
}

// What SendPlMessage changes in the caller's record and puts back when sending fails.
struct TSendState {
  int Status;
  QString GrpCode;
  Variant RegDate;
};

}  // namespace

// ==== TPlMessageRec ====

TPlMessageRec::TPlMessageRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetUp();
}

// The copy gets its own set-up and then the source's values. SendPlMessage relies on this to begin
// each recipient's row as the message itself.
TPlMessageRec::TPlMessageRec(const TPlMessageRec& Source) : TLogRecCustom(static_cast<const TFldsRec&>(Source)) {
  SetDatabaseName(Source.DatabaseName());
  SetUp();
  AssignValues(Source);
}

void TPlMessageRec::SetUp() {
  SetRecName(QStringLiteral("PlMessages"));
  UserIDField = QStringLiteral("UsrCode");
  Reopen();
  SetKeyFields(QStringLiteral("ID"), QString());
  // DstCodes tells SendPlMessage who else receives the message. When the opened table does not
  // supply the field it is declared here and marked as not written, so it lives only in the
  // record.
  if (!FindField(QStringLiteral("DstCodes"))) {
    DeclareFields({"DstCodes VARCHAR(1024)"});
    FieldByName(QStringLiteral("DstCodes"))->SetNotWritten(true);
  }
}

void TPlMessageRec::GetValueLiteral(const TFldRec* Field, QString& Text) {
  // The server's clock replaces the field's own value here. In PostgreSQL LOCALTIMESTAMP is the
  // start of the transaction, so statements of one transaction get the same time however long they
  // take.
  if (SameText(Field->FieldName(), QStringLiteral("RegDate")) && (MonitorAction() == 1 || ServerRegDate)) {
    Text = QStringLiteral("LOCALTIMESTAMP");
    return;
  }
  TLogRecCustom::GetValueLiteral(Field, Text);
}

void TPlMessageRec::GetReturningList(QString& Text) const {
  TLogRecCustom::GetReturningList(Text);
  // The server may have set RegDate itself, so the stored value is asked back together with what
  // the base class returns.
  AppendDelimited(Text, QStringLiteral(","), QStringLiteral("RegDate"));
}

bool TPlMessageRec::DoInsert() {
  SetStr("SrcProgID", CurrentProgramId());
  SetStr("SrcCompName", CurrentComputerName());
  if (!TLogRecCustom::DoInsert()) return false;
  // Copies made by SendPlMessage arrive with the group of the original and stop here; only a row
  // without a group becomes its own.
  if (!FieldByName(QStringLiteral("GrpCode"))->IsNull()) return true;
  // The group of a first storing is the row itself; only that column is written, since a whole
  // update still inside the insert would make the key anew.
  FieldByName(QStringLiteral("GrpCode"))->AssignValue(*FieldByName(QStringLiteral("ID")));
  Query()->Close();
  Query()->SQL().Assign({QStringLiteral("UPDATE PlMessages SET GrpCode=ID WHERE ID=") + FieldByName(QStringLiteral("ID"))->SqlLiteral()});
  return RunSql(false);
}

QString TPlMessageRec::KeyText() const { return Braced(Str("ID")); }
QString TPlMessageRec::Str(const char* Name) const { return FieldByName(QLatin1String(Name))->GetAsString(); }
int TPlMessageRec::Int(const char* Name) const { return FieldByName(QLatin1String(Name))->GetAsInteger(); }
void TPlMessageRec::SetStr(const char* Name, const QString& Value) {
  TFldRec* f = FieldByName(QLatin1String(Name));
  // An empty string is no valid uuid, so an empty value clears a GUID field instead of being set.
  if (Value.isEmpty() && f->DataType() == ftGuid)
    f->Clear();
  else
    f->SetAsString(Value);
}
void TPlMessageRec::SetInt(const char* Name, int Value) { FieldByName(QLatin1String(Name))->SetAsInteger(Value); }

// ==== TUserItem, TUsersList ====

void TUserItem::LoadFromFields(const std::vector<TField*>& Fields) {
  // The positions are those of the columns PrepareQuery selects: code, name, registration key. A
  // null key means that the user has no live listener.
  UsrCode = Fields.at(0)->AsInteger();
  UsrName = Fields.at(1)->AsString();
  Name = UsrName;
  const QString mes = Fields.at(2)->AsString();
  Online = !mes.isEmpty();
  if (Online) MesIDs << mes;
}

TUsersList::TUsersList() : TDataCollection([] { return std::make_unique<TUserItem>(); }) {
  // The query's order has to stay, because AddFromRow depends on the rows of one user coming
  // together.
  Sorted = false;
  FieldNames = QStringLiteral("UsrCode;UsrName;MesID");
}

bool TUsersList::Load() {
  // The remembered item belongs to the previous load; without this reset the first new row could
  // be added to it when the codes match.
  FHasLast = false;
  FLastItem = nullptr;
  Query().SetDatabaseName(CurrentDatabaseName());
  Query().SetParamCheck(false);
  return TDataCollection::Load();
}

void TUsersList::PrepareQuery() {
  // A registration counts only while the program session that owns it is alive here.
  Query().SQL().Assign({
      QStringLiteral("WITH procs AS (SELECT p.SpId, p.LoginTime FROM AmbProcInfo p"),
      QStringLiteral("  WHERE p.DbId = (SELECT oid FROM pg_database WHERE datname = current_database())::bigint::integer"),
      QStringLiteral("    AND AmbSessionAlive(p.SpId, p.LoginTime)),"),
      QStringLiteral("onl AS (SELECT Ms.ID AS MesID, Ms.UserID AS UsrID FROM AmbMessageWait Ms"),
      QStringLiteral("  JOIN procs Tmp ON Ms.ParentSPID = Tmp.SpId AND Ms.ParentLoginTime = Tmp.LoginTime)"),
      QStringLiteral("SELECT Usl.UsrCode, Usl.UsrName, Tmp.MesID::text AS MesID"),
      QStringLiteral("FROM UsrList Usl LEFT OUTER JOIN onl Tmp ON Tmp.UsrID = Usl.UsrCode"),
      QStringLiteral("WHERE COALESCE(Usl.del,0)=0"),
      QStringLiteral("ORDER BY Usl.UsrName, Usl.UsrCode, Tmp.MesID"),
  });
}

TDataItem* TUsersList::AddFromRow() {
  const int code = FieldList().at(0)->AsInteger();
  // The query gives one row per listener, and this folds neighbouring rows of one user into one
  // item. Rows (7, k1), (7, k2), (9, null) start an item for 7, add k2 to it, and start another
  // for 9. Sorting by name and then by code keeps two users of the same name apart.
  if (!FHasLast || code != FLastCode) {
    FHasLast = true;
    FLastCode = code;
    FLastItem = static_cast<TUserItem*>(TDataCollection::AddFromRow());
    return FLastItem;
  }
  const QString mes = FieldList().at(2)->AsString();
  if (!mes.isEmpty()) {
    FLastItem->Online = true;
    FLastItem->MesIDs << mes;
  }
  return FLastItem;
}

TUserItem* TUsersList::FindUser(int UsrCode) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->UsrCode == UsrCode) return GetItem(i);
  return nullptr;
}

TUsersList* UsersList() {
  static TUsersList list;
  return &list;
}

// ==== sending ====

QString OtherRecipients(const QString& MainName, const QStringList& Names, int Skip) {
  // Lists the recipients other than the one at Skip, main one first: main "A", names B, C, D and
  // Skip 1 give "A,B,D". Blank names are left out.
  QStringList out;
  if (!MainName.trimmed().isEmpty()) out << MainName.trimmed();
  for (int i = 0; i < Names.size(); ++i)
    if (i != Skip && !Names[i].trimmed().isEmpty()) out << Names[i].trimmed();
  return out.join(QLatin1Char(','));
}

bool SendPlMessage(TPlMessageRec& Rec) {
  const TSendState saved{Rec.Int("Status"), Rec.Str("GrpCode"), Rec.FieldByName(QStringLiteral("RegDate"))->Value()};
  const QStringList codes = Rec.Str("DstCodes").split(QLatin1Char(','), Qt::SkipEmptyParts);
  const QStringList names = Rec.Str("DstNames").split(QLatin1Char(','));
  TAmbVirtualDatabase* db = Rec.GetDatabase();
  std::vector<std::pair<QString, int>> sent;  // key and recipient of every stored row
  const bool raise = RaiseRecordErrors;
  // With this switch on, a record's failure is raised as an exception, so every error reaches the
  // one catch below. The caller's setting is put back on both ways out.
  RaiseRecordErrors = true;
  bool own = false;
  try {
    if (db && !db->Connected()) db->Open();
    if (db) db->FinishPending();
    // A transaction is begun only when none is open. Inside a caller's transaction, commit and
    // rollback are left to the caller.
    own = db && db->Handle() && PQtransactionStatus(db->Handle()) == PQTRANS_IDLE;
    if (own) RunQueryLines(Rec.Query(), false, {QStringLiteral("BEGIN")});
    Rec.StampChanges = true;
    Rec.SetInt("Status", 1);
    if (Rec.Str("GrpCode").isEmpty()) Rec.FieldByName(QStringLiteral("GrpCode"))->AssignValue(*Rec.FieldByName(QStringLiteral("ID")));
    // One server time (the transaction's) for the message and all its copies.
    Rec.ServerRegDate = true;
    const bool updated = Rec.Update();
    Rec.ServerRegDate = false;
    if (!updated) throw EAbort();
    TAmbQuery* q = Rec.Query();
    // The time was made by the server, so it is read back into the record, from which the copies
    // then take their values.
    RunQueryLines(q, true, {QStringLiteral("SELECT RegDate FROM PlMessages WHERE ID=") + Rec.FieldByName(QStringLiteral("ID"))->SqlLiteral()});
    if (!q->IsEmpty()) Rec.FieldByName(QStringLiteral("RegDate"))->SetAsDateTime(q->Fields(0)->AsDateTime());
    q->Close();
    sent.emplace_back(Rec.KeyText(), Rec.Int("DstUsrCode"));
    QStringList allCodes;
    if (Rec.Int("DstUsrCode") != 0) allCodes << QString::number(Rec.Int("DstUsrCode"));
    for (const QString& c : codes) allCodes << c.trimmed();
    for (int i = 0; i < codes.size(); ++i) {
      TPlMessageRec copy(Rec);
      // The copy must not carry the key of the original row, since it is stored as a row of its
      // own.
      copy.FieldByName(QStringLiteral("ID"))->Clear();
      copy.SetInt("DstUsrCode", codes[i].trimmed().toInt());
      copy.SetStr("DstUsrName", i < names.size() ? names[i].trimmed() : QString());
      copy.SetStr("DstNames", OtherRecipients(Rec.Str("DstUsrName"), names, i));
      QStringList otherCodes = allCodes;
      // allCodes starts with the main recipient only if there is one, which shifts the index by
      // one. Main 5 with codes 7 and 9 gives 5,7,9; for i = 0 position 1 goes and "5,9" remains.
      // Without a main recipient, position 0 goes and "9" remains.
      otherCodes.removeAt(Rec.Int("DstUsrCode") != 0 ? i + 1 : i);
      copy.SetStr("DstCodes", otherCodes.join(QLatin1Char(',')));
      copy.StampChanges = true;
      if (!copy.Insert()) throw EAbort();
      sent.emplace_back(copy.KeyText(), copy.Int("DstUsrCode"));
    }
    if (own) RunQueryLines(q, false, {QStringLiteral("COMMIT")});
    q->Close();
  } catch (const std::exception& e) {
    Rec.Query()->Close();
    if (own) Rollback(db);
    RaiseRecordErrors = raise;
    Rec.ServerRegDate = false;
    Rec.SetInt("Status", saved.Status);
    Rec.SetStr("GrpCode", saved.GrpCode);
    Rec.FieldByName(QStringLiteral("RegDate"))->SetValue(saved.RegDate);
    // Inside a caller's transaction the error has to go on, as only the caller can roll back.
    // Otherwise it is shown here, except for EAbort, which ends the sending silently.
    if (!own || raise) throw;
    if (!dynamic_cast<const EAbort*>(&e)) ShowQueryError(e);
    return false;
  }
  RaiseRecordErrors = raise;
  // Told only of rows that are there to read.
  const int src = Rec.Int("SrcUsrCode");
  for (const auto& [key, dst] : sent) NotifyRecipient(key, dst, src);
  return true;
}

void NotifyRecipient(const QString& MessageId, int DstUsrCode, int SrcUsrCode) {
  TUsersList* users = UsersList();
  // Listeners come and go, so the list is read anew for each notification. A recipient who is
  // unknown or offline is no error: the row is stored already.
  users->Load();
  const TUserItem* user = users->FindUser(DstUsrCode);
  if (!user || !user->Online) return;
  TVirtualArm* arm = CurrentVirtualArm();
  const QString label = arm ? arm->GetArmLabel() : QString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  // A user may be signed in several times, and each registration is told separately. Braces are
  // cut off the key before it is passed on.
  for (QString key : user->MesIDs) {
    if (key.startsWith(QLatin1Char('{')) && key.endsWith(QLatin1Char('}'))) key = key.mid(1, key.size() - 2);
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT AmbSendMessage(") + SqlStrLiteral(key) + QLatin1Char(',') + SqlIntLiteral(SrcUsrCode) + QLatin1Char(',') +
                   SqlStrLiteral(label) + QLatin1Char(',') + SqlStrLiteral(QStringLiteral("User Message")) + QLatin1Char(',') +
                   SqlStrLiteral(QStringLiteral("GUID: ") + Braced(MessageId)) + QLatin1Char(')')});
    q.Close();
  }
}

void WriteReadLog(TAmbQuery* Query, const QString& MessageId, int SrcUsrCode, const QString& SrcCompName) {
  // Both must match for the entry to be skipped: the sender reading the message on the sending
  // computer leaves no trace, the same user on another computer does.
  if (SrcUsrCode == CurrentUserCode() && SameText(SrcCompName, CurrentComputerName())) return;
  const QString key = Braced(MessageId);
  Query->Close();
  RunQueryLines(Query, false,
                {QStringLiteral("INSERT INTO PlMessagesLog("), QStringLiteral("MessageID,UsrCode,ViewDate,CompName,ProgID"),
                 QStringLiteral(") VALUES ("),
                 (key.isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(key) + QStringLiteral("::uuid")) + QLatin1Char(',') +
                     SqlIntLiteral(CurrentUserCode()) + QStringLiteral(",LOCALTIMESTAMP,") + SqlStrLiteral(CurrentComputerName()) +
                     QLatin1Char(',') + SqlStrLiteral(CurrentProgramId()),
                 QStringLiteral(")")});
  Query->Close();
}

void PrepareReply(const TPlMessageRec& Source, TPlMessageRec& Target) {
  // Source may be Target: read what is needed before overwriting.
  const Variant sourceId = Source.FieldByName(QStringLiteral("ID"))->Value();
  const int srcCode = Source.Int("SrcUsrCode");
  const QString srcName = Source.Str("SrcUsrName"), srcProg = Source.Str("SrcProgID"), srcComp = Source.Str("SrcCompName");
  const QString subject = Source.Str("Subject"), body = Source.Str("Body");
  if (&Target != &Source) Target.AssignValues(Source);
  // With its group cleared, the reply gets a group of its own when it is stored; its link to the
  // answered message is ParentCode alone.
  for (const char* f : {"GrpCode", "CodeReciept", "ID"}) Target.FieldByName(QLatin1String(f))->Clear();
  Target.SetInt("FlgReciept", 0);
  Target.SetInt("FlgRead", 0);
  Target.SetInt("Status", 0);
  Target.FieldByName(QStringLiteral("ParentCode"))->SetValue(sourceId);
  Target.FieldByName(QStringLiteral("RegDate"))->SetAsDateTime(TDateTime::Now());
  Target.SetStr("DstCodes", QString());
  Target.SetStr("DstNames", QString());
  // The sender of the source becomes the only recipient, and the current user, program and
  // computer become the sender. The lists of further recipients were emptied above, so a reply
  // does not go to the others.
  Target.SetInt("DstUsrCode", srcCode);
  Target.SetStr("DstUsrName", srcName);
  Target.SetStr("DstProgID", srcProg);
  Target.SetStr("DstCompName", srcComp);
  Target.SetInt("SrcUsrCode", CurrentUserCode());
  Target.SetStr("SrcUsrName", CurrentUserName());
  Target.SetStr("SrcProgID", CurrentProgramId());
  Target.SetStr("SrcCompName", CurrentComputerName());
  Target.SetStr("Subject", QStringLiteral("RE:") + subject);
  Target.SetStr("Body", body);
}

void SetGridHeaderWordWrap(TAmbDBGrid* Grid, bool WordWrap) {
  for (int i = 0; i < Grid->Columns().Count(); ++i) Grid->Columns().Items(i)->WordWrap = WordWrap;
  QHeaderView* header = Grid->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
}
