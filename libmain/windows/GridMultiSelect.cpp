/*
 * Runs a list window whose rows live in its own selection table, with add, delete and select as
 * the only actions. Posting or deleting a row refreshes the action controls and commands, and
 * deletion works on the table directly without an edit form.
 */
#include "GridMultiSelect.h"

#include "AmbDBGrid.h"
#include "AmbMultiSelect.h"

#include <QtGui/QAction>

TGridMultiSelect::TGridMultiSelect(QWidget* Parent) : TGridTools(Parent), FSelection(std::make_unique<TAmbMultiSelect>()) {
  FSelection->SetName(QStringLiteral("MultiSelect"));
  const auto refresh = [this](TDataSet&) {
    RefreshActionControls();
    UpdateCommands();
  };
  FSelection->AfterPost = refresh;
  FSelection->AfterDelete = refresh;
  LinkedAppend = true;
  KeepQueryOpen = true;
  SetControlTag(BtnSelect, 1005);
  SetActions(MakeActionSet({actAdd, actDelete, actSelect}));
  SetDataSet(FSelection.get());
}

// FSelection is destroyed before the base class part, so grid and window must let go of it first.
TGridMultiSelect::~TGridMultiSelect() {
  Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

bool TGridMultiSelect::RunEditForm(int Action, Variant& Key) {
  if (Action != actDelete) return TGridTools::RunEditForm(Action, Key);
  IAmbDBGrid* g = GetGridIntf();
  if (!g || g->GetSelectedCount() == 0) {
    // With no rows selected in the grid, the current row is deleted, if there is one.
    if (HasRecords()) FSelection->Delete();
  } else {
    g->DeleteSelectedRecords();
  }
  DoDataChanged();
  return false;
}

int TGridMultiSelect::Execute() {
  if (!FSelection->Active()) throw EAmbError(QStringLiteral("MultiSelect not active"));
  const int result = TGridTools::Execute();
  if (ModalResult() == mrOk && result == 0) return -1;
  return result;
}

TDataSet* TGridMultiSelect::GetLinkedDataSet() { return FSelection.get(); }

void TGridMultiSelect::SetLinkedDataSet(TDataSet* DataSet) { FSelection->Assign(DataSet); }
