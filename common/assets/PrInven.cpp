/*
 * Prints the inventory statement with its comparison of book and actual figures, and an optional
 * title page, in a stock and an assets layout. RunInventoryStatement puts both forms into one
 * print batch. Each form builds the labels of its layout once, in the constructor, and fills them
 * from handlers that run before a band prints. The statement's detail handler adds each row to
 * page and overall totals; the page footer shows and then clears the page totals, while the
 * closing footer shows the last page's and the overall ones. Handlers must branch on the same
 * layout as the builders, since some labels exist in one layout only.
 */
#include "PrInven.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "PreviewForm.h"
#include "PrintBands.h"
#include "MoneyWords.h"
#include "PrintPanel.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtWidgets/QFormLayout>

namespace {

// Width of the statement's bands. The stock table fills it exactly: the last pair starts at 875
// and takes 60 + 80.
constexpr int kW = 1015;
using prband::Date;
using prband::kBox;
using prband::Lbl;
using prband::Money;
using prband::Num;
using prband::SetupBand;
using prband::Text;

// Where the columns of the table stand.
constexpr int kPairX[] = {455, 595, 735, 875};
// A count and a sum take 140 together, which is the step between the starts in kPairX. Changing
// either width means moving those starts too.
constexpr int kCntW = 60;
constexpr int kSumW = 80;
// Index into kPairX of the one stock pair that is filled from data and totalled; the other three
// are printed as empty boxes.
constexpr int kBuh = 1;  // "По данным бух. учета"

// A zero quantity prints as a blank box rather than as 0.000. SumText treats a zero sum the same
// way.
QString CntText(double Value) { return Value == 0 ? QString() : FormatFloat(QStringLiteral("#,##0.000"), Value); }
QString SumText(Currency Value) { return Value.IsZero() ? QString() : FormatCurr(QStringLiteral("#,##0.00р"), Value); }

// The statement and its title page both take their margins from the settings of the statement, so
// the two sheets line up. When no such settings are found, the form keeps its own margins.
void ApplyMargins(TPrForm* Form) {
  if (TRepCfg* cfg = RepCfgList().FindCfg(kInvenVedCfg)) {
    Form->LMargin = cfg->LMargin;
    Form->TMargin = cfg->TMargin;
  }
}

// A bold label for the headings.
TprLabel* Heading(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAlignment Align = taCenter) {
  // Created without a frame; the font starts from the band's, so only size and weight differ.
  TprLabel* l = Lbl(Band, X, Y, W, H, Text, 0, Align);
  QFont f = Band->font();
  f.setPixelSize(12);
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

TFormRepCfgInvVed::TFormRepCfgInvVed(QWidget* Parent) : TFormRepCfg(Parent) {
  // The dialog may hold several form layouts, and setRowVisible needs a widget that belongs to the
  // layout it is called on. The indexOf test finds the right one, and the whole row goes, label
  // included.
  for (QFormLayout* form : findChildren<QFormLayout*>()) {
    for (QWidget* w : {static_cast<QWidget*>(EDocCount), static_cast<QWidget*>(ECountFromUser), static_cast<QWidget*>(EOrientation)})
      if (form->indexOf(w) >= 0) form->setRowVisible(w, false);
  }
  PDateFmt->hide();
}

bool TRepCfgInvVed::Load() {
  // Taken before the base Load, which may overwrite it. If the store has no left margin for this
  // report, the value set beforehand is put back; a stored one wins.
  const int preset = LMargin;
  const bool ok = TRepCfg::Load();
  if (!SettingsStore() || !SettingsStore()->ValueExists(Name(), QStringLiteral("LMargin"))) LMargin = preset;
  return ok;
}

void RegisterInvenVedCfg() {
  // The orientation choice is switched off because the forms set Orientation themselves.
  // ApplyMargins later finds the settings by this same key.
  RegisterRepCfg<TRepCfgInvVed>(kInvenVedCfg, {.Caption = QStringLiteral("Инвентаризационная ведомость"),
                                               .EditFormClass = [] { return std::make_unique<TFormRepCfgInvVed>(); },
                                               .Setup = [](TRepCfg& Cfg) { Cfg.OrientationEnabled = false; }});
}

// ---- the statement ----

TPrInvenForm::TPrInvenForm(const TInvenFormTexts& Texts) : FTexts(Texts) {
  Title = QStringLiteral("Инвентаризационная опись и сличительная ведомость");
  Orientation = 1;
  ApplyMargins(this);
  KeepLastRowWithFooter = true;
  PageFooterAtEnd = true;
  // The bands get their common width before labels are placed on them; the builders below then set
  // the final heights.
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) SetupBand(band, kW, band->height());
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  // The caller has to fill this temporary table before printing. Its column n sets the row order
  // and is also printed as the row number in the assets layout.
  DetailQR->SQL().Assign({QStringLiteral("SELECT * FROM ") + TempTableName(FTexts.Table) + QStringLiteral(" ORDER BY n")});
  // Decides which label members exist: LSubHeading, LLastPage and LLastLines are made only for
  // assets, LCustodian only for stock.
  if (FTexts.Layout == TInvenLayout::Assets)
    BuildAssets();
  else
    BuildStock();
  // The handlers work through shared counters. A header starts the page, details add to it, and
  // the page footer shows the sums and clears them after printing.
  PageHeaderPP->BeforePrint = [this](TPrintPanel&) { PageHeaderBeforePrint(); };
  DetailPP->BeforePrint = [this](TPrintPanel&) { DetailBeforePrint(); };
  PageFooterPP->BeforePrint = [this](TPrintPanel&) { PageFooterBeforePrint(); };
  PageFooterPP->AfterPrint = [this](TPrintPanel&) { PageFooterAfterPrint(); };
  FooterPP->BeforePrint = [this](TPrintPanel&) { FooterBeforePrint(); };
  // The statement has no title band of its own; the title page is a separate form printed ahead of
  // it.
  TitlePP->resize(kW, 0);
  TitlePP->hide();
}

// Places the labels of the stock layout. Only those kept in members are filled later; the rest are
// fixed captions, or boxes and lines left empty for handwriting.
void TPrInvenForm::BuildStock() {
  // The heading and the column captions repeat on every page.
  TPrintPanel* h = PageHeaderPP;
  LHeading = Heading(h, 0, 0, kW, 34, QString());
  LHeading->SetWordWrap(true);
  constexpr int top = 40;
  const struct {
    const char* Caption;
    // Shared by the caption row and the detail row, so a column moved here moves in both.
    int X, W;
  } single[] = {{"Код материала", 0, 70}, {"Наименование", 70, 200}, {"Ед. изм.", 270, 45}, {"Цена", 315, 70}, {"Место нахождения", 385, 70}};
  for (const auto& c : single) Lbl(h, c.X, top, c.W, 36, QString::fromUtf8(c.Caption), kBox, taCenter)->SetLayout(tlCenter);
  // The order matches kPairX, and kBuh has to stay the index of the accounting pair.
  const char* const pairs[] = {"При проверке", "По данным бух. учета", "Недостача", "Излишки"};
  for (int i = 0; i < 4; ++i) {
    Lbl(h, kPairX[i], top, kCntW + kSumW, 18, QString::fromUtf8(pairs[i]), kBox, taCenter);
    Lbl(h, kPairX[i], top + 18, kCntW, 18, QStringLiteral("Кол-во"), kBox, taCenter);
    Lbl(h, kPairX[i] + kCntW, top + 18, kSumW, 18, QStringLiteral("Сумма"), kBox, taCenter);
  }
  h->resize(kW, top + 36);

  // FCells receives the five single columns and then the accounting count and sum.
  // DetailBeforePrint lists its seven values in this same order.
  TPrintPanel* d = DetailPP;
  for (const auto& c : single)
    FCells << Lbl(d, c.X, 0, c.W, 18, QString(), kBox, c.X >= 270 && c.X < 385 ? taRightJustify : taLeftJustify);
  // The unit column starts at 270 and so was right-justified by the range test above; it is
  // centred afterwards.
  FCells[2]->SetAlignment(taCenter);
  for (int i = 0; i < 4; ++i) {
    TprLabel* cnt = Lbl(d, kPairX[i], 0, kCntW, 18, QString(), kBox, taRightJustify);
    TprLabel* sum = Lbl(d, kPairX[i] + kCntW, 0, kSumW, 18, QString(), kBox, taRightJustify);
    // The other pairs are drawn but not remembered, so nothing writes to them and they stay empty
    // for the commission.
    if (i == kBuh) FCells << cnt << sum;
  }
  d->resize(kW, 18);

  TPrintPanel* pf = PageFooterPP;
  // Collects the labels that PageFooterBeforePrint hides once the summary has been printed, and
  // passes the label through so that it can also be kept in a member.
  const auto keep = [this](TprLabel* L) {
    FPageFooterControls << L;
    return L;
  };
  keep(Lbl(pf, 300, 2, kPairX[kBuh] - 300, 18, QStringLiteral("Итого по странице:"), 0, taRightJustify));
  LPageCnt = keep(Lbl(pf, kPairX[kBuh], 2, kCntW, 18, QString(), kBox, taRightJustify));
  LPageSum = keep(Lbl(pf, kPairX[kBuh] + kCntW, 2, kSumW, 18, QString(), kBox, taRightJustify));
  keep(Lbl(pf, 0, 26, 260, 15, QStringLiteral("а) количество порядковых номеров")));
  LPageLines = keep(Lbl(pf, 260, 26, 500, 15, QString(), AmbFrBottom));
  keep(Lbl(pf, 0, 44, 260, 15, QStringLiteral("б) общее количество фактически:")));
  // Actual quantities are entered by hand, so this line is not held in a member of its own.
  keep(Lbl(pf, 260, 44, 500, 15, QString(), AmbFrBottom));
  keep(Lbl(pf, 260, 59, 500, 11, QStringLiteral("(прописью)"), 0, taCenter));
  keep(Lbl(pf, 0, 72, 260, 15, QStringLiteral("в) на сумму руб. фактически:")));
  keep(Lbl(pf, 260, 72, 500, 15, QString(), AmbFrBottom));
  keep(Lbl(pf, 260, 87, 500, 11, QStringLiteral("(прописью)"), 0, taCenter));
  // Not passed through keep, so the page number still prints on the last page, where the page
  // totals are hidden.
  LPage = Lbl(pf, 0, 102, kW, 15, QString(), 0, taCenter);
  pf->resize(kW, 120);

  TPrintPanel* f = FooterPP;
  Lbl(f, 300, 2, kPairX[kBuh] - 300, 18, QStringLiteral("Всего"), 0, taRightJustify);
  // This row repeats the last page's own totals, because its page footer no longer shows them; the
  // row below carries the sums of the whole statement.
  LLastCnt = Lbl(f, kPairX[kBuh], 2, kCntW, 18, QString(), kBox, taRightJustify);
  LLastSum = Lbl(f, kPairX[kBuh] + kCntW, 2, kSumW, 18, QString(), kBox, taRightJustify);
  Lbl(f, 300, 20, kPairX[kBuh] - 300, 18, QStringLiteral("ИТОГО"), 0, taRightJustify);
  LTotalCnt = Lbl(f, kPairX[kBuh], 20, kCntW, 18, QString(), kBox, taRightJustify);
  LTotalSum = Lbl(f, kPairX[kBuh] + kCntW, 20, kSumW, 18, QString(), kBox, taRightJustify);
  Lbl(f, 0, 46, 330, 15, QStringLiteral("Итого по описи: количество порядковых номеров"));
  LTotalLines = Lbl(f, 330, 46, 500, 15, QString(), AmbFrBottom);
  Lbl(f, 0, 64, 330, 15, QStringLiteral("Общее количество фактически:"));
  Lbl(f, 330, 64, 500, 15, QString(), AmbFrBottom);
  Lbl(f, 330, 79, 500, 11, QStringLiteral("(прописью)"), 0, taCenter);
  Lbl(f, 0, 92, 330, 15, QStringLiteral("На сумму руб. фактически:"));
  Lbl(f, 330, 92, 500, 15, QString(), AmbFrBottom);
  Lbl(f, 330, 107, 500, 11, QStringLiteral("(прописью)"), 0, taCenter);
  // From here on y runs down the band, and the band height is taken from it at the end, so added
  // lines need a matching step.
  int y = 126;
  Lbl(f, 0, y, 190, 15, QStringLiteral("Председатель комиссии:"));
  LBoss = Lbl(f, 200, y, 420, 15, QString(), AmbFrBottom);
  Lbl(f, 640, y, 200, 15, QString(), AmbFrBottom);
  Lbl(f, 200, y + 15, 420, 11, QStringLiteral("должность, фамилия, имя, отчество"), 0, taCenter);
  Lbl(f, 640, y + 15, 200, 11, QStringLiteral("подпись"), 0, taCenter);
  y += 32;
  Lbl(f, 0, y, 190, 15, QStringLiteral("Члены комиссии:"));
  // The number of lines is fixed at five; FooterBeforePrint leaves a line blank when the list of
  // members is shorter.
  for (int i = 0; i < 5; ++i) {
    Lbl(f, 180, y, 20, 15, QString::number(i + 1) + QLatin1Char('.'));
    LMembers << Lbl(f, 200, y, 420, 15, QString(), AmbFrBottom);
    Lbl(f, 640, y, 200, 15, QString(), AmbFrBottom);
    Lbl(f, 200, y + 15, 420, 11, QStringLiteral("должность, фамилия, имя, отчество"), 0, taCenter);
    Lbl(f, 640, y + 15, 200, 11, QStringLiteral("подпись"), 0, taCenter);
    y += 30;
  }
  y += 6;
  Lbl(f, 0, y, 500, 15, QStringLiteral("С результатами, выведенными в настоящей ведомости, согласен:"));
  y += 20;
  Lbl(f, 0, y, 190, 15, QStringLiteral("Ответхранитель"));
  // Made only in this layout, which is why FooterBeforePrint tests the pointer before using it.
  LCustodian = Lbl(f, 200, y, 420, 15, QString(), AmbFrBottom);
  Lbl(f, 640, y, 200, 15, QString(), AmbFrBottom);
  f->resize(kW, y + 20);
}

namespace {
// Where the asset columns stand: № п/п, name, year, inventory, serial, passport, then the
// accounting and the actual count and sum.
constexpr int kAX[] = {0, 40, 300, 360, 470, 580, 680, 750, 860, 930};
// Each start plus its width gives the next start, for instance 300 + 60 = 360 and 360 + 110 = 470.
// Keep both arrays in step, or boxes will overlap or leave gaps.
constexpr int kAW[] = {40, 260, 60, 110, 110, 100, 70, 110, 70, 110};
}  // namespace

// Places the labels of the assets layout. It differs from stock in its ten numbered columns, the
// second heading line, and a closing footer that also names the last page and puts its quantity
// into words.
void TPrInvenForm::BuildAssets() {
  TPrintPanel* h = PageHeaderPP;
  LHeading = Heading(h, 0, 0, kW, 18, QString());
  LSubHeading = Lbl(h, 0, 20, kW, 15, QString(), 0, taCenter);
  constexpr int top = 40;
  const char* const single[] = {"№ п/п", "Наименование ценностей", "Год выпуска", "Инвентарный номер", "Заводской номер", "Паспорт"};
  for (int i = 0; i < 6; ++i) Lbl(h, kAX[i], top, kAW[i], 36, QString::fromUtf8(single[i]), kBox, taCenter)->SetLayout(tlCenter);
  const char* const pairs[] = {"По данным бух. учета", "Факт. наличие"};
  for (int p = 0; p < 2; ++p) {
    // Each pair takes two neighbouring columns: p = 0 gives columns 6 and 7, p = 1 gives 8 and 9.
    const int c = 6 + p * 2;
    Lbl(h, kAX[c], top, kAW[c] + kAW[c + 1], 18, QString::fromUtf8(pairs[p]), kBox, taCenter);
    Lbl(h, kAX[c], top + 18, kAW[c], 18, QStringLiteral("Кол-во"), kBox, taCenter);
    Lbl(h, kAX[c + 1], top + 18, kAW[c + 1], 18, QStringLiteral("Сумма"), kBox, taCenter);
  }
  // A row of column numbers 1 to 10 stands under the captions, which is why the header ends at top
  // + 51 = 91 rather than at top + 36.
  for (int i = 0; i < 10; ++i) Lbl(h, kAX[i], top + 36, kAW[i], 15, QString::number(i + 1), kBox, taCenter);
  h->resize(kW, top + 51);

  TPrintPanel* d = DetailPP;
  // Here all ten cells go into FCells, the two for the actual count included; those two receive
  // empty texts for each row.
  for (int i = 0; i < 10; ++i)
    FCells << Lbl(d, kAX[i], 0, kAW[i], 18, QString(), kBox, i == 0 || i >= 6 ? taRightJustify : (i == 2 ? taCenter : taLeftJustify));
  d->resize(kW, 18);

  TPrintPanel* pf = PageFooterPP;
  const auto keep = [this](TprLabel* L) {
    FPageFooterControls << L;
    return L;
  };
  // Unlike in the stock layout, the page caption belongs to the hidden group, because LLastPage in
  // the closing footer names the last page instead.
  LPage = keep(Lbl(pf, 300, 2, kAX[6] - 300, 18, QString(), 0, taRightJustify));
  LPageCnt = keep(Lbl(pf, kAX[6], 2, kAW[6], 18, QString(), kBox, taRightJustify));
  LPageSum = keep(Lbl(pf, kAX[7], 2, kAW[7], 18, QString(), kBox, taRightJustify));
  keep(Lbl(pf, 0, 26, 260, 15, QStringLiteral("а) количество порядковых номеров")));
  LPageLines = keep(Lbl(pf, 260, 26, 500, 15, QString(), AmbFrBottom));
  keep(Lbl(pf, 260, 41, 500, 11, QStringLiteral("(прописью)"), 0, taCenter));
  keep(Lbl(pf, 0, 54, 260, 15, QStringLiteral("б) общее количество единиц фактически:")));
  keep(Lbl(pf, 260, 54, 500, 15, QString(), AmbFrBottom));
  keep(Lbl(pf, 260, 69, 500, 11, QStringLiteral("(прописью)"), 0, taCenter));
  keep(Lbl(pf, 0, 82, 260, 15, QStringLiteral("в) на сумму руб. фактически:")));
  keep(Lbl(pf, 260, 82, 500, 15, QString(), AmbFrBottom));
  keep(Lbl(pf, 260, 97, 500, 11, QStringLiteral("(прописью)"), 0, taCenter));
  pf->resize(kW, 112);

  // The last page's own sums and count stand here, with the totals, since its page footer
  // gives way to them.
  TPrintPanel* f = FooterPP;
  LLastPage = Lbl(f, 300, 2, kAX[6] - 300, 18, QString(), 0, taRightJustify);
  LLastCnt = Lbl(f, kAX[6], 2, kAW[6], 18, QString(), kBox, taRightJustify);
  LLastSum = Lbl(f, kAX[7], 2, kAW[7], 18, QString(), kBox, taRightJustify);
  Lbl(f, 0, 24, 260, 15, QStringLiteral("а) количество порядковых номеров"));
  LLastLines = Lbl(f, 260, 24, 500, 15, QString(), AmbFrBottom);
  Lbl(f, 260, 39, 500, 11, QStringLiteral("(прописью)"), 0, taCenter);
  Lbl(f, 300, 56, kAX[6] - 300, 18, QStringLiteral("Итого :"), 0, taRightJustify);
  LTotalCnt = Lbl(f, kAX[6], 56, kAW[6], 18, QString(), kBox, taRightJustify);
  LTotalSum = Lbl(f, kAX[7], 56, kAW[7], 18, QString(), kBox, taRightJustify);
  Lbl(f, 0, 82, 330, 15, QStringLiteral("Итого по описи: количество порядковых номеров"));
  LTotalLines = Lbl(f, 330, 82, 500, 15, QString(), AmbFrBottom);
  Lbl(f, 330, 97, 500, 11, QStringLiteral("(прописью)"), 0, taCenter);
  Lbl(f, 0, 110, 330, 15, QStringLiteral("Общее количество единиц фактически:"));
  Lbl(f, 330, 110, 500, 15, QString(), AmbFrBottom);
  Lbl(f, 330, 125, 500, 11, QStringLiteral("(прописью)"), 0, taCenter);
  Lbl(f, 0, 138, 330, 15, QStringLiteral("На сумму руб. фактически:"));
  Lbl(f, 330, 138, 500, 15, QString(), AmbFrBottom);
  Lbl(f, 330, 153, 500, 11, QStringLiteral("(прописью)"), 0, taCenter);
  // As in the stock footer, y is a running position from which the height of the band is finally
  // taken.
  int y = 170;
  Lbl(f, 0, y, 190, 15, QStringLiteral("Председатель комиссии:"));
  LBoss = Lbl(f, 200, y, 420, 15, QString(), AmbFrBottom);
  Lbl(f, 640, y, 200, 15, QString(), AmbFrBottom);
  Lbl(f, 200, y + 14, 420, 9, QStringLiteral("должность, фамилия, имя, отчество"), 0, taCenter);
  Lbl(f, 640, y + 14, 200, 9, QStringLiteral("подпись"), 0, taCenter);
  y += 26;
  Lbl(f, 0, y, 190, 15, QStringLiteral("Члены комиссии:"));
  for (int i = 0; i < 5; ++i) {
    Lbl(f, 180, y, 20, 15, QString::number(i + 1) + QLatin1Char('.'));
    LMembers << Lbl(f, 200, y, 420, 15, QString(), AmbFrBottom);
    Lbl(f, 640, y, 200, 15, QString(), AmbFrBottom);
    Lbl(f, 200, y + 14, 420, 9, QStringLiteral("должность, фамилия, имя, отчество"), 0, taCenter);
    Lbl(f, 640, y + 14, 200, 9, QStringLiteral("подпись"), 0, taCenter);
    y += 22;
  }
  y += 6;
  Lbl(f, 0, y, kW, 30,
      QStringLiteral("Все основные средства, поименованные в настоящей инвентаризационной описи с N ________ по N ________ "
                     "комиссией проверены в натуре в моем (нашем) присутствии и внесены в опись, в связи с чем претензий к "
                     "инвентаризационной комиссии не имею (не имеем)"));
  y += 32;
  Lbl(f, 0, y, kW, 15, QStringLiteral("Основные средства, перечисленные в описи, находятся на моем (нашем) ответственном хранении."));
  y += 22;
  Lbl(f, 0, y, 300, 15, QStringLiteral("Материально ответственное(ые) лицо(а):"));
  // Blank signature lines for the custodians; their names are not filled in by this layout.
  for (int i = 0; i < 3; ++i) {
    Lbl(f, 310, y + i * 22, 330, 15, QString(), AmbFrBottom);
    Lbl(f, 660, y + i * 22, 200, 15, QString(), AmbFrBottom);
    Lbl(f, 310, y + i * 22 + 14, 330, 9, QStringLiteral("должность, фамилия, имя, отчество"), 0, taCenter);
    Lbl(f, 660, y + i * 22 + 14, 200, 9, QStringLiteral("подпись"), 0, taCenter);
  }
  // Three lines at a step of 22 take 66, so 68 brings y just below them.
  y += 68;
  Lbl(f, 0, y, 380, 15, QStringLiteral("Указанные в настоящей описи данные и подсчеты проверил:"));
  Lbl(f, 390, y, 250, 15, QString(), AmbFrBottom);
  Lbl(f, 660, y, 200, 15, QString(), AmbFrBottom);
  Lbl(f, 390, y + 14, 250, 9, QStringLiteral("должность, фамилия, имя, отчество"), 0, taCenter);
  Lbl(f, 660, y + 14, 200, 9, QStringLiteral("подпись"), 0, taCenter);
  f->resize(kW, y + 26);
}

// Runs at the top of each page and composes the heading from the caller's texts. The assets layout
// puts budget and filter on a second line, while stock adds warehouse and custodian to the heading
// itself.
void TPrInvenForm::PageHeaderBeforePrint() {
  // Called for its side effect: the first call notes the printer page on which the statement
  // begins. The result is not needed here.
  StatementPage();
  const TInvenFormTexts& v = FTexts;
  QString s = QStringLiteral("Инвентаризационная опись и сличительная ведомость  №") + QLatin1Char(' ') + v.Number +
              QStringLiteral(" от ") + DateTextLong(v.Date);
  if (v.Layout == TInvenLayout::Assets) {
    QString sub;
    if (v.Budget) sub = QStringLiteral("Бюджет : ") + v.BudgetName;
    if (v.PrintFilter && !v.FilterCaption.isEmpty()) sub += QStringLiteral("; ") + v.FilterCaption;
    LSubHeading->SetCaption(sub);
    // Hides the second line when there is neither a budget nor a filter to show.
    LSubHeading->setVisible(!sub.isEmpty());
  } else {
    if (!v.Warehouse.isEmpty()) s += QStringLiteral(" Склад: ") + v.Warehouse + QLatin1Char('.');
    if (!v.Person.isEmpty()) s += QStringLiteral(" Подотчетник: ") + v.Person + QLatin1Char('.');
  }
  LHeading->SetCaption(s);
  // Starts the line count of the new page. Quantity and sum are cleared in PageFooterAfterPrint
  // instead.
  FPageLines = 0;
}

// Fills the cells from the current row and adds the row to the totals. Adding happens here, before
// printing, so the footers that follow already include the row.
void TPrInvenForm::DetailBeforePrint() {
  TDataSet* q = DetailQR.get();
  double cnt = 0;
  Currency sum;
  QStringList values;
  if (FTexts.Layout == TInvenLayout::Assets) {
    cnt = Num(q, "Cnt");
    // In this layout Cost is the sum of the row, whereas in the stock branch Cost is the price and
    // SumAll the sum.
    sum = Money(q, "Cost");
    const TDateTime made = Date(q, "MnfDate");
    // The order must follow FCells. The date of manufacture prints as month and year, such as
    // 05.2019, or stays blank when zero. The quantity is shown as a whole number, and the last two
    // texts are the empty cells for the actual figures.
    values = QStringList{Text(q, "n"), Text(q, "Name"), made.IsZero() ? QString() : made.ToDate().toString(QStringLiteral("MM.yyyy")),
                         Text(q, "InvNum"), Text(q, "SerNum"), Text(q, "Passport"), QString::number(qint64(cnt)),
                         FormatCurr(MoneyDisplayFormat(), sum), QString(), QString()};
  } else {
    cnt = Num(q, "Cnt");
    sum = Money(q, "SumAll");
    // Seven values for seven cells. The empty one is the location, a column that is left for
    // handwriting.
    values = QStringList{Text(q, "Shifr"), Text(q, "Name"), Text(q, "Edizm"), FormatCurr(MoneyDisplayFormat(), Money(q, "Cost")),
                         QString(), FormatFloat(QStringLiteral("#,##0.000"), cnt), FormatCurr(MoneyDisplayFormat(), sum)};
  }
  // value(i) returns an empty text past the end of the list, so a shorter list would leave blank
  // cells instead of failing.
  for (int i = 0; i < FCells.size(); ++i) FCells[i]->SetCaption(values.value(i));
  // Page and overall figures grow side by side; only the page ones are ever cleared, in
  // PageFooterAfterPrint and, for the lines, also in the header.
  ++FPageLines;
  ++FTotalLines;
  FPageSum += sum;
  FTotalSum += sum;
  FPageCnt += cnt;
  FTotalCnt += cnt;
}

// Gives the page number within the statement, starting from 1.
int TPrInvenForm::StatementPage() {
  // A title page before the statement in the same job does not count.
  const int page = PreviewPrinter()->GetPageNumber();
  // A negative value means that no page has been seen yet. If the title took printer page 1, the
  // statement starts on page 2 and reports 2 - 2 + 1 = 1, then 2 for printer page 3.
  if (FFirstPage < 0) FFirstPage = page;
  return page - FFirstPage + 1;
}

// Writes the totals of the page just filled. It must run before PageFooterAfterPrint, which clears
// them.
void TPrInvenForm::PageFooterBeforePrint() {
  const int page = StatementPage();
  // After the closing footer has printed, the page's totals already stand there, so the collected
  // labels are hidden instead of repeating them. Setting visibility both ways keeps them shown on
  // the earlier pages.
  for (QWidget* w : FPageFooterControls) w->setVisible(!FSummaryPrinted);
  if (FTexts.Layout == TInvenLayout::Assets) {
    // Assets count units, not lines: the words give the page's quantity.
    LPage->SetCaption(QStringLiteral("Итого по странице ") + QString::number(page));
    LPageLines->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), FPageCnt));
    // Drops the fraction, as assets are counted in whole units; the totals themselves stay double.
    LPageCnt->SetCaption(QString::number(qint64(FPageCnt)));
    LPageSum->SetCaption(FormatCurr(MoneyDisplayFormat(), FPageSum));
    return;
  }
  LPage->SetCaption(QStringLiteral("- ") + QString::number(page) + QStringLiteral(" -"));
  // Stock counts the rows of the page here, not their quantities: three rows of 10 kg each give
  // the word for 3.
  LPageLines->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), double(FPageLines)));
  // Zero totals stay blank in this layout, while the assets branch prints them as numbers.
  LPageCnt->SetCaption(CntText(FPageCnt));
  LPageSum->SetCaption(SumText(FPageSum));
}

