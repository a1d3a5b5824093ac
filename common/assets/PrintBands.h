#pragma once
#include "Currency.h"
#include "DataSet.h"
#include "PrintPanel.h"
#include "AmbDateTime.h"

#include <QtCore/QString>

// Small helpers the band forms of stock documents and inventory statements share: labels placed
// on a band, and the values of a band's data set (empty, 0 or no date for a missing or null field).
namespace prband {

inline constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
              TAlignment Align = taLeftJustify);
// A band of Width with the forms' font.
void SetupBand(TPrintPanel* Band, int Width, int Height);

QString Text(TDataSet* D, const char* Field);
Currency Money(TDataSet* D, const char* Field);
double Num(TDataSet* D, const char* Field);
int Int(TDataSet* D, const char* Field);
TDateTime Date(TDataSet* D, const char* Field);

// "0.00" of an exact sum; Blank: "" for zero.
QString MoneyText(Currency Value, bool BlankZero = false);
// "# ##0.###" of a quantity; Blank: "" for zero.
QString QtyText(double Value, bool BlankZero = true);
// "/ Name /" of a not empty name.
QString Slashed(const QString& Name);

}  // namespace prband
