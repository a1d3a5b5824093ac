#include "GridEntryOps.h"

#include "Budget.h"
#include "BuhRecords.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "DMBmp.h"
#include "FormBudSel.h"
#include "GridProv.h"
#include "WindowActions.h"

#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

TGridEntryOps::TGridEntryOps(QWidget* Parent) : TGridTools(Parent) {}

bool TGridEntryOps::IsSelector() const { return InActionSet(actSelect, Actions); }

void TGridEntryOps::AddOperationButton() {
  btnOper = AddButton("btnOper", QStringLiteral("Доб.операцию"), QStringLiteral("Добавить операцию"), 1000 + actAddOperation);
  if (DMBmp) btnOper->setIcon(DMBmp->ImageList.Icon(DMBmp->GetImageIndex(52)));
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
  if (IsSelector()) return;
  NBud->setVisible(true);
  BudgetLimit = CurrentBudCode();
}

void TGridEntryOps::NBudClick() {
  if (!ChangeBudgetDialog()) return;
  BudgetLimit = CurrentBudCode();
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
  if (!IsCommandAvailable(btnOper)) return false;
  return ExecuteRecordAction(actAddOperation);
}

void TGridEntryOps::CheckAction(int& Action, const Variant& Key) {
  (void)Key;
  // The runner reads the record itself: an entry of a document opens as its operation.
  ListLock = false;
  if (Action == actAddOperation && !ForcedCommand && !IsCommandAvailable(btnOper)) Action = actNone;
}

bool TGridEntryOps::RunEditForm(int Action, Variant& Key) {
  if (!CheckEditAction(Action, Key)) return false;
  return RunEntryAction(Action, DataRec, GetDataSet(), BudgetLimit, Key);
}
