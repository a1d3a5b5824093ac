/*
 * Lists the signings of one guarded object's equipment and lets the user view, edit or roll them
 * back. Deleting goes through RollBack, which tries UndoLastSigning first and, when that fails,
 * has the user confirm a DeleteSigning of the whole signing. ShowFor opens the list over an
 * equipment tree and tells the tree only that something changed. ObjCode has to be set before the
 * list opens, because the query and the writes are built from it.
 */
#include "GridEngObjHst.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "EngEquipment.h"
#include "EngRecords.h"
#include "EngTransaction.h"
#include "FldRec.h"
#include "FormEngObjHst.h"
#include "GridEngApr.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {
QString U(const char* S) { return QString::fromUtf8(S); }

// The constant exists only so that its initialiser runs at load time and hands the tree its way to
// open this list.
const bool kShowRegistered = [] {
  TgridEngApr::ShowSignings = [](TgridEngApr* Tree) { TgridEngObjHst::ShowFor(Tree); };
  return true;
}();
}  // namespace

TgridEngObjHst::TgridEngObjHst(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("gridEngObjHst"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("HstKey");
  SetActions(MakeActionSet({actChange, actDelete, actView}));
  CollectActions();
  resize(600, 300);
}

void TgridEngObjHst::GetColumns(QStringList& List) {
  List.clear();
  List << U("Дата;HstDate;10") << U("УУ;Wgh;3") << U("Причина;Name;8") << U("Комментарий;Comm;20");
}

void TgridEngObjHst::BuildQuery() {
  TGridToolBar::BuildQuery();
  TEngObjRec obj;
  QString name;
  if (ObjCode && obj.ReadByKey(Variant(ObjCode))) name = obj.FieldByName(QStringLiteral("Name"))->GetAsString();
  setWindowTitle(U("История объекта: ") + name);
  // A signing's header row has GrpCode equal to its own HstKey, so this condition gives one row
  // per signing and leaves its detail rows out.
  qSelect->SQL().Assign({QStringLiteral("SELECT h.HstKey, h.HstDate, h.CauCode, r.name AS Name, h.Comm, h.Wgh FROM EngObjHst h"
                                        " LEFT JOIN reference r ON r.code=h.CauCode WHERE h.GrpCode=h.HstKey AND h.ObjCode=") +
                             SqlIntLiteral(ObjCode) + QStringLiteral(" ORDER BY h.HstDate")});
}

bool TgridEngObjHst::ExecuteAction(int Action) {
  const int key = CurrentKey().ToInt();
  // The current row plays no part here: RollBack looks up the object's latest signing itself.
  if (Action == actDelete) return RollBack();
  if (Action == actView && key) {
    TgridEngApr tree(this);
    tree.ObjCode = ObjCode;
    tree.HstCode = key;
    tree.HstDate = GetDataSet()->FieldByName(QStringLiteral("HstDate"))->AsDateTime();
    tree.Execute(MakeActionSet({actView}));
    return true;
  }
  if (Action == actChange && key) {
    TEngObjHstRec rec;
    if (!rec.ReadByKey(Variant(key))) return false;
    std::unique_ptr<TformEngObjHst> form(TChildFormAvto::CreateForRecord<TformEngObjHst>(this, actChange, &rec));
    const bool ok = form->ShowModal() == mrOk;
    if (ok) Reopen();
    return ok;
  }
  return TGridToolBar::ExecuteAction(Action);
}

bool DeleteSigning(int ObjCode, int HstKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QString obj = SqlIntLiteral(ObjCode), key = SqlIntLiteral(HstKey);
  return RunEngTransaction(&q, [&] {
    // With HstKey 40 and details 41 and 42 whose GrpCode is 40, the second statement removes all
    // three rows, after the first has removed the snapshot stored under HstCode 40.
    RunQueryLines(&q, false,
                  {QStringLiteral("DELETE FROM EngObjApr WHERE ObjCode=") + obj + QStringLiteral(" AND HstCode=") + key + QLatin1Char(';'),
                   QStringLiteral("DELETE FROM EngObjHst WHERE ObjCode=") + obj + QStringLiteral(" AND (GrpCode=") + key +
                       QStringLiteral(" OR HstKey=") + key + QStringLiteral(");")});
    return true;
  });
}

bool TgridEngObjHst::RollBack() {
  if (!AskYesNo(U("Раб.стол будет возвращен в предыдущее состояние.\r\nТекущее состояние будет потеряно.\r\nВыполнить откат ?"), windowTitle(),
                true))
    return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  int last = 0, prev = 0;
  TDateTime lastDate, prevDate;
  if (!LastSigning(&q, ObjCode, last, lastDate) || !last) return false;
  setEnabled(false);
  const bool done = UndoLastSigning(&q, ObjCode, last, prev, prevDate);
  setEnabled(true);
  if (!done) {
    // The header alone would leave its snapshot and details behind: the signing goes whole.
    TEngObjHstRec rec;
    if (!rec.ReadByKey(Variant(last))) return false;
    auto form = std::make_unique<TformEngObjHst>(this);
    // The window only asks for confirmation; DeleteSigning does the removal, so the form must not
    // write the record as well.
    form->WritesRecord = false;
    form->SetModeAndRecord(actDelete, &rec);
    if (form->ShowModal() != mrOk || !DeleteSigning(ObjCode, last)) return false;
  }
  if (OnSigningsChanged) OnSigningsChanged();
  Reopen();
  return true;
}

void TgridEngObjHst::ShowFor(TgridEngApr* Tree) {
  TgridEngObjHst list(Tree);
  list.ObjCode = Tree->ObjCode;
  bool changed = false;
  // Several roll backs in one session only set the flag, so the tree is refreshed once, after the
  // list has closed.
  list.OnSigningsChanged = [&changed] { changed = true; };
  list.ShowModal();
  if (!changed) return;
  if (Tree->OnChanged) Tree->OnChanged();
  Tree->Refresh();
}
