#pragma once
// A fixed label of a printed form's band.
#include "PrintPanel.h"

// A label at a fixed place on Band: not sized to its text, transparent, HMargin pixels in from its
// frame, wrapped when WordWrap.
TprLabel* NewFramedLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align,
                         bool WordWrap, int HMargin = 2);
// The label's font: Family at PixelSize, bold when Bold.
void SetLabelFont(TprLabel* Label, const QString& Family, int PixelSize, bool Bold);
