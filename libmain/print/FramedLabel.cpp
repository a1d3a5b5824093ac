/*
 * Makes a label at a fixed place and sets its font; auto-sizing goes off before the geometry is
 * set, so the text cannot change W and H.
 */
#include "FramedLabel.h"

TprLabel* NewFramedLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align,
                         bool WordWrap, int HMargin) {
  auto* l = new TprLabel(Band, Text);
  l->SetAutoSize(false);
  l->setGeometry(X, Y, W, H);
  l->SetHMargin(HMargin);
  l->SetFrameType(Frame);
  l->SetTransparent(true);
  l->SetAlignment(Align);
  l->SetWordWrap(WordWrap);
  return l;
}

void SetLabelFont(TprLabel* Label, const QString& Family, int PixelSize, bool Bold) {
  QFont font(Family);
  // In pixels, so it does not follow the screen's DPI.
  font.setPixelSize(PixelSize);
  font.setBold(Bold);
  Label->setFont(font);
}
