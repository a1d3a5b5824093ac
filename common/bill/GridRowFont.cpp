/*
 * Replaces a grid's cell drawing with a handler that asks the caller for each row's font.
 */
#include "GridRowFont.h"

#include <QtGui/QPainter>

namespace amb::bill {

void DrawRowsInFont(TAmbDBGrid* Grid, std::function<TRowFont(int Row)> FontOf) {
  // The callback is moved into the handler and lives as long as it does, so whatever it captures
  // must stay valid while the grid draws.
  Grid->OnDrawCell = [FontOf = std::move(FontOf)](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R,
                                                  TGridDrawState State) {
    const TRowFont kind = FontOf(Row);
    if (kind == TRowFont::Plain) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    const QPalette& pal = G->palette();
    QFont f = G->font();
    if (kind == TRowFont::Bold) f.setBold(true);
    else f.setItalic(true);
    G->DrawCellStyled(P, {Col, Row}, R, (State & gdSelected) ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base),
                      (State & gdSelected) ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text), f);
  };
}

}  // namespace amb::bill
