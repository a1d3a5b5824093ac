#pragma once
#include <functional>

class QPainter;
class QRect;
class TAmbDBGrid;
class TColumn;
class TDataSet;

// Runs Draw for a cell of a clearing list with the cell's row of DataSet current; the cells of a
// closed list, of no row or of no column are drawn plainly.
void DrawClrListCell(TAmbDBGrid* Grid, TDataSet* DataSet, int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State,
                     const std::function<void(TColumn& Column)>& Draw);