// Clearing waits until the band has printed, so its captions were made from full totals. The
// overall totals are left alone.
void TPrInvenForm::PageFooterAfterPrint() {
  FPageSum = Currency();
  FPageCnt = 0;
  FPageLines = 0;
}

// Fills the closing footer. The page totals are read here before the last page footer clears them,
// so this band has to print ahead of that footer.
void TPrInvenForm::FooterBeforePrint() {
  // From now on PageFooterBeforePrint hides its totals; the flag is not lowered again in this
  // form.
  FSummaryPrinted = true;
  if (FTexts.Layout == TInvenLayout::Assets) {
    // The overall count in words follows the same rule as the page footer: units for assets, rows
    // for stock.
    LTotalLines->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), FTotalCnt));
    // The closing footer repeats the page caption because the one in the page footer is hidden on
    // this page.
    LLastPage->SetCaption(QStringLiteral("Итого по странице ") + QString::number(StatementPage()));
    LLastLines->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), FPageCnt));
    LLastCnt->SetCaption(QString::number(qint64(FPageCnt)));
    LLastSum->SetCaption(FormatCurr(MoneyDisplayFormat(), FPageSum));
    LTotalCnt->SetCaption(QString::number(qint64(FTotalCnt)));
    LTotalSum->SetCaption(FormatCurr(MoneyDisplayFormat(), FTotalSum));
  } else {
    LTotalLines->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), double(FTotalLines)));
    LLastCnt->SetCaption(CntText(FPageCnt));
    LLastSum->SetCaption(SumText(FPageSum));
    LTotalCnt->SetCaption(CntText(FTotalCnt));
    LTotalSum->SetCaption(SumText(FTotalSum));
  }
  LBoss->SetCaption(FTexts.Head);
  // Lines beyond the end of the list are set to an empty text and stay free for handwriting.
  for (int i = 0; i < LMembers.size(); ++i) LMembers[i]->SetCaption(FTexts.Members.value(i));
  // The pointer is set only by the stock builder; in the assets layout the custodians write their
  // names by hand.
  if (LCustodian) LCustodian->SetCaption(FTexts.Person);
}

