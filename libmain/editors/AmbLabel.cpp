#include "AmbLabel.h"

#include <QtGui/QPainter>

namespace {

// A frame Width pixels wide: raised with the light colour top-left and the shadow bottom-right,
// lowered the reverse.
void DrawBevel(QPainter& P, QRect R, TBevelCut Cut, int Width, const QPalette& Pal) {
  if (Cut == bvNone) return;
  const bool lowered = Cut == bvLowered;
  const QColor topLeft = lowered ? Pal.color(QPalette::Dark) : Pal.color(QPalette::Light);
  const QColor bottomRight = lowered ? Pal.color(QPalette::Light) : Pal.color(QPalette::Dark);
  for (int i = 0; i < Width && R.width() > 1 && R.height() > 1; ++i) {
    P.setPen(topLeft);
    P.drawLine(R.topLeft(), R.topRight());
    P.drawLine(R.topLeft(), R.bottomLeft());
    P.setPen(bottomRight);
    P.drawLine(R.bottomLeft(), R.bottomRight());
    P.drawLine(R.topRight(), R.bottomRight());
    R.adjust(1, 1, -1, -1);
  }
}

}  // namespace

TAmbLabel::TAmbLabel(QWidget* Parent) : QLabel(Parent) { UpdateMargins(); }

void TAmbLabel::SetBevelInner(TBevelCut Value) {
  FBevelInner = Value;
  UpdateMargins();
}

void TAmbLabel::SetBevelOuter(TBevelCut Value) {
  FBevelOuter = Value;
  UpdateMargins();
}

void TAmbLabel::SetBevelWidth(int Value) {
  FBevelWidth = Value < 0 ? 0 : Value;
  UpdateMargins();
}

void TAmbLabel::SetHMargin(int Value) {
  FHMargin = Value < 0 ? 0 : Value;
  UpdateMargins();
}

void TAmbLabel::UpdateMargins() {
  const int bevels = (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
  setContentsMargins(bevels + FHMargin, bevels, bevels + FHMargin, bevels);
  update();
}

void TAmbLabel::paintEvent(QPaintEvent* Event) {
  QLabel::paintEvent(Event);
  QPainter p(this);
  QRect r = rect();
  DrawBevel(p, r, FBevelOuter, FBevelWidth, palette());
  if (FBevelOuter != bvNone) r.adjust(FBevelWidth, FBevelWidth, -FBevelWidth, -FBevelWidth);
  DrawBevel(p, r, FBevelInner, FBevelWidth, palette());
}
