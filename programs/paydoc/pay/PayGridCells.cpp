/*
 * Draws one grid cell, either through the grid's default drawing or with a struck-out copy of the
 * grid's font.
 */
#include "PayGridCells.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "Colors.h"

#include <QtGui/QPainter>

void DrawCellStruckIfRemoved(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State, bool Removed) {
  if (!Removed || (State & (gdSelected | gdFocused))) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  TColumn* column = G->GridModel()->Column(Col);
  QFont struck = G->font();
  struck.setStrikeOut(true);
  // When the model returns no column for Col, the palette's Base and Text colours stand in.
  G->DrawCellStyled(P, {Col, Row}, R, column ? ColorToQColor(column->Color(), &G->palette()) : G->palette().color(QPalette::Base),
                    column ? ColorToQColor(column->FontColor(), &G->palette()) : G->palette().color(QPalette::Text), struck);
}
