#include "GridFltRef_.h"
#include "AmbMultiSelect.h"
#include "FltGrid.h"
#include "FltSelect.h"
#include "WindowActions.h"

TGridFltRef_::TGridFltRef_(QWidget* Parent) : TGridMultiSelect(Parent) {
  setObjectName(QStringLiteral("GridFltRef_"));
  OnExecuteAction = [this](QObject*, int Action, bool& Handled) {
    Handled = Action == actAdd;
    if (Handled) AddRows();
    return Handled;
  };
}

void TGridFltRef_::SetField(TFltSelect* Field, TCustomFltGrid* Grid) {
  FField = Field;
  FGrid = Grid;
  FUpdating = true;
  if (Field && Field->MultiTable()) SetLinkedDataSet(Field->MultiTable());
  FUpdating = false;
}

void TGridFltRef_::AddRows() {
  TFltSelect* field = FField;
  TAmbMultiSelect* own = field ? field->MultiTable() : nullptr;
  if (!own) return;
  // The selection works on the listed rows in place of the field's table; the field gets its
  // own rows back and takes the new ones from the change notice below.
  TAmbMultiSelect kept;
  kept.Assign(own);
  own->Assign(Selection());
  field->SelectValue(true, QString(), true);
  FUpdating = true;
  Selection()->Assign(own);
  FUpdating = false;
  own->Assign(&kept);
  DoDataChanged();
}

void TGridFltRef_::DoDataChanged() {
  TGridMultiSelect::DoDataChanged();
  TFltSelect* field = FField;
  if (FUpdating || !field || !field->MultiTable()) return;
  if (FGrid) FGrid->CommitEdit();
  field->MultiTable()->Assign(Selection());
  field->TakeSelectionFromTable(field->MultiTable());
  if (FGrid) FGrid->ReloadEditText();
}
