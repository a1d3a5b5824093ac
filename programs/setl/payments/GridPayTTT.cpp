/*
 * Narrows the payment list to those linked to the master and keeps the link rows in step with the
 * payments. GetFromTable and GetWhere bring the link table into the list's query, while HookRecord
 * gives the payment record a callback that supplies the link statements when it is written.
 * Generating is an ordinary add run with FGenerate set; disconnecting deletes the link row
 * directly. The list, insert and delete all take their names from the same virtual methods, so an
 * override reaches the three together.
 */
#include "GridPayTTT.h"

#include "AmbQuery.h"
#include "BilRecords.h"
#include "ChildFormAvto.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtCore/QPointer>

namespace {
// Serves twice: as the button's hint and, read back from its tooltip, as the question in
// BtnDisconnectClick.
const QString kDisconnectHint = QStringLiteral("Разорвать связь с документом,\n\rпородившем платеж");
}

TGridPayTTT::TGridPayTTT(QWidget* Parent) : TGridPay(Parent) {
  setObjectName(QStringLiteral("GridPayTTT"));
  BtnGen = AddButton("BtnGen", QStringLiteral("Генерация"), QStringLiteral("Генерация платежа"), 1000 + actGenerate);
  BtnDisconnect = AddButton("BtnDisconnect", QStringLiteral("Отсоединить"), kDisconnectHint, 2000 + actDisconnect);
  // The base's commands stand before its filter button; these follow add and delete.
  for (QAction* a : {BtnGen, BtnDisconnect}) {
    ButtonBar->removeAction(a);
    // insertAction with a null position appends, so the buttons land at the end if no filter
    // button is found.
    ButtonBar->insertAction(qobject_cast<QAction*>(FindActionControl(actFilter)), a);
  }
  // The base set its actions and rights before these two existed.
  CollectActions();
  const TActionSet rights = Rights;
  // Passing the rights through the override again derives the two new bits from add and delete;
  // the base's constructor could not reach it.
  SetRights(rights);
}

// ---- names of the link ----

QString TGridPayTTT::LinkTableName() { return QStringLiteral("TblToTbl"); }
QString TGridPayTTT::SrcHeaderTable() { return QString(); }
int TGridPayTTT::SrcHeaderId() { return 0; }
// With this answer SetupEditForm refuses a generated payment, so a list that generates has to
// override it.
bool TGridPayTTT::GenerateAllowed() { return false; }

QString TGridPayTTT::MasterTableName() {
  // The suite's link table keeps table names in lower case.
  return MasterRecord ? MasterRecord->GetTableName().toLower() : QString();
}

int TGridPayTTT::MasterKeyInt() { return MasterKeyValue().ToInt(); }

Variant TGridPayTTT::MasterKeyValue() {
  Variant key;
  GetMasterKey(key);
  return key;
}

QString TGridPayTTT::MasterKeyLiteral() { return SqlIntLiteral(MasterKeyInt()); }

QString TGridPayTTT::PaymentTableName() { return QStringLiteral("pay"); }
// Zero is written to Kind by AddLink but leaves Kind out of the list and delete conditions, so
// links of any kind match.
int TGridPayTTT::LinkKind() { return 0; }
// In these four names Src means the master's side and Dst the payment's. For master 7 and payment
// 15 the row holds SrcId=7, DstId=15; with Reversed it holds SrcId=15, DstId=7.
QString TGridPayTTT::SrcTableColumn() { return Reversed ? QStringLiteral("DstTbl") : QStringLiteral("SrcTbl"); }
QString TGridPayTTT::SrcIdColumn() { return Reversed ? QStringLiteral("DstId") : QStringLiteral("SrcId"); }
QString TGridPayTTT::DstTableColumn() { return Reversed ? QStringLiteral("SrcTbl") : QStringLiteral("DstTbl"); }
QString TGridPayTTT::DstIdColumn() { return Reversed ? QStringLiteral("SrcId") : QStringLiteral("DstId"); }

QStringList TGridPayTTT::AddLink(const QString& PayKey) {
  // The values follow the order of the columns, so a change to one list needs the same change in
  // the other. PayKey goes in as SQL text, without quoting.
  return {QStringLiteral("INSERT INTO ") + LinkTableName() + QStringLiteral("(Arm,SrcHTbl,SrcHId,") + SrcTableColumn() + QLatin1Char(',') +
              SrcIdColumn() + QLatin1Char(',') + DstTableColumn() + QLatin1Char(',') + DstIdColumn() + QStringLiteral(",Kind)"),
          QStringLiteral("VALUES(") + SqlStrLiteral(CurArmLabel) + QLatin1Char(',') + SqlStrLiteral(SrcHeaderTable()) + QLatin1Char(',') +
              SqlIntLiteral(SrcHeaderId()) + QLatin1Char(',') + SqlStrLiteral(MasterTableName()) + QLatin1Char(',') + MasterKeyLiteral() +
              QLatin1Char(',') + SqlStrLiteral(PaymentTableName()) + QLatin1Char(',') + PayKey + QLatin1Char(',') +
              SqlIntLiteral(LinkKind()) + QLatin1Char(')')};
}

QStringList TGridPayTTT::RemoveLink(const QString& PayKey) {
  // Arm, SrcHTbl and SrcHId are not compared, so a link is removed whatever was written in them.
  QStringList sql{QStringLiteral("DELETE FROM ") + LinkTableName(),
                  QStringLiteral("WHERE ") + SrcIdColumn() + QLatin1Char('=') + MasterKeyLiteral() + QStringLiteral(" AND ") + SrcTableColumn() +
                      QLatin1Char('=') + SqlStrLiteral(MasterTableName()) + QStringLiteral(" AND ") + DstIdColumn() + QLatin1Char('=') +
                      PayKey + QStringLiteral(" AND ") + DstTableColumn() + QLatin1Char('=') + SqlStrLiteral(PaymentTableName())};
  if (LinkKind() != 0) sql << QStringLiteral("AND Kind=") + SqlIntLiteral(LinkKind());
  return sql;
}

