/*
 * Lays out the printed turnover statement and fills it from a statement form. The constructor
 * places the labels once, and the BeforePrint callbacks then write the current row, the totals and
 * the page number into them. The rows come from DetailQR, whose SQL the form assigns after
 * construction, while the totals are read straight from the form's arrays. The form must therefore
 * have run its BuildTable before the footer is filled, and must outlive the report, which holds a
 * reference to it.
 */
#include "OborotRpt.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FramedLabel.h"
#include "OborotTable.h"
#include "PreviewForm.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QDateTime>

namespace {

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;
// This order is shared with the form's Totals arrays and with the headings: 0 and 1 are the
// opening balance, 2 and 3 the turnover, 4 and 5 the closing balance.
const char* const kSums[6] = {"DbBeg", "CrBeg", "DbOb", "CrOb", "DbEnd", "CrEnd"};
constexpr int kNameW = 190, kSumW = 80;

TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0, TAlignment Align = taLeftJustify) {
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, true);
}

// Zero gives an empty cell. The test comes before the rounding, so 0.004 still prints as 0.00.
QString Money(const Currency& C) {
  return C == Currency() ? QString() : FormatCurr(QStringLiteral("#,##0.00"), C.Round(2, TRoundMode::HalfAway));
}

QString DateText(TDateTime D) { return D.ToDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("г."); }

// A firm code without a row in Firm gives an empty string, and the title keeps a blank first line.
QString FirmName() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Name FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode())});
  const QString name = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  return name;
}

}  // namespace

TOborotRpt::TOborotRpt(TFormOborotTable& Statement) : FStatement(Statement) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(13);
  const int width = kNameW + 6 * kSumW;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  const TDateTime start = Statement.PeriodStart(), end = Statement.PeriodEnd();
  // The period's own text mostly begins with "за" already ("за апрель 2026 г.", "за 01.12.2026").
  const QString period = PeriodText(false, start, end);
  QString title = QStringLiteral("Оборотная ведомость по подотчетным лицам ") +
                  (period.startsWith(QStringLiteral("за ")) ? period : QStringLiteral("за ") + period);
  if (Statement.ByBudget && CurrentBudCode() != 0) title += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  Lbl(TitlePP, 0, 0, width, 16, FirmName());
  Lbl(TitlePP, 0, 18, width, 20, title, 0, taCenter)->setFont(bold);
  Lbl(TitlePP, 0, 40, width, 16,
      QStringLiteral("Отпечатано ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")), 0, taRightJustify);
  TitlePP->resize(width, 58);

  Lbl(PageHeaderPP, 0, 0, kNameW, 36, QStringLiteral("Ф.И.О. подотчетного лица"), kBox, taCenter);
  // The closing balance is headed with the day after the period's end: a period ending 30.04.2026
  // gives "Остаток на 01.05.2026г."
  const QString heads[3] = {QStringLiteral("Остаток на ") + DateText(start), QStringLiteral("Обороты за период"),
                            QStringLiteral("Остаток на ") + DateText(TDateTime(end.Value() + 1))};
  // Each heading spans two sum columns: for i = 1 it starts at 190 + 160 = 350, and its "Кредит"
  // at 190 + 240 = 430.
  for (int i = 0; i < 3; ++i) {
    Lbl(PageHeaderPP, kNameW + i * 2 * kSumW, 0, 2 * kSumW, 18, heads[i], kBox, taCenter);
    Lbl(PageHeaderPP, kNameW + i * 2 * kSumW, 18, kSumW, 18, QStringLiteral("Дебет"), kBox, taCenter);
    Lbl(PageHeaderPP, kNameW + (i * 2 + 1) * kSumW, 18, kSumW, 18, QStringLiteral("Кредит"), kBox, taCenter);
  }
  PageHeaderPP->resize(width, 36);

  FName = Lbl(DetailPP, 0, 0, kNameW, 16, QString(), kBox);
  for (int i = 0; i < 6; ++i) FCells[i] = Lbl(DetailPP, kNameW + i * kSumW, 0, kSumW, 16, QString(), kBox, taRightJustify);
  DetailPP->resize(width, 16);
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillRow(); };

  for (int line = 0; line < 2; ++line) {
    FTotals[line][0] = Lbl(FooterPP, 0, line * 16, kNameW, 16, QString());
    for (int i = 0; i < 6; ++i) FTotals[line][i + 1] = Lbl(FooterPP, kNameW + i * kSumW, line * 16, kSumW, 16, QString(), 0, taRightJustify);
  }
  FooterPP->resize(width, 34);
  FooterPP->BeforePrint = [this](TPrintPanel&) { FillFooter(); };

  FPageNo = Lbl(PageFooterPP, 0, 0, width, 16, QString(), 0, taCenter);
  PageFooterPP->resize(width, 18);
  PageFooterPP->BeforePrint = [this](TPrintPanel&) {
    FPageNo->SetCaption(QStringLiteral("- ") + QString::number(PreviewPrinter()->GetPageNumber()) + QStringLiteral(" -"));
  };
  DetailQR->SetDatabaseName(Statement.GetDataSet() ? CurrentDatabaseName() : CurrentDatabaseName());
  // The SQL arrives with its values already written in as literals, so there are no parameters to
  // look for in it.
  DetailQR->SetParamCheck(false);
}

TOborotRpt::~TOborotRpt() = default;

// A field that is absent or NULL leaves its cell blank, and the caption is set in either case so
// that no value of the previous row remains.
void TOborotRpt::FillRow() {
  TField* name = DetailQR->FindField(QStringLiteral("EmpName"));
  FName->SetCaption(name ? name->AsString() : QString());
  for (int i = 0; i < 6; ++i) {
    TField* f = DetailQR->FindField(QLatin1String(kSums[i]));
    FCells[i]->SetCaption(f && !f->IsNull() ? Money(f->AsCurrency()) : QString());
  }
}

// The persons' totals first; the CBC statement adds its CBC totals when there are any.
void TOborotRpt::FillFooter() {
  auto* cbc = dynamic_cast<TFormOborotCbcTable*>(&FStatement);
  const Currency* first = cbc ? cbc->DocTotals : FStatement.Totals;
  FTotals[0][0]->SetCaption(QStringLiteral("Итого"));
  for (int i = 0; i < 6; ++i) FTotals[0][i + 1]->SetCaption(Money(first[i]));
  Currency any;
  if (cbc)
    for (const Currency& c : cbc->CbcTotals) any = any + c;
  // The six sums are added up merely as a test: the line shows when they exceed zero together.
  // Otherwise its captions are emptied, as the labels are there for both statements.
  const bool second = cbc && Currency() < any;
  FTotals[1][0]->SetCaption(second ? QStringLiteral("Итого по КБК") : QString());
  for (int i = 0; i < 6; ++i) FTotals[1][i + 1]->SetCaption(second ? Money(cbc->CbcTotals[i]) : QString());
}
