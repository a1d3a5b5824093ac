#pragma once
// The fixed labels of the printed bill forms.
#include "PrintPanel.h"

namespace amb::bill {

// A label at a fixed place on a band: transparent, two pixels in from its frame, wrapped when
// taller than one line.
TprLabel* FormLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
                    TAlignment Align = taLeftJustify);

}  // namespace amb::bill