// ---- the title page ----

TPrInventTitleForm::TPrInventTitleForm(const TInvenFormTexts& Texts) : FTexts(Texts) {
  // Carries the same document name as the statement, and takes the same margins below, so the two
  // read as one document.
  Title = QStringLiteral("Инвентаризационная опись и сличительная ведомость");
  ApplyMargins(this);
  if (FTexts.Layout == TInvenLayout::Assets)
    BuildAssets();
  else
    BuildStock();
  // The texts are filled in just before printing, since the firm name of the stock layout comes
  // from the title query.
  TitlePP->BeforePrint = [this](TPrintPanel&) { TitleBeforePrint(); };
}

// Places the title page of the stock layout. The firm's name is read from the database here, while
// the assets layout takes it from the caller.
void TPrInventTitleForm::BuildStock() {
  // The statement's sheets are landscape; its title page shares the job.
  Orientation = 1;
  constexpr int w = 720;
  SetupBand(TitlePP, w, TitlePP->height());
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  // TitleBeforePrint reads the Name column of this query, so the column has to stay in the list.
  TitleQR->SQL().Assign({QStringLiteral("SELECT Name FROM Firm"), QStringLiteral("WHERE Code=") + SqlIntLiteral(CurrentFirmCode())});
  TitlePP->SetQuery(TitleQR.get());
  TPrintPanel* t = TitlePP;
  LFirm = Lbl(t, 0, 0, w, 15, QString(), AmbFrBottom, taCenter);
  Lbl(t, 0, 15, w, 11, QStringLiteral("Наименование учреждения"), 0, taCenter);
  LNumber = Heading(t, 0, 60, w, 18, QString());
  Lbl(t, 280, 92, 30, 15, QStringLiteral("на"), 0, taRightJustify);
  LDate = Lbl(t, 315, 92, 130, 15, QString(), AmbFrBottom, taCenter);
  // The warehouse labels exist only in this layout; TitleBeforePrint touches them after the assets
  // branch has returned.
  LSkladCaption = Lbl(t, 0, 120, 60, 15, QStringLiteral("склад"));
  LSklad = Lbl(t, 60, 120, 660, 15, QString(), AmbFrBottom);
  LPerson = Lbl(t, 0, 140, w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 155, w, 11, QStringLiteral("Фамилия, имя, отчество материально-ответственного лица"), 0, taCenter);
  LAccountCaption = Lbl(t, 0, 175, 60, 15, QStringLiteral("Счет"));
  LAccount = Lbl(t, 60, 175, 200, 15, QString(), AmbFrBottom);
  LBudCaption = Lbl(t, 280, 175, 60, 15, QStringLiteral("Бюджет"));
  LBud = Lbl(t, 340, 175, 380, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 200, 150, 15, QStringLiteral("Комиссия в составе"));
  // The first line begins at 150, beside its caption, and is 720 - 150 = 570 wide; the next three
  // use the full width. The list order is the order in which the text is spread over them.
  for (int i = 0; i < 4; ++i) LCommission << Lbl(t, i == 0 ? 150 : 0, 200 + i * 18, i == 0 ? w - 150 : w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 275, 150, 15, QStringLiteral("на основании"));
  // Built the same way: a shorter first line beside the caption and one full line below it.
  for (int i = 0; i < 2; ++i) LOsn << Lbl(t, i == 0 ? 150 : 0, 275 + i * 18, i == 0 ? w - 150 : w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 315, 200, 15, QStringLiteral("произвела проверку наличия"));
  LNalich = Lbl(t, 200, 315, w - 200, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 335, 150, 15, QStringLiteral("Место проверки"));
  LMesto = Lbl(t, 150, 335, w - 150, 15, QString(), AmbFrBottom);
  Heading(t, 0, 370, w, 18, QStringLiteral("Заключение руководителя учреждения"));
  // Three ruled lines for a conclusion written by hand; no member holds them.
  for (int i = 0; i < 3; ++i) Lbl(t, 0, 395 + i * 18, w, 15, QString(), AmbFrBottom);
  Heading(t, 0, 465, w, 18, QStringLiteral("ПОДПИСКА"));
  Lbl(t, 0, 485, w, 15, QStringLiteral("(оформляется до начала инвентаризации)"), 0, taCenter);
  Lbl(t, 0, 505, w, 15,
      QStringLiteral("К началу проведения инвентаризации все расходные и приходные документы на ценности сданы в бухгалтерию и все "
                     "ценности,"));
  Lbl(t, 0, 521, w, 15,
      QStringLiteral("поступившие на мою (нашу) ответственность, оприходованы, а выбывшие списаны в расход."));
  Lbl(t, 0, 550, 260, 15, QStringLiteral("Материально-ответственное лицо (лица)"));
  Lbl(t, 270, 550, 200, 15, QString(), AmbFrBottom);
  Lbl(t, 490, 550, 230, 15, QString(), AmbFrBottom);
  t->resize(w, 575);
}

