/*
 * Lets a drawing callback read the fields of the row being painted by making that row current
 * while it runs.
 */
#include "ClrListCells.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "DataSet.h"

void DrawClrListCell(TAmbDBGrid* Grid, TDataSet* DataSet, int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State,
                     const std::function<void(TColumn& Column)>& Draw) {
  TColumn* column = Grid->GridModel()->Column(Col);
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (!DataSet || !DataSet->Active() || row < 0 || !column) {
    Grid->DefaultDrawCell(Painter, {Col, Row}, Rect, TGridDrawState(State));
    return;
  }
  // Lives until the function returns, so it covers the whole of Draw.
  TActiveRowScope scope(*DataSet, row);
  Draw(*column);
}
