/*
 * Two lists edit the rows that hang off one object: its control points, through a dialog, and its
 * properties, by direct insert and delete. Both keep the object's key in ObjKey, taken from the
 * master record, and build their SELECT on it, so the key has to be in place before the query is
 * built. For a control point the list fills a record, EditControlPoint shows it in the dialog, and
 * the dialog writes it to the database while closing. The list then moves to the row and reopens.
 * A property has nothing to edit: ChooseProperty yields a code and AddProperty turns it into a
 * row.
 */
#include "GridEngoPnt.h"

#include "ActionNames.h"
#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "EngRecords.h"
#include "FieldControls.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// Keeps the current key when the master is null or has no ObjKey field, so a key assigned directly
// to the list survives such a call.
int MasterObject(TFldsRec* Rec, int Current) {
  return Rec && Rec->FindField(QStringLiteral("ObjKey")) ? FieldIntOf(Rec, QStringLiteral("ObjKey")) : Current;
}

}  // namespace

// ---- control points ----

TgridEngObjPnt::TgridEngObjPnt(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("gridEngObjPnt"));
  DesignCaption = QStringLiteral("Тех.укр.");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("EngObjPnt");
  KeyFields = QStringLiteral("OPnKey");
  SetStoreColumns(true);
  CollectActions();
  SetActions(MakeActionSet({actAdd, actChange, actCopy, actDelete, actView}));
}

void TgridEngObjPnt::SetMasterRecord(TFldsRec* Rec) {
  TGridToolBar::SetMasterRecord(Rec);
  ObjKey = MasterObject(Rec, ObjKey);
}

void TgridEngObjPnt::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Наименование", "name", 30) << Col("Блк", "blc", 3) << Col("Кол-во", "Qnt", 10);
}

void TgridEngObjPnt::BuildQuery() {
  TGridToolBar::BuildQuery();
  // The left join keeps a point whose reference row is gone, with an empty name. OPnKey as second
  // sort key gives points of the same name a steady order. FlgBlc = 1 shows as '*'; null and other
  // values show as an empty string.
  qSelect->SQL().Assign({QStringLiteral("SELECT op.OPnKey, op.ObjCode, op.PntCode, pd.Name, CASE WHEN op.FlgBlc=1 THEN '*' ELSE '' END AS blc,"
                                        " op.Qnt FROM EngObjPnt op LEFT OUTER JOIN reference pd ON pd.code=op.PntCode WHERE op.ObjCode=") +
                             SqlIntLiteral(ObjKey),
                         QStringLiteral("ORDER BY pd.Name, op.OPnKey")});
}

TFldsRec* TgridEngObjPnt::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TEngObjPntRec(qSelect->DatabaseName());
}

bool TgridEngObjPnt::ExecuteAction(int Action) {
  // The five actions handled here return true even when nothing was done (no row, failed read,
  // dialog cancelled), so the base class doesn't run its own version of them.
  if (Action != actAdd && Action != actChange && Action != actCopy && Action != actDelete && Action != actView)
    return TGridToolBar::ExecuteAction(Action);
  TEngObjPntRec rec(qSelect->DatabaseName());
  if (Action == actAdd) {
    // The dialog has no editor for the owner, so a new row gets its object here.
    rec.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(ObjKey);
  } else {
    if (!qSelect->Active() || qSelect->IsEmpty()) return true;
    // The list holds the block mark as display text, so the record is read again by key. If that
    // read fails, the action ends without a dialog.
    if (!rec.ReadByKey(Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("OPnKey"))->AsInteger())))) return true;
  }
  if (!EditControlPoint(Action, &rec, this)) return true;
  // Read after the dialog: for a copy the record held the source row's key until CloseQuery
  // cleared it for the insert.
  const int key = FieldIntOf(rec, QStringLiteral("OPnKey"));
  // A deleted row can't be returned to. In the other modes the key is handed over before the
  // reopen.
  if (Action != actDelete) LocateKey(Variant(std::int64_t(key)));
  Reopen();
  return true;
}