// Places the title page of the assets layout. It adds the print date and the subdivision, has no
// warehouse, and uses the other orientation than the stock title and the statement.
void TPrInventTitleForm::BuildAssets() {
  Orientation = 0;
  constexpr int w = 720;
  SetupBand(TitlePP, w, TitlePP->height());
  // Every text comes from the caller.
  TitlePP->SetQuery(nullptr);
  TPrintPanel* t = TitlePP;
  LFirm = Lbl(t, 0, 0, w, 15, QString(), AmbFrBottom, taCenter);
  Lbl(t, 0, 15, w, 11, QStringLiteral("Наименование учреждения"), 0, taCenter);
  // This label, like the subdivision labels below, is made only here, so only the assets branch of
  // TitleBeforePrint may write to it.
  LCurDate = Lbl(t, 0, 40, 250, 15, QString());
  LNumber = Heading(t, 0, 70, w, 18, QString());
  Lbl(t, 230, 95, 30, 15, QStringLiteral("на"), 0, taRightJustify);
  LDate = Lbl(t, 265, 95, 200, 15, QString(), AmbFrBottom, taCenter);
  LBudCaption = Lbl(t, 0, 125, 100, 15, QStringLiteral("Бюджет"));
  LBud = Lbl(t, 100, 125, w - 100, 15, QString(), AmbFrBottom);
  LSbdCaption = Lbl(t, 0, 145, 100, 15, QStringLiteral("Подразделение"));
  LSbd = Lbl(t, 100, 145, w - 100, 15, QString(), AmbFrBottom);
  LAccountCaption = Lbl(t, 0, 165, 100, 15, QStringLiteral("Счет"));
  LAccount = Lbl(t, 100, 165, w - 100, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 195, 150, 15, QStringLiteral("Комиссия в составе"));
  // As on the stock title, the first line is shortened to leave room for the caption and the
  // others span the page.
  for (int i = 0; i < 4; ++i) LCommission << Lbl(t, i == 0 ? 150 : 0, 195 + i * 18, i == 0 ? w - 150 : w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 270, 150, 15, QStringLiteral("на основании"));
  for (int i = 0; i < 2; ++i) LOsn << Lbl(t, i == 0 ? 150 : 0, 270 + i * 18, i == 0 ? w - 150 : w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 310, 200, 15, QStringLiteral("произвела проверку наличия"));
  LNalich = Lbl(t, 200, 310, w - 200, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 330, 150, 15, QStringLiteral("Место проверки"));
  LMesto = Lbl(t, 150, 330, w - 150, 15, QString(), AmbFrBottom);
  LPerson = Lbl(t, 0, 355, w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 370, w, 11, QStringLiteral("Фамилия, имя, отчество материально ответственного лица"), 0, taCenter);
  Lbl(t, 0, 388, w, 4, QString(), AmbFrBottom);
  Heading(t, 0, 405, w, 18, QStringLiteral("Заключение руководителя учреждения"));
  // Eight lines at a step of 18 run from 428 to 569, just above the next heading at 580. Another
  // line would run into it.
  for (int i = 0; i < 8; ++i) Lbl(t, 0, 428 + i * 18, w, 15, QString(), AmbFrBottom);
  Heading(t, 0, 580, w, 18, QStringLiteral("ПОДПИСКА"));
  Lbl(t, 0, 600, w, 15, QStringLiteral("(оформляется до начала инвентаризации)"), 0, taCenter);
  Lbl(t, 0, 620, w, 30,
      QStringLiteral("_____ нижеподписавши_____, даю (даем) настоящую подписку в том, что к началу проведения инвентаризации "
                     "все документы, относящиеся к приходу или расходу ценностей, сданы в бухгалтерию и что никаких "
                     "неоприходованных или списанных в расход ценностей не имеется."));
  Lbl(t, 0, 665, 260, 15, QStringLiteral("Материально ответственное лицо (лица)"));
  Lbl(t, 270, 665, 200, 15, QString(), AmbFrBottom);
  Lbl(t, 490, 665, 230, 15, QString(), AmbFrBottom);
  // The day between double quotes, the month and the year, written by hand.
  Lbl(t, 0, 695, 10, 15, QStringLiteral("\""));
  Lbl(t, 10, 695, 30, 15, QString(), AmbFrBottom);
  Lbl(t, 40, 695, 10, 15, QStringLiteral("\""));
  Lbl(t, 55, 695, 110, 15, QString(), AmbFrBottom);
  Lbl(t, 170, 695, 50, 15, QString(), AmbFrBottom);
  Lbl(t, 222, 695, 20, 15, QStringLiteral("г."));
  t->resize(w, 715);
}

