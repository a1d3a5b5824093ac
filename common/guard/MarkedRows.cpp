/*
 * Reads one integer column by moving the data set's cursor over the marked rows and back. Without
 * a grid or marks the current row alone is read.
 */
#include "MarkedRows.h"

#include "DataSet.h"
#include "IAmbDBGrid.h"

std::vector<int> MarkedRowInts(TDataSet* DataSet, IAmbDBGrid* Grid, const QString& Key) {
  std::vector<int> keys;
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty()) return keys;
  TField* key = DataSet->FieldByName(Key);
  const int n = Grid ? Grid->GetSelectedCount() : 0;
  if (n == 0) {
    keys.push_back(key->AsInteger());
    return keys;
  }
  const TBookmark here = DataSet->GetBookmark();
  for (int i = 0; i < n; ++i) {
    const TBookmark b = Grid->GetSelectedBookmark(i);
    // Marks whose row is gone are skipped, so fewer than n numbers may return.
    if (!DataSet->BookmarkValid(b)) continue;
    DataSet->GotoBookmark(b);
    keys.push_back(key->AsInteger());
  }
  if (DataSet->BookmarkValid(here)) DataSet->GotoBookmark(here);
  return keys;
}
