#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "PrintPanel.h"

#include <QtCore/QList>
#include <QtCore/QString>

class TDataSet;
class TPrForm;
class TPrDetailForm;

// Small helpers the band forms of asset documents share: labels placed on a band and the texts
// of a band's data set.
namespace mfband {

inline constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text = QString(), TAmbFrameTypes Frame = 0,
              TAlignment Align = taLeftJustify, int PixelSize = 0);
// A row of labels of one height, for word-wrapping a text over them.
QList<TprLabel*> LblLines(QWidget* Band, int X, int Y, int W, int H, int Count, TAmbFrameTypes Frame = AmbFrBottom);
// The form's bands at Width, the detail queries on the current database.
void SetupForm(TPrForm* Form, int Width);
// The same for a form whose pages have no footer.
void SetupFormWithoutPageFooter(TPrDetailForm* Form, int Width);

// A column of the set's current row trimmed; empty without a row, column or value.
QString Txt(TDataSet* D, const char* Field);
double Num(TDataSet* D, const char* Field);
// "dd.MM.yyyy" (or Format) of a date column; empty for none.
QString DateTxt(TDataSet* D, const char* Field, const QString& Format = QStringLiteral("dd.MM.yyyy"));
// "# ##0.00" of a sum; empty for a NULL column.
QString MoneyTxt(TDataSet* D, const char* Field);
QString MoneyTxt(Currency Value);
void Clear(const QList<TprLabel*>& Labels);

}  // namespace mfband
