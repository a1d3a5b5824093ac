/*
 * Gives entry lists their common commands, columns and editing. BudgetLimit is the state they
 * share: LimitToCurrentBudget and NBudClick set it, GetCommandEnabled disables adding while it is
 * 0, and RunEditForm hands it to RunEntryAction together with the record and the dataset. Outside
 * selection AddBudgetMenu has to run before LimitToCurrentBudget, which shows the menu item it
 * creates.
 */
#include "GridEntryOps.h"

#include "Budget.h"
#include "BuhRecords.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DMBmp.h"
#include "FormBudSel.h"
#include "GridProv.h"
#include "WindowActions.h"

#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

// A null dataset, a missing field and a NULL value all read as 0, which the callers take as "no
// entry" or "no centre".
int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

}  // namespace

TGridEntryOps::TGridEntryOps(QWidget* Parent) : TGridTools(Parent) {}

void TGridEntryOps::AddHeadCouFilterOn(TDBFlt* Filter) {
  // When no filter is created FltHeadCou stays as it was, null by default, so its users have to
  // test it.
  if (TFltCou* cou = AddHeadCouFilter(Filter, QStringLiteral("Prv.Reg"))) {
    cou->ToSQL = false;
    FltHeadCou = cou;
  }
}

void TGridEntryOps::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // FieldName may carry a width: "Prv.Deb;10" is compared as "Prv.Deb". That account then brings
  // "КБК (Дб);Prv.DebCBC;20" and "КОСГУ (Дб);Prv.DebCOSGU;6".
  const QString field = FieldName.section(QLatin1Char(';'), 0, 0).trimmed();
  // A column line reads title;field;width, so the second section is compared, ignoring case.
  const auto has = [&List](const QString& F) {
    for (const QString& line : List)
      if (line.section(QLatin1Char(';'), 1, 1).trimmed().compare(F, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  if (has(field)) return;
  TGridTools::AddColumn(List, Title, FieldName);
  const bool debit = field.compare(QLatin1String("Prv.Deb"), Qt::CaseInsensitive) == 0;
  if (!debit && field.compare(QLatin1String("Prv.Cre"), Qt::CaseInsensitive) != 0) return;
  const QString side = debit ? QStringLiteral("Дб") : QStringLiteral("Кр");
  const QString col = debit ? QStringLiteral("Prv.Deb") : QStringLiteral("Prv.Cre");
  // The two companions are tested separately: a list that already has the CBC column still gets
  // COSGU.
  if (!has(col + QStringLiteral("CBC"))) List << QStringLiteral("КБК (") + side + QStringLiteral(");") + col + QStringLiteral("CBC;20");
  if (!has(col + QStringLiteral("COSGU"))) List << QStringLiteral("КОСГУ (") + side + QStringLiteral(");") + col + QStringLiteral("COSGU;6");
}

void TGridEntryOps::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // A refusal by the base class is final; the rules below can only narrow what it allows.
  if (!Enabled) return;
  const int action = TagAction(ControlTag(Control));
  TDataSet* ds = GetDataSet();
  const bool row = IsDataSetActive() && HasRecords() && IntOf(ds, "KeyProv") != 0;
  if (action == actAdd || action == actAddOperation) Enabled = BudgetLimit != 0;
  else if (action == actChange || action == actDelete) Enabled = row && CanChangeReg(IntOf(ds, "Reg"));
  else if (action == actCopy || action == actView) Enabled = row;
}

bool TGridEntryOps::IsSelector() const { return InActionSet(actSelect, Actions); }

void TGridEntryOps::AddOperationButton() {
  btnOper = AddButton("btnOper", QStringLiteral("Доб.операцию"), QStringLiteral("Добавить операцию"), 1000 + actAddOperation);
  if (DMBmp) btnOper->setIcon(DMBmp->ImageList.Icon(DMBmp->GetImageIndex(52)));
  // The action is taken off the bar first so that it can be put back at a chosen place, before
  // BtnCopy.
  ButtonBar->removeAction(btnOper);
  ButtonBar->insertAction(BtnCopy, btnOper);
}

void TGridEntryOps::AddBudgetMenu() {
  NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
  NBud->setObjectName(QStringLiteral("NBud"));
  NBud->setVisible(false);
  connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });
}

void TGridEntryOps::ApplyEntryRights() {
  TActionSet rights = RecordActionSet();
  if (TBuhRights* r = BuhRights()) rights = r->EntryRights;
  SetRights(rights);
}

void TGridEntryOps::LimitToCurrentBudget() {
  // In selection BudgetLimit is left alone, so with its default of 0 the add commands stay
  // disabled.
  if (IsSelector()) return;
  NBud->setVisible(true);
  BudgetLimit = CurrentBudCode();
}

void TGridEntryOps::NBudClick() {
  if (!ChangeBudgetDialog()) return;
  BudgetLimit = CurrentBudCode();
  // The limit has to be updated first, because the caption names the budget.
  setWindowTitle(ListCaption());
  LocateKey(CurrentKey());
  Reopen();
}

TFldsRec* TGridEntryOps::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TProvRec(BuhDatabaseName());
}

void TGridEntryOps::SetRights(const TActionSet& Set) {
  TActionSet s = Set;
  // Adding an operation follows the right to add an entry, so callers need not know about the
  // extra action. SetActions does the same.
  if (s.test(actAdd)) s.set(actAddOperation);
  TGridTools::SetRights(s);
}

void TGridEntryOps::SetActions(const TActionSet& Set) {
  TActionSet s = Set;
  if (s.test(actAdd)) s.set(actAddOperation);
  TGridTools::SetActions(s);
}

void TGridEntryOps::GetRecordActions(TActionSet& Set) {
  TGridTools::GetRecordActions(Set);
  Set.set(actAddOperation);
}

bool TGridEntryOps::ExecuteAction(int Action) {
  if (Action != actAddOperation) return TGridTools::ExecuteAction(Action);
  BeforeCommand();
  // This action bypasses the base class, so the button's availability is checked here.
  if (!IsCommandAvailable(btnOper)) return false;
  return ExecuteRecordAction(actAddOperation);
}

void TGridEntryOps::CheckAction(int& Action, const Variant& Key) {
  (void)Key;
  // The runner reads the record itself: an entry of a document opens as its operation.
  ListLock = false;
  // A forced command skips the button check; otherwise an unavailable operation is turned into
  // actNone.
  if (Action == actAddOperation && !ForcedCommand && !IsCommandAvailable(btnOper)) Action = actNone;
}

bool TGridEntryOps::RunEditForm(int Action, Variant& Key) {
  // Both Action and Key go through CheckEditAction before the runner sees them; a refusal ends the
  // edit with false.
  if (!CheckEditAction(Action, Key)) return false;
  return RunEntryAction(Action, DataRec, GetDataSet(), BudgetLimit, Key);
}