// Fills the labels that both layouts have, then those of the layout in use.
void TPrInventTitleForm::TitleBeforePrint() {
  const TInvenFormTexts& v = FTexts;
  LNumber->SetCaption(QStringLiteral("Инвентаризационная опись и сличительная ведомость  №") + QLatin1Char(' ') + v.Number);
  LPerson->SetCaption(v.Person);
  // The caption is hidden together with its value, so an empty account leaves no lone word on the
  // page.
  for (TprLabel* l : {LAccountCaption, LAccount}) l->setVisible(!v.Account.isEmpty());
  LAccount->SetCaption(v.Account);
  // Here the flag decides, not the text: a set flag with an empty name still shows the caption and
  // an empty line.
  for (TprLabel* l : {LBudCaption, LBud}) l->setVisible(v.Budget);
  LBud->SetCaption(v.Budget ? v.BudgetName : QString());
  QString commission;
  // The chairman comes first and the members follow in list order, joined by commas into one text.
  AppendDelimited(commission, QStringLiteral(", "), v.Head);
  for (const QString& m : v.Members) AppendDelimited(commission, QStringLiteral(", "), m);
  // Spreads the joined text over the four lines in the order in which BuildStock or BuildAssets
  // added them.
  SplitTextToLabels(LCommission, commission);
  SplitTextToLabels(LOsn, v.Osn);
  LNalich->SetCaption(v.Nalich);
  LMesto->SetCaption(v.Mesto);
  if (v.Layout == TInvenLayout::Assets) {
    LFirm->SetCaption(v.FirmName);
    LDate->SetCaption(DateTextLong(v.Date));
    // The date of printing, distinct from the date of the statement above; it is shown only on
    // request.
    LCurDate->SetCaption(v.PrintCurDate ? DateTextLong(TDateTime::Today()) : QString());
    LCurDate->setVisible(v.PrintCurDate);
    for (TprLabel* l : {LSbdCaption, LSbd}) l->setVisible(!v.Subdivision.isEmpty());
    LSbd->SetCaption(v.Subdivision);
    // The lines below use the title query and the warehouse labels, neither of which is set up by
    // the assets builder, so this branch must leave here.
    return;
  }
  // The firm of the current code, read through the query that BuildStock attached to the band.
  LFirm->SetCaption(Text(TitleQR.get(), "Name"));
  LDate->SetCaption(DateToStrDmy(v.Date) + QStringLiteral(" г."));
  // Caption and value disappear together when the statement is not for one warehouse.
  for (TprLabel* l : {LSkladCaption, LSklad}) l->setVisible(!v.Warehouse.isEmpty());
  LSklad->SetCaption(v.Warehouse);
}

