/*
 * Marks the current row when a grid has no marks and removes that mark by its bookmark at scope
 * end.
 */
#include "StandInRowMark.h"
#include "AmbDBGrid.h"

TStandInRowMark::TStandInRowMark(TAmbDBGrid* Grid) : FGrid(Grid) {
  if (FGrid->SelectedRows().Count() != 0) return;
  FGrid->SelectedRows().SetCurrentRowSelected(true);
  if (TDataSet* ds = FGrid->DataSet(); ds && ds->Active()) FMark = ds->GetBookmark();
}

TStandInRowMark::~TStandInRowMark() {
  if (!FMark.isEmpty()) FGrid->SelectedRows().Remove(FMark);
}
