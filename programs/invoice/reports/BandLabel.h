#pragma once
#include "PrintPanel.h"

// A label of a printed list's band: fixed at X, Y, W × H, transparent, word-wrapped, with a
// margin of 2 and the frame sides Frame.
TprLabel* BandLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
                    TAlignment Align = taLeftJustify);
