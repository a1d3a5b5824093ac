#include "FormLabel.h"
#include "FramedLabel.h"

namespace amb::bill {

TprLabel* FormLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align) {
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, H > 20);
}

}  // namespace amb::bill