// The controls sit under ClientArea, which lets Prepare bind them, CloseQuery validate them and a
// read-only mode disable them with one call each.
TFormEngoPnt::TFormEngoPnt(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("FormEngoPnt"));
  auto* g = new QGridLayout(ClientArea());
  auto* pnt = new QWidget(ClientArea());
  auto* pl = new QHBoxLayout(pnt);
  pl->setContentsMargins(0, 0, 0, 0);
  pPnt = NewFldRefLookup(pnt, QStringLiteral("pPnt"), QStringLiteral("pntcode"), 70, 200);
  pPnt->SetSysNo(kControlPointRef);
  pl->addWidget(pPnt);
  // The lookup's name control is found by object name among the children of pnt and takes the
  // spare width. If there is none, the row shows the lookup alone.
  if (auto* n = pnt->findChild<QWidget*>(QStringLiteral("pPntName"))) pl->addWidget(n, 1);
  g->addWidget(new QLabel(QStringLiteral("Контр.точка"), ClientArea()), 0, 0);
  g->addWidget(pnt, 0, 1);
  EQnt = new TFldEdit(ClientArea());
  EQnt->setObjectName(QStringLiteral("Qnt"));
  EQnt->SetFieldName(QStringLiteral("Qnt"));
  EQnt->setMaximumWidth(90);
  g->addWidget(new QLabel(QStringLiteral("Количество"), ClientArea()), 1, 0);
  g->addWidget(EQnt, 1, 1);
  // A plain Qt check box, so its value is carried by hand: Prepare sets it from FlgBlc and
  // CloseQuery stores it back.
  EFlgBlc = new QCheckBox(QStringLiteral("Блокировка"), ClientArea());
  EFlgBlc->setObjectName(QStringLiteral("EFlgBlc"));
  g->addWidget(EFlgBlc, 2, 1);
  BtnCancel->setText(QStringLiteral("Отказ"));
}

// Must run before ShowModal, because CloseQuery decides what to write from Mode and Record. The
// record stays the caller's.
void TFormEngoPnt::Prepare(int AMode, TTableRec* Rec) {
  Mode = AMode;
  Record = Rec;
  setWindowTitle(QStringLiteral("Конр.точка (") + EditModeName(Mode) + QLatin1Char(')'));
  BtnOk->setText(Mode == actDelete ? QStringLiteral("Удалить") : QStringLiteral("Сохранить"));
  BtnOk->setVisible(Mode != actView);
  // Delete and view show the values without letting them be edited. Delete keeps its OK button as
  // the confirmation, while view has none.
  ClientArea()->setEnabled(Mode != actDelete && Mode != actView);
  BindControlsToRecord(ClientArea(), Rec);
  EFlgBlc->setChecked(FieldIntOf(Rec, QStringLiteral("FlgBlc")) == 1);
  pPnt->setFocus();
}

// Writes while the window is still open: a failed insert, update or delete puts false in CanClose,
// and the user's input stays on screen for another try.
void TFormEngoPnt::CloseQuery(bool& CanClose) {
  TEditForm::CloseQuery(CanClose);
  if (!CanClose || ModalResult() != mrOk || !Record) {
    // Leaving without OK is refused while Cancel is disabled.
    if (ModalResult() != mrOk && !BtnCancel->isEnabled()) CanClose = false;
    return;
  }
  // Delete skips the validation: its controls are disabled and their contents aren't written.
  if (Mode != actDelete && !ValidateControlsInput(ClientArea())) {
    CanClose = false;
    return;
  }
  if (Mode == actDelete) {
    CanClose = Record->Delete();
    return;
  }
  Record->FieldByName(QStringLiteral("FlgBlc"))->SetAsInteger(EFlgBlc->isChecked() ? 1 : 0);
  if (Mode == actAdd || Mode == actCopy) {
    // A copy is a row of its own: the source row stays as it was.
    Record->FieldByName(QStringLiteral("OPnKey"))->Clear();
    CanClose = Record->Insert();
  } else {
    CanClose = Record->Update();
  }
}

bool EditControlPoint(int Mode, TTableRec* Rec, QWidget* Parent) {
  TFormEngoPnt form(Parent);
  form.Prepare(Mode, Rec);
  const bool ok = form.ShowModal() == mrOk;
  // Lets go of the caller's record before the form and its controls are destroyed, since the
  // record outlives them.
  BindControlsToRecord(form.ClientArea(), nullptr);
  return ok && Mode != actView;
}

