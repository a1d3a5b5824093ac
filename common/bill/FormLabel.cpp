#include "FormLabel.h"

namespace amb::bill {

TprLabel* FormLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align) {
  auto* l = new TprLabel(Band, Text);
  l->SetAutoSize(false);
  l->setGeometry(X, Y, W, H);
  l->SetHMargin(2);
  l->SetFrameType(Frame);
  l->SetTransparent(true);
  l->SetAlignment(Align);
  l->SetWordWrap(H > 20);
  return l;
}

}  // namespace amb::bill