QString TGridPayTTT::LinkCondition() {
  QString cond = QStringLiteral(" TTT.") + SrcTableColumn() + QLatin1Char('=') + SqlStrLiteral(MasterTableName()) + QStringLiteral(" AND TTT.") +
                 SrcIdColumn() + QLatin1Char('=') + MasterKeyLiteral() + QStringLiteral(" AND TTT.") + DstTableColumn() + QLatin1Char('=') +
                 SqlStrLiteral(PaymentTableName()) + QStringLiteral(" AND TTT.") + DstIdColumn() + QStringLiteral("=Pay.KeyPay");
  if (LinkKind() != 0) cond += QStringLiteral(" AND TTT.Kind=") + SqlIntLiteral(LinkKind());
  return cond;
}

// ---- the list ----

void TGridPayTTT::GetFromTable(QString& Text) {
  TGridPay::GetFromTable(Text);
  // The comma alone would pair each link row with each payment; the condition added in GetWhere
  // ties them.
  Text = LinkTableName() + QStringLiteral(" TTT,") + Text;
}

void TGridPayTTT::GetWhere(QString& Text) {
  TGridPay::GetWhere(Text);
  AppendAndCond(Text, LinkCondition().trimmed());
}

// ---- actions ----

void TGridPayTTT::HookRecord(TFldsRec* Rec) {
  auto* pay = dynamic_cast<TPayRec*>(Rec);
  if (!pay) return;
  // The callback may outlive the window, so it holds a guarded pointer and returns no statements
  // once the window is gone. The master's key is read when the callback runs, not here.
  QPointer<TGridPayTTT> self(this);
  pay->WriteTail = [self](int Kind, const QString& Key) -> QStringList {
    if (!self) return {};
    if (Kind == 1) return self->AddLink(Key);
    if (Kind == 3) return self->RemoveLink(Key);
    return {};
  };
}

void TGridPayTTT::CheckAction(int& Action, const Variant& Key) {
  // Without a valid master there is nothing to link to, so the action is cancelled before the base
  // can store a copy.
  if ((Action == actAdd || Action == actCopy) && !ValidateMaster()) {
    Action = actNone;
    return;
  }
  // The copy is stored in the base's check: the record carries the link before that.
  HookRecord(DataRec);
  TGridPay::CheckAction(Action, Key);
}

TFldsRec* TGridPayTTT::CreateRecordFor(QObject* Owner) {
  TFldsRec* rec = TGridPay::CreateRecordFor(Owner);
  HookRecord(rec);
  return rec;
}

bool TGridPayTTT::SetupEditForm(int Action, TAmbForm* Form) {
  if (FGenerate && Action == actAdd && !GenerateAllowed()) return false;
  return TGridPay::SetupEditForm(Action, Form);
}

bool TGridPayTTT::ExecuteAction(int Action) {
  if (Action == actDisconnect) {
    BeforeCommand();
    if (!IsCommandAvailable(BtnDisconnect)) return false;
    BtnDisconnectClick();
    return true;
  }
  if (Action != actGenerate) return TGridPay::ExecuteAction(Action);
  BeforeCommand();
  if (!IsCommandAvailable(BtnGen)) return false;
  // The flag is cleared on both ways out. Left set, it would make the next plain add count as
  // generated, and SetupEditForm could refuse it.
  FGenerate = true;
  try {
    const bool result = ExecuteRecordAction(actAdd);
    FGenerate = false;
    return result;
  } catch (...) {
    FGenerate = false;
    throw;
  }
}

void TGridPayTTT::AfterEditForm(bool Result, int Action) {
  // The link went with the payment's own write; the payment list does the rest.
  TGridPay::AfterEditForm(Result, Action);
}

void TGridPayTTT::BtnDisconnectClick() {
  if (!HasRecords()) return;
  if (AppMessageBox(BtnDisconnect->toolTip(), QString(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) != IDYES) return;
  Variant key;
  GetCurrentKey(key);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false, RemoveLink(SqlIntLiteral(key.ToInt())));
  Variant next;
  // Asked for while the open list still holds the disconnected row; after Reopen that row is gone
  // and could not lead to its neighbour.
  GetKeyAfterDelete(next);
  DoDataChanged();
  LocateKey(next);
  Reopen();
}

// ---- rights ----

void TGridPayTTT::SetRights(const TActionSet& Set) {
  // Both bits are overwritten, whatever the caller passed: generating follows add, and
  // disconnecting follows delete.
  TActionSet s = Set;
  s.set(actGenerate, s.test(actAdd));
  s.set(actDisconnect, s.test(actDelete));
  TGridPay::SetRights(s);
}

void TGridPayTTT::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  s.set(actGenerate, s.test(actAdd));
  s.set(actDisconnect, s.test(actDelete));
  TGridPay::SetActions(s);
}

void TGridPayTTT::GetRecordActions(TActionSet& Set) {
  TGridPay::GetRecordActions(Set);
  Set.set(actGenerate);
  Set.set(actDisconnect);
}

void TGridPayTTT::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridPay::GetCommandEnabled(Control, Enabled);
  // These tests only switch a button off; whether it may be enabled at all stays with the base.
  if (Control == BtnDisconnect && !Rights.test(actDelete)) Enabled = false;
  if (Control == BtnGen && !Rights.test(actAdd)) Enabled = false;
}
