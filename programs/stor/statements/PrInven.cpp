/*
 * Prints the inventory statement with its comparison columns as a band report, with an optional
 * title page in front, and keeps the print settings for it. PrintInvenStatement asks for the
 * commission, then runs the title form and the statement form one after the other inside a single
 * batch of the shared preview printer. Both forms take the number, date, warehouse and person from
 * InvenPrintValues and the signatories from the stock report configuration. In the statement, the
 * detail band adds each row to page and grand totals, the page footer prints the page totals and
 * clears them afterwards, and the final footer prints both. The order in which the bands fire
 * therefore matters.
 */
#include "PrInven.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FltInvenForm.h"
#include "FormStorCfgInv.h"
#include "MoneyWords.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorBands.h"
#include "StorDef.h"
#include "StrUtils.h"

#include <QtWidgets/QFormLayout>

using namespace storprint;

namespace {

// Width of the statement's bands. It equals the right edge of the last column pair: 875 + 60 + 80
// = 1015.
constexpr int kW = 1015;

// Where the columns of the table stand.
constexpr int kPairX[] = {455, 595, 735, 875};
// Count and sum together take 140, which is the step between the positions in kPairX; changing one
// width means moving the pairs as well.
constexpr int kCntW = 60;
constexpr int kSumW = 80;
// Index into kPairX and the captions array; the totals in both footers use it to stand under the
// accounting columns.
constexpr int kBuh = 1;  // "По данным бух. учета"

// A zero total leaves its box blank. The detail rows don't use this helper, so a zero count there
// is still formatted as a number.
QString CntText(double Value) { return Value == 0 ? QString() : FormatFloat(QStringLiteral("#,##0.000"), Value); }
QString SumText(Currency Value) { return Value.IsZero() ? QString() : FormatCurr(QStringLiteral("#,##0.00р"), Value); }

// A signatory's position and name joined by a blank.
QString Signatory(int N) {
  // Position 0 is the chairman and 1 to 5 are the members, as both forms use it.
  QString s = StorRepCfg()->DolOf(N).trimmed();
  AppendDelimited(s, QStringLiteral(" "), StorRepCfg()->FioOf(N).trimmed());
  return s;
}

void ApplyMargins(TPrForm* Form) {
  // Without a registered configuration the form keeps the margins it already has.
  if (TRepCfg* cfg = RepCfgList().FindCfg(kInvenVedCfg)) {
    Form->LMargin = cfg->LMargin;
    Form->TMargin = cfg->TMargin;
  }
}

// A bold label for the headings.
TprLabel* Heading(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAlignment Align = taCenter) {
  TprLabel* l = Lbl(Band, X, Y, W, H, Text, 0, Align);
  // Starts from the band's font, so the family stays that of the band and just the size and weight
  // differ.
  QFont f = Band->font();
  f.setPixelSize(12);
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

TFormRepCfgInvVed::TFormRepCfgInvVed(QWidget* Parent) : TFormRepCfg(Parent) {
  // Hides the whole row, caption included, in whichever form layout holds the field. The indexOf
  // test keeps setRowVisible away from layouts that don't contain the widget.
  for (QFormLayout* form : findChildren<QFormLayout*>()) {
    for (QWidget* w : {static_cast<QWidget*>(EDocCount), static_cast<QWidget*>(ECountFromUser), static_cast<QWidget*>(EOrientation)})
      if (form->indexOf(w) >= 0) form->setRowVisible(w, false);
  }
  PDateFmt->hide();
}

bool TRepCfgInvVed::Load() {
  // The base Load may overwrite LMargin even when nothing is stored under that name, so the value
  // is remembered first and put back if the store has no entry. On a first load this keeps the
  // 1000 set by the constructor; a stored margin wins over it.
  const int preset = LMargin;
  const bool ok = TRepCfg::Load();
  if (!SettingsStore() || !SettingsStore()->ValueExists(Name(), QStringLiteral("LMargin"))) LMargin = preset;
  return ok;
}

void RegisterInvenVedCfg() {
  TRepCfgList& list = RepCfgList();
  // A repeated call changes nothing, so settings already loaded or edited are not replaced.
  if (list.FindCfg(kInvenVedCfg)) return;
  TRepCfg* cfg = list.AddCfg([] { return std::make_unique<TRepCfgInvVed>(); }, kInvenVedCfg);
  cfg->Caption = QStringLiteral("Инвентаризационная ведомость");
  // Gives Setup the reduced settings window instead of the general one.
  cfg->EditFormClass = [] { return std::make_unique<TFormRepCfgInvVed>(); };
  cfg->OrientationEnabled = false;
  if (SettingsStore()) cfg->Load();
}

// ---- the statement ----

TPrInvenForm::TPrInvenForm() {
  Title = QStringLiteral("Инвентаризационная опись и сличительная ведомость");
  Orientation = 1;
  ApplyMargins(this);
  // These two flags shape the last page: the last row is kept with the summary, and the page
  // footer goes to the end of the page, after the summary. PageFooterBeforePrint relies on that
  // order.
  KeepLastRowWithFooter = true;
  PageFooterAtEnd = true;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) SetupBand(band, kW, band->height());
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  // Reads the whole temporary table; n is the line number and fixes the print order.
  DetailQR->SQL().Assign({QStringLiteral("SELECT * FROM ") + TempTableName(QStringLiteral("#Inven")) + QStringLiteral(" ORDER BY n")});

  // The heading and the column captions repeat on every page.
  TPrintPanel* h = PageHeaderPP;
  LHeading = Heading(h, 0, 0, kW, 34, QString());
  LHeading->SetWordWrap(true);
  constexpr int top = 40;
  const struct {
    const char* Caption;
    int X, W;
  } single[] = {{"Код материала", 0, 70}, {"Наименование", 70, 200}, {"Ед. изм.", 270, 45}, {"Цена", 315, 70}, {"Место нахождения", 385, 70}};
  // The single captions are 36 high, as tall as the two 18-high rows of the paired captions beside
  // them.
  for (const auto& c : single) Lbl(h, c.X, top, c.W, 36, QString::fromUtf8(c.Caption), kBox, taCenter)->SetLayout(tlCenter);
  const char* const pairs[] = {"При проверке", "По данным бух. учета", "Недостача", "Излишки"};
  for (int i = 0; i < 4; ++i) {
    Lbl(h, kPairX[i], top, kCntW + kSumW, 18, QString::fromUtf8(pairs[i]), kBox, taCenter);
    Lbl(h, kPairX[i], top + 18, kCntW, 18, QStringLiteral("Кол-во"), kBox, taCenter);
    Lbl(h, kPairX[i] + kCntW, top + 18, kSumW, 18, QStringLiteral("Сумма"), kBox, taCenter);
  }
  h->resize(kW, top + 36);
  h->BeforePrint = [this](TPrintPanel&) { PageHeaderBeforePrint(); };

  TPrintPanel* d = DetailPP;
  // FCells is filled in column order: five single cells, then the accounting count and sum.
  // DetailBeforePrint lists its values in the same order, so a column added here needs a value at
  // the same place there.
  for (const auto& c : single)
    FCells << Lbl(d, c.X, 0, c.W, 18, QString(), kBox, c.X >= 270 && c.X < 385 ? taRightJustify : taLeftJustify);
  // The condition above right-aligns both the unit and the price; the unit, cell 2, is then
  // centred, which leaves the price as the right-aligned one.
  FCells[2]->SetAlignment(taCenter);
  for (int i = 0; i < 4; ++i) {
    TprLabel* cnt = Lbl(d, kPairX[i], 0, kCntW, 18, QString(), kBox, taRightJustify);
    TprLabel* sum = Lbl(d, kPairX[i] + kCntW, 0, kSumW, 18, QString(), kBox, taRightJustify);
    // The other three pairs are drawn as empty boxes and are not kept, so no value is ever put
    // into them.
    if (i == kBuh) FCells << cnt << sum;
  }
  d->resize(kW, 18);
  d->BeforePrint = [this](TPrintPanel&) { DetailBeforePrint(); };

  TPrintPanel* pf = PageFooterPP;
  // Collects the labels that must disappear from the page footer once the summary has been
  // printed.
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
  keep(Lbl(pf, 260, 44, 500, 15, QString(), AmbFrBottom));
  keep(Lbl(pf, 260, 59, 500, 11, QStringLiteral("(прописью)"), 0, taCenter));
  keep(Lbl(pf, 0, 72, 260, 15, QStringLiteral("в) на сумму руб. фактически:")));
  keep(Lbl(pf, 260, 72, 500, 15, QString(), AmbFrBottom));
  keep(Lbl(pf, 260, 87, 500, 11, QStringLiteral("(прописью)"), 0, taCenter));
  // Created without keep, so the page number still shows on the page that carries the summary.
  LPage = Lbl(pf, 0, 102, kW, 15, QString(), 0, taCenter);
  pf->resize(kW, 120);
  pf->BeforePrint = [this](TPrintPanel&) { PageFooterBeforePrint(); };
  pf->AfterPrint = [this](TPrintPanel&) { PageFooterAfterPrint(); };

  TPrintPanel* f = FooterPP;
  Lbl(f, 300, 2, kPairX[kBuh] - 300, 18, QStringLiteral("Всего"), 0, taRightJustify);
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
  // From here y runs down the signature block: 126 for the chairman, 158 for the first member,
  // then 30 per member up to 308. The band's height is taken from the final y, so rows may be
  // added without recounting it.
  int y = 126;
  Lbl(f, 0, y, 190, 15, QStringLiteral("Председатель комиссии:"));
  LBoss = Lbl(f, 200, y, 420, 15, QString(), AmbFrBottom);
  Lbl(f, 640, y, 200, 15, QString(), AmbFrBottom);
  Lbl(f, 200, y + 15, 420, 11, QStringLiteral("должность, фамилия, имя, отчество"), 0, taCenter);
  Lbl(f, 640, y + 15, 200, 11, QStringLiteral("подпись"), 0, taCenter);
  y += 32;
  Lbl(f, 0, y, 190, 15, QStringLiteral("Члены комиссии:"));
  for (int i = 0; i < 5; ++i) {
    Lbl(f, 180, y, 20, 15, QString::number(i + 1) + QLatin1Char('.'));
    // The labels are stored in order, so LMembers[i] belongs to signatory i + 1.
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
  Lbl(f, 200, y, 420, 15, QString(), AmbFrBottom);
  Lbl(f, 640, y, 200, 15, QString(), AmbFrBottom);
  f->resize(kW, y + 20);
  f->BeforePrint = [this](TPrintPanel&) { FooterBeforePrint(); };
  // The title page is a separate form, so this form's own title band is reduced to nothing.
  TitlePP->resize(kW, 0);
  TitlePP->hide();
}

void TPrInvenForm::PageHeaderBeforePrint() {
  const TInvenPrintValues& v = InvenPrintValues();
  QString s = QStringLiteral("Инвентаризационная опись и сличительная ведомость  №") + QLatin1Char(' ') + v.Number +
              QStringLiteral(" от ") + DateTextLong(v.Date);
  // Warehouse and person are named in the heading just when they are filled in.
  if (!v.Warehouse.isEmpty()) s += QStringLiteral(" Склад: ") + v.Warehouse + QLatin1Char('.');
  if (!v.Person.isEmpty()) s += QStringLiteral(" Подотчетник: ") + v.Person + QLatin1Char('.');
  LHeading->SetCaption(s);
  // Restarts the line count for the new page; the page sum and count are cleared in
  // PageFooterAfterPrint instead.
  FPageLines = 0;
}

void TPrInvenForm::DetailBeforePrint() {
  TDataSet* q = DetailQR.get();
  const double cnt = Num(q, "Cnt");
  const Currency sum = Money(q, "SumAll");
  // One value per entry of FCells, in the same order; the empty one is the location column, which
  // is left blank.
  const QStringList values{Text(q, "Shifr"), Text(q, "Name"), Text(q, "Edizm"), FormatCurr(MoneyDisplayFormat(), Money(q, "Cost")),
                           QString(), FormatFloat(QStringLiteral("#,##0.000"), cnt), FormatCurr(MoneyDisplayFormat(), sum)};
  for (int i = 0; i < FCells.size(); ++i) FCells[i]->SetCaption(values.value(i));
  // Totals grow as the row is about to print, so the footers see the rows printed so far. With
  // counts 5 and 7 on page one and 4 on page two, the page totals are 12 and 4 and the grand total
  // is 16.
  ++FPageLines;
  ++FTotalLines;
  FPageSum += sum;
  FTotalSum += sum;
  FPageCnt += cnt;
  FTotalCnt += cnt;
}

void TPrInvenForm::PageFooterBeforePrint() {
  LPage->SetCaption(QStringLiteral("- ") + QString::number(PreviewPrinter()->GetPageNumber()) + QStringLiteral(" -"));
  // After the summary, which already shows the last page's totals, the page totals and their
  // captions are hidden and the page number alone remains.
  for (QWidget* w : FPageFooterControls) w->setVisible(!FSummaryPrinted);
  LPageLines->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), double(FPageLines)));
  LPageCnt->SetCaption(CntText(FPageCnt));
  LPageSum->SetCaption(SumText(FPageSum));
}

