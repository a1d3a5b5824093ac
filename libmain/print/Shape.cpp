/*
 * Draws one figure, scaled to the widget's size, with the current pen and brush. Each setter
 * stores its value and schedules a repaint, so several changes can share one paint.
 */
#include "Shape.h"

#include <QtGui/QPainter>

TShape::TShape(QWidget* Parent) : QWidget(Parent) { resize(65, 65); }

void TShape::SetShape(TShapeType Value) {
  FShape = Value;
  update();
}

void TShape::SetPen(const QPen& Value) {
  FPen = Value;
  update();
}

void TShape::SetBrush(const QBrush& Value) {
  FBrush = Value;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(FPen);
  p.setBrush(FBrush);
  // The pen lies inside the control's bounds.
  const int pen = FPen.width();
  int x = pen / 2;
  int y = x;
  int w = width() - pen;
  int h = height() - pen;
  // A zero-width pen still draws one pixel, so a 65-pixel side gives 64 here, just as pen width 1
  // does.
  if (pen == 0) {
    --w;
    --h;
  }
  // Equal-sided figures take the shorter side and are centred.
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    const int side = qMin(w, h);
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  const QRect r(x, y, w, h);
  switch (FShape) {
    case stRoundRect:
    case stRoundSquare:
      p.drawRoundedRect(r, qMin(w, h) / 4.0, qMin(w, h) / 4.0);
      break;
    case stEllipse:
    case stCircle:
      p.drawEllipse(r);
      break;
    default:
      p.drawRect(r);
  }
}
