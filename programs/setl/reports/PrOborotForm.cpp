/*
 * Lays out the printed turnover sheet in code and fills it from a ready table, with six money
 * columns and a total under each. Build places the labels, hangs the fill functions on the bands'
 * BeforePrint events and sets the query text, so the row values are set only while printing. The
 * wide form reuses all of this with larger widths and adds a label for notes, whose presence tells
 * FillRow which form it serves. The heading functions need only a filter, not a form.
 */
#include "PrOborotForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "PrintPanel.h"
#include "StrUtils.h"

namespace {

// Debit and credit alternate over opening balance, turnover and closing balance. The index is
// shared by Sums, Totals and the column headings, where an odd i is credit, so the order here
// fixes the order there.
const char* const kSums[6] = {"DbBeg", "CrBeg", "DbOb", "CrOb", "DbEnd", "CrEnd"};

// Autosizing is off so that a caption set later can't change the box, which right-aligned money
// needs to stay in its column.
TprLabel* Lbl(QWidget* Band, int X, int Y, int W, const QString& Text = QString(), TAlignment Align = taLeftJustify) {
  auto* l = new TprLabel(Band, Text);
  l->SetAutoSize(false);
  l->setGeometry(X, Y, W, 16);
  l->SetTransparent(true);
  l->SetAlignment(Align);
  QFont f = l->font();
  f.setPixelSize(12);
  l->setFont(f);
  return l;
}

void Bold(TprLabel* L) {
  QFont f = L->font();
  f.setBold(true);
  L->setFont(f);
}

QString Rest(TDateTime D) { return QString::asprintf("Остаток на %.2d.%.2d.%.4dг.", D.Day(), D.Month(), D.Year()); }

}  // namespace

QString OborotTitleText(const TOborotFilter& F) { return QStringLiteral("Оборотная ведомость ") + PeriodText(false, F.FirstDate(), F.LastDate()); }
QString OborotBegText(const TOborotFilter& F) { return Rest(F.FirstDate()); }
// The closing balance is dated the day after the period: a last date of 31 January prints 1
// February, one unit of Value being one day.
QString OborotEndText(const TOborotFilter& F) { return Rest(TDateTime(F.LastDate().Value() + 1)); }

// Names the month only for exactly one whole calendar month: in a leap year 1 to 29 February gives
// the month's name, while 1 to 28 February gives the general wording.
QString OborotCurText(const TOborotFilter& F) {
  const TDateTime a = F.FirstDate(), b = F.LastDate();
  if (a.Day() == 1 && a.Year() == b.Year() && a.Month() == b.Month() && b.Day() == DaysOfMonth(b.Year(), b.Month())) {
    QString m = MonthNameNominative(a.Month());
    if (!m.isEmpty()) m[0] = m[0].toUpper();
    return QStringLiteral("Обороты за ") + m;
  }
  return QStringLiteral("Обороты за период");
}

// The money columns follow the number and the name, so they end at 55 + 272 + 6 * 60 = 687, inside
// the band's 736.
TprOborotForm::TprOborotForm(const QString& Table, const TOborotFilter& Filter, int PayerRef)
    : TprOborotForm(Table, Filter, PayerRef, 736, 55, 272, 60) {
  Orientation = 0;
}

TprOborotForm::TprOborotForm(const QString& Table, const TOborotFilter& Filter, int PayerRef, int Width, int ShifrW, int NameW, int MoneyW)
    : TPrDetailForm(nullptr, 1000), FTable(Table), FFilter(Filter), FPayerRef(PayerRef) {
  Build(Width, ShifrW, NameW, MoneyW);
}

TprOborotForm::~TprOborotForm() = default;