// Prints or previews the statement, with the title page ahead of it on request, as one batch. The
// printer object is shared, so its preview mode is changed only for the length of this call.
void RunInventoryStatement(const TInvenFormTexts& Texts, bool WithTitle, bool Preview) {
  TPrinterPreview* printer = PreviewPrinter();
  // The destructor restores the mode on a normal return and on an exception alike. It stands
  // outside the try block, so EndBatch still runs under the mode requested here.
  struct TModeBack {
    TPrinterPreview* P;
    bool SavedMode;
    ~TModeBack() { P->PreviewMode = SavedMode; }
  } modeBack{printer, printer->PreviewMode};
  printer->PreviewMode = Preview;
  // Opened before the title page, so that both forms fall into the same batch and StatementPage
  // can see a title page ahead of the statement.
  printer->BeginBatch();
  try {
    // The lambda holds its own copy of the texts, so making the form does not depend on the
    // caller's object.
    if (WithTitle) TPrForm::RunPrintMode([Texts] { return std::make_unique<TPrInventTitleForm>(Texts); }, Preview);
    TPrForm::RunPrintMode([Texts] { return std::make_unique<TPrInvenForm>(Texts); }, Preview);
  } catch (...) {
    // The batch is closed before the exception goes on, so a failed form does not leave the shared
    // printer with an open batch.
    printer->EndBatch();
    throw;
  }
  printer->EndBatch();
}
