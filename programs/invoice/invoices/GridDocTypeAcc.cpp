/*
 * Edits the map from invoice or payment kinds to balance accounts kept in AmbBilTypeAcc. One grid
 * class serves both halves: SetByPay chooses the half, and with it the title, the kind reference
 * and the rights, and GetWhere and CheckAction then keep listed and new rows within that half and
 * the current chart. The edit window takes its kind reference from the ByPay of the record it
 * receives, so that field must be filled before the record reaches it.
 */
#include "GridDocTypeAcc.h"

#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BillKinds.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CustomRef.h"
#include "FieldGrid.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

const QString kCaption = QStringLiteral("Настройка типов на счет");

}  // namespace

TGridDocTypeAcc::TGridDocTypeAcc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridDocTypeAcc"));
  DesignCaption = kCaption;
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(BuhDatabaseName());
  TableName = QStringLiteral("AmbBilTypeAcc");
  KeyFields = QStringLiteral("Id");
  // RefName is the alias BuildQuery gives to the kind's name, so the two must stay in step.
  DefaultOrder = QStringLiteral("RefName,Lst.Acc");
  EditFormClass = TFormClass::Of<TFormBilTypeAcc>();
  AskFilter = false;
  SetAutoSave(true);
  SetStoreColumns(true);
  TActionSet actions;
  GetActions(actions);
  // Starts from the default action set and takes three commands away, leaving the rest as the base
  // class offers them.
  for (int a : {actSelect, actFilter, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);
  CollectActions();
  resize(640, 420);
}

// Has to run before the first reading, since the query and the filter condition depend on ByPay
// and KindRef. Only the value 1 means payments; any other is treated as invoices here, in GetWhere
// and in CheckAction.
void TGridDocTypeAcc::SetByPay(int Value) {
  ByPay = Value;
  DesignCaption = ByPay == 1 ? QStringLiteral("Настройка типов платежей на бух.счета") : QStringLiteral("Настройка типов счетов на бух.счета");
  setWindowTitle(DesignCaption);
  KindRef = ByPay == 1 ? PayKindRef() : BillKindRef();
  TActionSet rights;
  // Access follows the kind reference: whoever may edit the kinds may edit this map. Without a
  // reference the set stays empty.
  if (KindRef) KindRef->GetRights(rights);
  SetRights(rights);
}

TFldsRec* TGridDocTypeAcc::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // release() gives the record up, so the caller becomes responsible for it.
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("AmbBilTypeAcc"), QStringLiteral("Id"), QStringLiteral("Id")).release();
}

void TGridDocTypeAcc::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Lst.ByPay=") + SqlIntLiteral(ByPay == 1 ? 1 : 0));
  AppendAndCond(Text, QStringLiteral("Lst.Plan_Id=") + SqlStrLiteral(CurrentPlanId()));
}

void TGridDocTypeAcc::BuildQuery() {
  TGridTools::BuildQuery();
  // Without a reference the column is still supplied as NULL, because the column list and the
  // default order both name RefName.
  QStringList sql{QStringLiteral("SELECT Lst.Id,") + (KindRef ? KindRef->NameSelectItem(QStringLiteral("Ref")) : QStringLiteral("NULL RefName")) +
                  QStringLiteral(",Lst.Acc,Acc.Name AccName")};
  sql << QStringLiteral("FROM AmbBilTypeAcc Lst");
  if (KindRef) sql << KindRef->GetJoin(QStringLiteral("Ref"), QStringLiteral("Lst.RefCode"));
  // The chart is part of the join so that an account with the same path in another chart does not
  // add a second row.
  sql << SqlLeftJoin(QStringLiteral("buhplan Acc"), QStringLiteral("Acc.Path=Lst.Acc AND Acc.Plan_Id=Lst.Plan_Id"));
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

void TGridDocTypeAcc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Тип;RefName;15") << QStringLiteral("Счет;Lst.Acc;15") << QStringLiteral("Наименование счета;AccName;15");
}

void TGridDocTypeAcc::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // A new row gets the same chart and half that GetWhere asks for; without them it would be saved
  // but not appear in this list. Existing rows are left untouched.
  if (Action != actAdd || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Plan_Id"))) f->SetValue(Variant(CurrentPlanId()));
  if (TFldRec* f = DataRec->FindField(QStringLiteral("ByPay"))) f->SetValue(Variant(ByPay == 1 ? 1 : 0));
}

TGridBilTypeAcc::TGridBilTypeAcc(QWidget* Parent) : TGridDocTypeAcc(Parent) {
  setObjectName(QStringLiteral("GridBilTypeAcc"));
  SetByPay(0);
}

TGridPayTypeAcc::TGridPayTypeAcc(QWidget* Parent) : TGridDocTypeAcc(Parent) {
  setObjectName(QStringLiteral("GridPayTypeAcc"));
  SetByPay(1);
}

// ==== the edit window ====

TFormBilTypeAcc::TFormBilTypeAcc(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilTypeAcc"));
  DesignCaption = kCaption;
  setWindowTitle(DesignCaption);
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  TFieldGrid g{w, new QGridLayout(w)};
  ERefCode = g.Add<TAmbFldRefLookup>(QStringLiteral("Тип"), "ERefCode", "RefCode", &LRefCode);
  EAcc = g.Add<TAmbFldRefLookup>(QStringLiteral("Счет"), "EAcc", "Acc", &LAcc);
  ERefCode->setFixedWidth(80);
  EAcc->setFixedWidth(120);
  QWidget* ok = GetOkButton();
  const int width = ok ? ok->width() : 100;
  // The chart of accounts does not depend on the record, so this field is set up once here, while
  // ERefCode waits for SetRecord.
  EAcc->SetupForRef(BuhPlanRef(), width, LAcc, true, 4);
  // The name control goes to row 1, beside the account field that was added second; SetRecord uses
  // row 0 for the kind in the same way.
  if (QWidget* name = EAcc->DisplayControl()) g.Grid->addWidget(name, 1, 2);
  g.Grid->setColumnStretch(2, 1);
  AddControl(w, 1);
  resize(520, 10);
}

void TFormBilTypeAcc::SetRecord(TFldsRec* Rec) {
  const TFldRec* byPay = Rec ? Rec->FindField(QStringLiteral("ByPay")) : nullptr;
  // A missing or NULL ByPay counts as an invoice kind, and any nonzero value as a payment kind.
  TCustomRef* ref = byPay && !byPay->IsNull() && byPay->GetAsInteger() != 0 ? PayKindRef() : BillKindRef();
  if (Rec) {
    QWidget* ok = GetOkButton();
    ERefCode->SetupForRef(ref, ok ? ok->width() : 100, LRefCode, true, 4);
    if (auto* g = qobject_cast<QGridLayout*>(ERefCode->parentWidget()->layout()))
      if (QWidget* name = ERefCode->DisplayControl()) g->addWidget(name, 0, 2);
  }
  // The base call comes last so that the kind field already has its reference when the record is
  // passed on.
  TChildFormAvto::SetRecord(Rec);
}

void TFormBilTypeAcc::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // Both fields are demanded only while checking is active.
  ERefCode->Required = Active;
  EAcc->Required = Active;
}

