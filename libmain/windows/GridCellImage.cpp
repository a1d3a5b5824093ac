/*
 * Places a shared picture by halving the cell's spare space; a larger picture overhangs both sides
 * evenly.
 */
#include "GridCellImage.h"

#include "DMBmp.h"

#include <QtCore/QRect>

void DrawSharedCellImage(QPainter* P, const QRect& R, int Index) {
  if (Index < 0 || !DMBmp) return;
  const TAmbImageList& list = DMBmp->ImageList;
  list.Draw(P, R.left() + (R.width() - list.Width()) / 2, R.top() + (R.height() - list.Height()) / 2, Index);
}
