#pragma once

class QPainter;
class QRect;
class TAmbDBGrid;

// A cell of a removed row (Removed) struck out in its column's colours unless it is selected
// or focused; every other cell as the grid draws it.
void DrawCellStruckIfRemoved(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State, bool Removed);