void TprOborotForm::Build(int Width, int ShifrW, int NameW, int MoneyW) {
  TitlePP->resize(Width, 40);
  Tit = Lbl(TitlePP, 0, 0, Width - 200, QStringLiteral("Оборотная ведомость "));
  Bold(Tit);
  when = Lbl(TitlePP, Width - 200, 0, 200, QStringLiteral("Отпечатано "), taRightJustify);
  TitlePP->BeforePrint = [this](TPrintPanel&) { FillTitle(); };

  const int money0 = ShifrW + NameW;
  PageHeaderPP->resize(Width, 36);
  BegDate = Lbl(PageHeaderPP, money0, 0, 2 * MoneyW, QString(), taRightJustify);
  CurDate = Lbl(PageHeaderPP, money0 + 2 * MoneyW, 0, 2 * MoneyW, QStringLiteral("Обороты за период"), taRightJustify);
  EndDate = Lbl(PageHeaderPP, money0 + 4 * MoneyW, 0, 2 * MoneyW, QString(), taRightJustify);
  for (TprLabel* l : {BegDate, CurDate, EndDate}) Bold(l);
  Bold(Lbl(PageHeaderPP, 0, 18, ShifrW, QStringLiteral("№"), taRightJustify));
  Bold(Lbl(PageHeaderPP, ShifrW, 18, NameW, QStringLiteral("Корреспондент")));
  for (int i = 0; i < 6; ++i)
    Bold(Lbl(PageHeaderPP, money0 + i * MoneyW, 18, MoneyW, i % 2 ? QStringLiteral("Кредит") : QStringLiteral("Дебет"), taRightJustify));

  DetailPP->resize(Width, 18);
  shifr = Lbl(DetailPP, 0, 0, ShifrW, QString(), taRightJustify);
  name = Lbl(DetailPP, ShifrW, 0, NameW);
  for (int i = 0; i < 6; ++i) Sums[i] = Lbl(DetailPP, money0 + i * MoneyW, 0, MoneyW, QString(), taRightJustify);
  auto* rule = new TPrShape(DetailPP);
  rule->Pen = QPen(Qt::black, 2);
  rule->setGeometry(0, 17, Width, 1);
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillRow(); };

  PageFooterPP->resize(Width, 2);
  auto* foot = new TPrShape(PageFooterPP);
  foot->Pen = QPen(Qt::black, 2);
  foot->setGeometry(0, 0, Width, 1);

  FooterPP->resize(Width, 20);
  Bold(Lbl(FooterPP, ShifrW, 0, NameW, QStringLiteral("Итого:")));
  for (int i = 0; i < 6; ++i) Totals[i] = Lbl(FooterPP, money0 + i * MoneyW, 0, MoneyW, QString(), taRightJustify);
  FooterPP->BeforePrint = [this](TPrintPanel&) {
    for (int i = 0; i < 6; ++i) Totals[i]->SetCaption(FormatFloat(QStringLiteral("#,##0.00"), GetSum(QLatin1String(kSums[i]))));
  };

  QStringList sums;
  for (const char* s : kSums) sums << QLatin1String(s);
  SetSumFields(sums);
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetParamCheck(false);
  // Both branches leave the clause open for the last key appended below: with ByEmp set and
  // PayerRef 2 the keys are EmpName, Ord, Name.
  QString order = FFilter.ByEmp ? QStringLiteral("ORDER BY EmpName NULLS FIRST, Ord NULLS FIRST,") : QStringLiteral("ORDER BY");
  order += FPayerRef == 2 ? QStringLiteral(" Name NULLS FIRST") : QStringLiteral(" Shifr NULLS FIRST");
  DetailQR->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + FTable, order});
}

void TprOborotForm::FillTitle() {
  when->SetCaption(QStringLiteral("Отпечатано ") + DateTextLong(TDateTime::Now()));
  Tit->SetCaption(OborotTitleText(FFilter));
  CurDate->SetCaption(OborotCurText(FFilter));
  BegDate->SetCaption(OborotBegText(FFilter));
  EndDate->SetCaption(OborotEndText(FFilter));
}

void TprOborotForm::FillRow() {
  TDataSet* ds = DetailQR.get();
  const auto text = [ds](const char* Name) {
    TField* f = ds->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
  };
  shifr->SetCaption(text("Shifr"));
  name->SetCaption(text("Name"));
  for (int i = 0; i < 6; ++i) {
    TField* f = ds->FindField(QLatin1String(kSums[i]));
    // A NULL sum prints blank, while a stored zero is printed as a number.
    Sums[i]->SetCaption(f && !f->IsNull() ? FormatFloat(QStringLiteral("#,##0.00"), f->AsCurrency().ToDouble()) : QString());
  }
  // Only the wide form's constructor sets lPrimBuh, so the cast holds. The height is set again for
  // each row, 34 with a note and 18 without, because the previous row's height would otherwise
  // remain.
  if (lPrimBuh) {
    auto* wide = static_cast<TprWideOborotForm*>(this);
    const QString note = wide->WithNotes ? text("PrimBuh") : QString();
    lPrimBuh->SetCaption(note);
    lPrimBuh->setVisible(!note.isEmpty());
    DetailPP->resize(DetailPP->width(), note.isEmpty() ? 18 : 34);
  }
}

TprWideOborotForm::TprWideOborotForm(const QString& Table, const TOborotFilter& Filter, int PayerRef, bool Notes)
    : TprOborotForm(Table, Filter, PayerRef, 1039, 70, 399, 85), WithNotes(Notes) {
  Orientation = 1;
  // Build has already made the band 18 high. The note takes a second line under the name column,
  // hence the same 70 and 399.
  DetailPP->resize(1039, 34);
  lPrimBuh = Lbl(DetailPP, 70, 17, 399);
}
