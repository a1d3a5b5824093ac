/*
 * Places framed labels on print bands and turns data set fields into values and printable text.
 * The typed readers all go through Fld, so a closed set, an absent field and a null value end in
 * the same empty result. Nothing is kept between calls.
 */
#include "PrintBands.h"

#include "DisplayFormats.h"
#include "FramedLabel.h"

namespace prband {

TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align) {
  // The last argument turns true only above a height of 18: 18 gives false, 19 true.
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, H > 18);
}

void SetupBand(TPrintPanel* Band, int Width, int Height) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  Band->setFont(font);
  Band->resize(Width, Height);
}

namespace {
// A null D is accepted too, so callers have just one pointer to test.
TField* Fld(TDataSet* D, const char* Field) {
  TField* f = D && D->Active() ? D->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f : nullptr;
}
}  // namespace

QString Text(TDataSet* D, const char* Field) {
  TField* f = Fld(D, Field);
  return f ? f->AsString().trimmed() : QString();
}
Currency Money(TDataSet* D, const char* Field) {
  TField* f = Fld(D, Field);
  return f ? f->AsCurrency() : Currency();
}
double Num(TDataSet* D, const char* Field) {
  TField* f = Fld(D, Field);
  return f ? f->AsFloat() : 0.0;
}
int Int(TDataSet* D, const char* Field) {
  TField* f = Fld(D, Field);
  return f ? f->AsInteger() : 0;
}
TDateTime Date(TDataSet* D, const char* Field) {
  TField* f = Fld(D, Field);
  return f ? f->AsDateTime() : TDateTime();
}

QString MoneyText(Currency Value, bool BlankZero) {
  if (BlankZero && Value.IsZero()) return QString();
  return FormatCurr(QStringLiteral("0.00"), Value);
}

QString QtyText(double Value, bool BlankZero) {
  // Only an exact 0 is blanked; 0.0004 still goes to the format.
  if (BlankZero && Value == 0) return QString();
  return FormatFloat(QStringLiteral("# ##0.###"), Value);
}

// Without the test an empty name would print as bare slashes.
QString Slashed(const QString& Name) { return Name.isEmpty() ? QString() : QStringLiteral("/ ") + Name + QStringLiteral(" /"); }

}  // namespace prband