// ---- properties ----

std::function<bool(int Current, int& Code)> TGridTcoPrp::ChooseProperty;

TGridTcoPrp::TGridTcoPrp(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridTcoPrp"));
  DesignCaption = QStringLiteral("Свойства объекта");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("EngObjPrp");
  KeyFields = QStringLiteral("OPrKey");
  SetStoreColumns(true);
  CollectActions();
  SetActions(MakeActionSet({actAdd, actDelete}));
}

void TGridTcoPrp::SetMasterRecord(TFldsRec* Rec) {
  TGridToolBar::SetMasterRecord(Rec);
  ObjKey = MasterObject(Rec, ObjKey);
}

// Cuts the requested set down to add and delete, whatever the caller asks for: {add, change, view}
// becomes {add}.
void TGridTcoPrp::SetActions(const TActionSet& Set) {
  TActionSet s;
  for (int a : {actAdd, actDelete})
    if (InActionSet(a, Set)) s.set(size_t(a));
  TGridToolBar::SetActions(s);
}

void TGridTcoPrp::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Наименование", "name", 30);
}

void TGridTcoPrp::BuildQuery() {
  TGridToolBar::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT op.OPrKey, op.ObjCode, op.PrpCode, pd.Name FROM EngObjPrp op"
                                        " LEFT OUTER JOIN PaxProperty pd ON pd.keyprp=op.PrpCode WHERE op.ObjCode=") +
                             SqlIntLiteral(ObjKey),
                         QStringLiteral("ORDER BY pd.Name, op.OPrKey")});
}

TFldsRec* TGridTcoPrp::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TEngObjPrpRec(qSelect->DatabaseName());
}

// Returns 0 without touching the database when the property or the object is 0, as for an object
// that has no key yet.
int TGridTcoPrp::AddProperty(int PrpCode) {
  if (PrpCode == 0 || ObjKey == 0) return 0;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The row's own key comes back from the insert: another clerk's row may be the highest.
  RunQueryLines(&q, true,
                {QStringLiteral("INSERT INTO EngObjPrp (ObjCode, PrpCode) VALUES (%1, %2) ON CONFLICT DO NOTHING RETURNING OPrKey")
                     .arg(SqlIntLiteral(ObjKey), SqlIntLiteral(PrpCode))});
  // RETURNING yields a row just for an actual insert. When the pair conflicts with an existing
  // row, the result is empty and 0 is returned.
  const int key = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  return key;
}

bool TGridTcoPrp::ExecuteAction(int Action) {
  const bool hasRow = qSelect->Active() && !qSelect->IsEmpty();
  if (Action == actAdd) {
    // The default chooser is installed on the first add unless one was set before. It is static,
    // so all lists of this class share it.
    if (!ChooseProperty) {
      ChooseProperty = [](int Current, int& Code) {
        TCustomRef* ref = DeptPropertyRef();
        Variant k = Variant(std::int64_t(Current));
        if (!ref || !ref->SelectCode(k)) return false;
        Code = k.ToInt();
        return true;
      };
    }
    int code = 0;
    if (!ChooseProperty(hasRow ? qSelect->FieldByName(QStringLiteral("PrpCode"))->AsInteger() : 0, code)) return true;
    // A zero key means nothing was added, and the list then keeps its row and isn't reopened.
    if (const int key = AddProperty(code)) {
      LocateKey(Variant(std::int64_t(key)));
      Reopen();
    }
    return true;
  }
  if (Action == actDelete) {
    // The question is asked only when there is a row to delete; a refusal still counts as handled.
    if (!hasRow || !AskYesNo(QStringLiteral("Удалить свойство?"), QString(), true)) return true;
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunQueryLines(&q, false, {QStringLiteral("DELETE FROM EngObjPrp WHERE OPrKey=") + SqlIntLiteral(qSelect->FieldByName(QStringLiteral("OPrKey"))->AsInteger())});
    Reopen();
    return true;
  }
  return TGridToolBar::ExecuteAction(Action);
}
