#pragma once
#include "DataSet.h"

class TAmbDBGrid;

// For a run over a grid's marked rows: with none marked, the current row stands in, marked until
// the end of the scope.
class TStandInRowMark {
public:
  explicit TStandInRowMark(TAmbDBGrid* Grid);
  ~TStandInRowMark();
  TStandInRowMark(const TStandInRowMark&) = delete;
  TStandInRowMark& operator=(const TStandInRowMark&) = delete;

private:
  TAmbDBGrid* FGrid;
  TBookmark FMark;  // empty when the grid had marks of its own
};
