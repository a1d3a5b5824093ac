/*
 * Runs a callback over a dataset, restoring the bookmarked row before re-enabling the controls on
 * both exits.
 */
#include "DataSetWalk.h"

#include "DataSet.h"

void WalkKeepingPlace(TDataSet* DataSet, const std::function<void()>& Body) {
  const TBookmark here = DataSet->GetBookmark();
  DataSet->DisableControls();
  try {
    Body();
  } catch (...) {
    DataSet->GotoBookmark(here);
    DataSet->EnableControls();
    throw;
  }
  DataSet->GotoBookmark(here);
  DataSet->EnableControls();
}
