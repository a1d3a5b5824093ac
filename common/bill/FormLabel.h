#pragma once
// The fixed labels and data fields of the printed bill and payment forms.
#include "PrintPanel.h"

namespace amb::bill {

// A label at a fixed place on a band: transparent, two pixels in from its frame, wrapped when
// taller than one line.
TprLabel* FormLabel(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
                    TAlignment Align = taLeftJustify);
// A data field of Source at a fixed place on a band, laid out as FormLabel lays its text;
// tagged 1, as the fields filled from the data are.
TprDBText* FormField(QWidget* Band, TDataSource* Source, int X, int Y, int W, int H, const char* Field, TAmbFrameTypes Frame = 0,
                     TAlignment Align = taLeftJustify);

}  // namespace amb::bill
