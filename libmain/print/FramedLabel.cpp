#include "FramedLabel.h"

TprLabel* NewFramedLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align,
                         bool WordWrap) {
  auto* l = new TprLabel(Band, Text);
  l->SetAutoSize(false);
  l->setGeometry(X, Y, W, H);
  l->SetHMargin(2);
  l->SetFrameType(Frame);
  l->SetTransparent(true);
  l->SetAlignment(Align);
  l->SetWordWrap(WordWrap);
  return l;
}