void TPrInvenForm::PageFooterAfterPrint() {
  // Cleared after printing and not before, because the captions are set from these fields in
  // BeforePrint. The grand totals are left alone.
  FPageSum = Currency();
  FPageCnt = 0;
  FPageLines = 0;
}

void TPrInvenForm::FooterBeforePrint() {
  // Tells the page footer that follows on this page to hide its totals.
  FSummaryPrinted = true;
  LTotalLines->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), double(FTotalLines)));
  // Still holds the rows since the last page footer, because that page's own footer has not yet
  // printed and cleared them. This is the total of the last page, beside the grand total below.
  LLastCnt->SetCaption(CntText(FPageCnt));
  LLastSum->SetCaption(SumText(FPageSum));
  LTotalCnt->SetCaption(CntText(FTotalCnt));
  LTotalSum->SetCaption(SumText(FTotalSum));
  LBoss->SetCaption(Signatory(0));
  for (int i = 0; i < LMembers.size(); ++i) LMembers[i]->SetCaption(Signatory(i + 1));
}

// ---- the title page ----

TPrInventTitleForm::TPrInventTitleForm() {
  Title = QStringLiteral("Инвентаризационная опись и сличительная ведомость");
  // The statement's sheets are landscape; its title page shares the job.
  Orientation = 1;
  ApplyMargins(this);
  // Narrower than the statement's 1015; the positions on this page are laid out for 720.
  constexpr int w = 720;
  SetupBand(TitlePP, w, TitlePP->height());
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  TitleQR->SQL().Assign({QStringLiteral("SELECT Name FROM Firm"), QStringLiteral("WHERE Code=") + SqlIntLiteral(CurrentFirmCode())});
  // Ties the band to the query, whose current row TitleBeforePrint reads for the institution's
  // name.
  TitlePP->SetQuery(TitleQR.get());
  TPrintPanel* t = TitlePP;
  LFirm = Lbl(t, 0, 0, w, 15, QString(), AmbFrBottom, taCenter);
  Lbl(t, 0, 15, w, 11, QStringLiteral("Наименование учреждения"), 0, taCenter);
  LNumber = Heading(t, 0, 60, w, 18, QString());
  Lbl(t, 280, 92, 30, 15, QStringLiteral("на"), 0, taRightJustify);
  LDate = Lbl(t, 315, 92, 130, 15, QString(), AmbFrBottom, taCenter);
  LSkladCaption = Lbl(t, 0, 120, 60, 15, QStringLiteral("склад"));
  LSklad = Lbl(t, 60, 120, 660, 15, QString(), AmbFrBottom);
  LPerson = Lbl(t, 0, 140, w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 155, w, 11, QStringLiteral("Фамилия, имя, отчество материально-ответственного лица"), 0, taCenter);
  LAccountCaption = Lbl(t, 0, 175, 60, 15, QStringLiteral("Счет"));
  LAccount = Lbl(t, 60, 175, 200, 15, QString(), AmbFrBottom);
  LBudCaption = Lbl(t, 280, 175, 60, 15, QStringLiteral("Бюджет"));
  LBud = Lbl(t, 340, 175, 380, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 200, 150, 15, QStringLiteral("Комиссия в составе"));
  // The first line starts at 150, after its caption, and is 570 wide; the following ones use the
  // full 720. The four stand at 200, 218, 236 and 254, which leaves room for the grounds at 275.
  for (int i = 0; i < 4; ++i) LCommission << Lbl(t, i == 0 ? 150 : 0, 200 + i * 18, i == 0 ? w - 150 : w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 275, 150, 15, QStringLiteral("на основании"));
  for (int i = 0; i < 2; ++i) LOsn << Lbl(t, i == 0 ? 150 : 0, 275 + i * 18, i == 0 ? w - 150 : w, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 315, 200, 15, QStringLiteral("произвела проверку наличия"));
  LNalich = Lbl(t, 200, 315, w - 200, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 335, 150, 15, QStringLiteral("Место проверки"));
  LMesto = Lbl(t, 150, 335, w - 150, 15, QString(), AmbFrBottom);
  Heading(t, 0, 370, w, 18, QStringLiteral("Заключение руководителя учреждения"));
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
  t->BeforePrint = [this](TPrintPanel&) { TitleBeforePrint(); };
}

