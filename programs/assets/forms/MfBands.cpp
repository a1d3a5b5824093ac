/*
 * Builds bands of framed labels and turns the current row of a data set into display strings. The
 * setup functions give a form's bands one font and width and point its queries at the current
 * database. Num, DateTxt and the field form of MoneyTxt read through RowValue or RowDate, so a
 * null, closed or empty set yields 0 or an empty text.
 */
#include "MfBands.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FramedLabel.h"
#include "MfDocReport.h"
#include "MfRepCfg.h"
#include "PrForm.h"
#include "DateTexts.h"

namespace mfband {

TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align,
              int PixelSize) {
  // A PixelSize of 0 keeps the label's font. An explicit size outlasts a later SetupForm, because
  // Qt passes down only font attributes the child has not set.
  auto* l = NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, true);
  if (PixelSize > 0) {
    QFont f = l->font();
    f.setPixelSize(PixelSize);
    l->setFont(f);
  }
  return l;
}

QList<TprLabel*> LblLines(QWidget* Band, int X, int Y, int W, int H, int Count, TAmbFrameTypes Frame) {
  QList<TprLabel*> lines;
  for (int i = 0; i < Count; ++i) {
    // Labels stack downwards without gaps: Y 10 and H 14 give tops at 10, 24 and 38.
    TprLabel* l = Lbl(Band, X, Y + i * H, W, H, QString(), Frame);
    // A wrapped line stays one line: SplitTextToLabels measured it.
    l->SetWordWrap(false);
    lines << l;
  }
  return lines;
}

void SetupForm(TPrForm* Form, int Width) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(11);
  for (TPrintPanel* band : Form->findChildren<TPrintPanel*>()) {
    band->setFont(f);
    band->resize(Width, band->height());
  }
  if (auto* t = dynamic_cast<TPrTitleForm*>(Form)) t->TitleQR->SetDatabaseName(CurrentDatabaseName());
  if (auto* d = dynamic_cast<TPrDetailForm*>(Form)) d->DetailQR->SetDatabaseName(CurrentDatabaseName());
}

void SetupFormWithoutPageFooter(TPrDetailForm* Form, int Width) {
  // SetupForm changes widths but reuses each band's height, so the footer stays at 0.
  Form->PageFooterPP->resize(Width, 0);
  Form->PageFooterPP->hide();
  SetupForm(Form, Width);
}

QString Txt(TDataSet* D, const char* Field) { return CorrField(D, QLatin1String(Field)); }

double Num(TDataSet* D, const char* Field) {
  const Variant v = RowValue(D, QLatin1String(Field));
  return v.IsEmptyOrNull() ? 0 : v.ToDouble();
}

QString DateTxt(TDataSet* D, const char* Field, const QString& Format) {
  const TDateTime d = RowDate(D, QLatin1String(Field));
  return d.IsZero() ? QString() : d.ToDate().toString(Format);
}

QString MoneyTxt(TDataSet* D, const char* Field) {
  const Variant v = RowValue(D, QLatin1String(Field));
  if (v.IsEmptyOrNull()) return QString();
  return MoneyTxt(Currency::FromDouble(v.ToDouble()));
}

QString MoneyTxt(Currency Value) { return MoneyTotalText(Value); }

void Clear(const QList<TprLabel*>& Labels) {
  for (TprLabel* l : Labels) l->SetCaption(QString());
}

}  // namespace mfband
