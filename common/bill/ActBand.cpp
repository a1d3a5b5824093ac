/*
 * Builds the labels and data fields of printed acts, reads dataset values with a fallback for
 * absent ones, and fits a band's height to its content. A band goes through a cycle for each act:
 * RestoreLayout returns it to its design, the captions are filled, and CollapsePair closes up
 * pairs left empty. These two share state through dynamic properties: DesignY and Collapsed on the
 * band's children, DesignH on the band itself.
 */
#include "ActBand.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FramedLabel.h"
#include "MoneyWords.h"
#include "PrForm.h"

namespace amb::bill::act {

TprLabel* Label(QWidget* Band, int X, int Y, int W, int H, const QString& Text, const char* Name, TAlignment Align,
                int PixelSize, bool Bold, TAmbFrameTypes Frame) {
  TprLabel* l = NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, false, 0);
  SetLabelFont(l, QStringLiteral("Times New Roman"), PixelSize, Bold);
  if (Name) l->setObjectName(QString::fromLatin1(Name));
  return l;
}

void StartActForm(TPrTitleForm& Form, TAmbQuery& Work) {
  Form.TitleQR->SetDatabaseName(CurrentDatabaseName());
  Form.TitleQR->AllResults = true;
  Work.SetDatabaseName(CurrentDatabaseName());
  Form.Orientation = 0;
}

TprDBText* DBText(QWidget* Band, TDataSource* Source, const char* Field, int X, int Y, int W, int H) {
  auto* t = new TprDBText(Band);
  t->SetAutoSize(false);
  t->setGeometry(X, Y, W, H);
  t->SetTransparent(true);
  t->SetDataSource(Source);
  t->SetDataField(QString::fromLatin1(Field));
  // The field name doubles as the object name, so the control can be found on its band by field.
  t->setObjectName(QString::fromLatin1(Field));
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(kPx8);
  font.setBold(true);
  t->setFont(font);
  return t;
}

bool HasField(TDataSet* D, const char* Field) { return D && D->Active() && D->FindField(QString::fromLatin1(Field)); }

// An inactive or empty dataset, an absent field and a NULL all give an empty string; a caller that
// must tell an absent field apart uses HasField.
QString Text(TDataSet* D, const char* Field) {
  TField* f = D && D->Active() && !D->IsEmpty() ? D->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsString() : QString();
}

QString Trimmed(TDataSet* D, const char* Field) { return Text(D, Field).trimmed(); }

TDateTime Date(TDataSet* D, const char* Field) {
  TField* f = D && D->Active() && !D->IsEmpty() ? D->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

// Gives zero wherever Text would give an empty string.
Currency Money(TDataSet* D, const char* Field) {
  TField* f = D && D->Active() && !D->IsEmpty() ? D->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

void RestoreLayout(TPrintPanel* Band) {
  for (QWidget* w : Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The place is recorded once only. Recording it again after a collapse would make the shifted
    // position the design, so the first call must come before any CollapsePair.
    if (!w->property("DesignY").isValid()) w->setProperty("DesignY", w->y());
    w->move(w->x(), w->property("DesignY").toInt());
    // Only what CollapsePair hid is shown again; a widget hidden for another reason has no such
    // mark and stays hidden.
    if (w->property("Collapsed").toBool()) {
      w->setProperty("Collapsed", false);
      w->show();
    }
  }
  if (!Band->property("DesignH").isValid()) Band->setProperty("DesignH", Band->height());
  Band->resize(Band->width(), Band->property("DesignH").toInt());
}

namespace {
// Qt also reports a child that was never shown as hidden. Asking for an explicit show or hide as
// well keeps the labels of a band not yet on screen counted as shown.
bool Shown(const QWidget* W) { return !(W->isHidden() && W->testAttribute(Qt::WA_WState_ExplicitShowHide)); }
}  // namespace

void CollapsePair(TPrintPanel* Band, TprLabel* First, TprLabel* Second) {
  // A pair already collapsed stops here, so its height is not taken off the band twice.
  if (!Shown(First) && !Shown(Second)) return;
  if (!First->Caption().isEmpty() || !Second->Caption().isEmpty()) return;
  // All is measured from First: at y 26 with height 13 the bottom is 39, a widget at 39 moves to
  // 26, and the band loses 13.
  const int bottom = First->y() + First->height();
  const int step = First->height();
  for (QWidget* w : Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != First && w != Second && w->y() >= bottom) w->move(w->x(), w->y() - step);
  for (TprLabel* l : {First, Second}) {
    l->setProperty("Collapsed", true);
    l->hide();
  }
  Band->resize(Band->width(), Band->height() - step);
}

void Split(const QList<TprLabel*>& Labels, const QString& Text) {
  // Cleared first, so that labels a shorter text does not reach keep nothing of the previous act.
  for (TprLabel* l : Labels) l->SetCaption(QString());
  SplitTextToLabels(Labels, Text);
}

QString SumFigures(Currency Sum) {
  // Halves round away from zero: 2.345 becomes 2.35 and -2.345 becomes -2.35.
  return FormatCurr(QStringLiteral("###0.##"), Sum.Round(2, TRoundMode::HalfAway));
}

QString BlankYearText() { return QString::number(QDate::currentDate().year()).left(2) + QStringLiteral("    "); }

QString TaxClause(Currency Tax) {
  if (Tax == Currency()) return QStringLiteral(" без НДС");
  // Figures and words both come from the tax rounded the same way, so they cannot disagree.
  return QStringLiteral(" в том числе НДС ") + SumFigures(Tax) + QLatin1Char('(') + MoneyInWords(Tax.Round(2, TRoundMode::HalfAway)) +
         QLatin1Char(')');
}

TprLabel* ExecutorHeading(QWidget* Band, int Y) {
  return Label(Band, kActLeft, Y, kActColW, kActRow, QStringLiteral("Наименование \"Исполнителя\""), nullptr, taLeftJustify, kPx8,
               true);
}

// From Y = 100 three rows stand at 100, 113 and 126, and Y ends at 139. Labels are appended in row
// order, the order in which Split receives them.
void SideRows(QWidget* Band, int& Y, QList<TprLabel*>& Rec, QList<TprLabel*>& Pay, int Count, const char* RecName,
              const char* PayName) {
  for (int i = 1; i <= Count; ++i) {
    Rec << Label(Band, kActLeft, Y, kActColW, kActRow, QString(), nullptr, taLeftJustify, kPx8, true);
    Rec.last()->setObjectName(QString::fromLatin1(RecName) + QString::number(i));
    Pay << Label(Band, kActRight, Y, kActRightW, kActRow, QString(), nullptr, taLeftJustify, kPx8, true);
    Pay.last()->setObjectName(QString::fromLatin1(PayName) + QString::number(i));
    Y += kActRow;
  }
}

}  // namespace amb::bill::act