void TPrInventTitleForm::TitleBeforePrint() {
  const TInvenPrintValues& v = InvenPrintValues();
  LFirm->SetCaption(Text(TitleQR.get(), "Name"));
  LNumber->SetCaption(QStringLiteral("Инвентаризационная опись и сличительная ведомость  №") + QLatin1Char(' ') + v.Number);
  LDate->SetCaption(DateToStrDmy(v.Date) + QStringLiteral(" г."));
  // A caption is shown or hidden together with its field, so an absent warehouse leaves no lone
  // word on the page; account and budget follow the same pattern.
  for (TprLabel* l : {LSkladCaption, LSklad}) l->setVisible(!v.Warehouse.isEmpty());
  LSklad->SetCaption(v.Warehouse);
  LPerson->SetCaption(v.Person);
  for (TprLabel* l : {LAccountCaption, LAccount}) l->setVisible(!v.Account.isEmpty());
  LAccount->SetCaption(v.Account);
  // Budget code 0 means that none is selected.
  const bool budget = CurrentBudCode() != 0;
  for (TprLabel* l : {LBudCaption, LBud}) l->setVisible(budget);
  LBud->SetCaption(budget ? CurrentBudName() : QString());
  QString commission;
  // Chairman first, then the five members, joined into one text that is spread over the four
  // commission lines.
  for (int n = 0; n <= 5; ++n) AppendDelimited(commission, QStringLiteral(", "), Signatory(n));
  SplitTextToLabels(LCommission, commission);
  const TStorInvTitRepCfg* tit = StorInvTitRepCfg();
  SplitTextToLabels(LOsn, tit->Osn());
  LNalich->SetCaption(tit->Nalich());
  LMesto->SetCaption(tit->Mesto());
}

// ---- printing from the result window ----

void PrintInvenStatement(int Kind, bool WithTitle) {
  TRepCfg* cfg = RepCfgList().FindCfg(kInvenVedCfg);
  if (!cfg) return;
  // Settings need neither the commission dialog nor the printer, so they are dealt with before
  // both.
  if (Kind == 6) {
    cfg->Setup();
    return;
  }
  if (Kind != 1 && Kind != 2) return;
  {
    // Nothing is printed if the dialog is cancelled. The values are saved before the forms are
    // built because their bands read the signatories from the configuration while printing.
    TFormStorCfgInv params;
    if (!params.Run()) return;
    params.SaveToCfg(WithTitle);
  }
  // Title page and statement make one preview or one print job, in the mode the item asks for.
  TPrinterPreview* printer = PreviewPrinter();
  const bool preview = Kind == 2;
  // The printer object is shared, so its mode is put back on every way out, exceptions included.
  // The destructor runs when the function is left, after EndBatch, so the batch is closed while
  // the chosen mode is still set.
  struct TModeBack {
    TPrinterPreview* P;
    bool SavedMode;
    ~TModeBack() { P->PreviewMode = SavedMode; }
  } modeBack{printer, printer->PreviewMode};
  printer->PreviewMode = preview;
  printer->BeginBatch();
  try {
    // The title goes first in the batch so that it precedes the statement's pages.
    if (WithTitle) TPrForm::RunPrintMode([] { return std::make_unique<TPrInventTitleForm>(); }, preview);
    TPrForm::RunPrintMode([] { return std::make_unique<TPrInvenForm>(); }, preview);
  } catch (...) {
    // The batch is closed on failure too, or the shared printer would stay in it for the next job;
    // the exception then goes on to the caller.
    printer->EndBatch();
    throw;
  }
  printer->EndBatch();
}
