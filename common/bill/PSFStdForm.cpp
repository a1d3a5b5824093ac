/*
 * Lays out and fills the printed invoice, and registers its print configurations. The constructor
 * builds the bands once and binds the title band to MTitle, which holds one row of header data and
 * totals, and the detail band to MLines, which holds the table rows. Before a band prints, its
 * BeforePrint handler copies the current values into the labels. A caller empties the tables with
 * ClearTables, fills them, sets the form's options, then calls PrepareSFPrint and, if that returns
 * true, StartSFPrint. Labels are reused from row to row and print to print, so the fill methods
 * must also reset what an earlier pass changed.
 */
#include "PSFStdForm.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DateTexts.h"
#include "DataSetValues.h"
#include "DisplayFormats.h"
#include "FormLabel.h"
#include "FormRepCfgSF.h"
#include "PreviewForm.h"
#include "PrinterBackend.h"
#include "PrinterPreview.h"
#include "PrintPanel.h"
#include "SystemPrinter.h"

#include <QtCore/QDate>
#include <algorithm>
#include <cmath>

namespace {

const QString kSchFac = QStringLiteral("SchFac");
const QString kSFShort = QStringLiteral("SFShort");
const QString kAvSchFac = QStringLiteral("AvSchFac");
// The third section is a blank, so a zero amount prints as nothing; callers trim it and may then
// put a dash in its place.
const QString kMoney = QStringLiteral("###0.00;; ");
const QString kDash = QStringLiteral("--");

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

// Column widths of the table, screen pixels: 1, 2, 2а, 3 to 9, 10, 10а, 11.
constexpr int kCols[] = {230, 40, 70, 60, 80, 90, 60, 50, 80, 90, 45, 65, 85};
constexpr int kColCount = int(std::size(kCols));
// Left edge of a column, counted from 0: ColX(5) is 230 + 40 + 70 + 60 + 80 = 480. An Index of
// kColCount gives the full width, 1045.
int ColX(int Index) {
  int x = 0;
  for (int i = 0; i < Index; ++i) x += kCols[i];
  return x;
}
// Width of a run of columns, both ends included: ColW(1, 2) is 340 - 230 = 110.
int ColW(int From, int To) { return ColX(To + 1) - ColX(From); }
const int kWidth = ColX(kColCount);

using amb::bill::FormLabel;

// A missing field and a null one both read as empty text.
QString Trimmed(TDataSet* D, const char* Field) {
  TField* f = D->FindField(QString::fromLatin1(Field));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

using amb::bill::values::Money;
using amb::bill::values::Num;

QString MoneyText(Currency Value) { return FormatCurr(kMoney, Value); }

// Hides the empty removable rows of a band and moves what lies below each of them up by its
// height; the band shrinks as much. Positions are kept from the layout, so every print starts
// from the whole band.
void CloseUp(TPrintPanel* Band, const QList<QWidget*>& Removable) {
  // Only direct children are taken, because their positions are relative to the band itself.
  const auto children = Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : children) {
    // The first call records the laid-out position; later calls go back to it, so shifts do not
    // add up from print to print.
    if (!w->property("LayoutY").isValid()) w->setProperty("LayoutY", w->y());
    w->move(w->x(), w->property("LayoutY").toInt());
    // Only rows that an earlier call hid are shown again. A label hidden for another reason, such
    // as the VAT note, stays hidden.
    if (!w->property("Removed").toBool()) continue;
    w->setProperty("Removed", false);
    w->show();
  }
  if (!Band->property("LayoutH").isValid()) Band->setProperty("LayoutH", Band->height());
  int height = Band->property("LayoutH").toInt();
  QList<QWidget*> gone;
  for (QWidget* w : Removable) {
    auto* l = dynamic_cast<TprLabel*>(w);
    // A removable widget that is not a label counts as empty. The test is isHidden because
    // isVisible would also be false while the band's window is not on screen.
    if (w->isHidden() || (l && !l->Caption().trimmed().isEmpty())) continue;
    gone << w;
  }
  // The lowest row goes first, so positions above it still match the layout. With rows at 0, 15,
  // 30 and 45 and the middle two empty, the last moves to 30 and then to 15; from the top down it
  // would stop at 30.
  std::sort(gone.begin(), gone.end(), [](QWidget* A, QWidget* B) { return A->y() > B->y(); });
  for (QWidget* w : gone) {
    const int top = w->property("LayoutY").toInt();
    const int h = w->height();
    w->setProperty("Removed", true);
    w->hide();
    for (QWidget* c : children)
      if (c != w && c->y() >= top + h) c->move(c->x(), c->y() - h);
    height -= h;
  }
  Band->resize(Band->width(), height);
}

void SetCaptions(const QList<TprLabel*>& Labels, const QString& Text) {
  // Cleared first, so that no line keeps text of the previous row or print if the new text is
  // shorter.
  for (TprLabel* l : Labels) l->SetCaption(QString());
  SplitTextToLabels(Labels, Text);
}

// The slash appears only between two present parts; a single one stands alone, and none gives
// empty text.
QString InnKpp(const QString& Inn, const QString& Kpp) {
  QStringList parts;
  if (!Inn.isEmpty()) parts << Inn;
  if (!Kpp.isEmpty()) parts << Kpp;
  return parts.join(QStringLiteral(" / "));
}

QString Signature(const QString& Name) { return Name.isEmpty() ? QString() : QStringLiteral("/ ") + Name + QStringLiteral(" /"); }

}  // namespace

// ---- settings ----

TRepCfgSF::TRepCfgSF() { PrinterEnabled = true; }

bool TRepCfgSF::Load() {
  TRepCfg::Load();
  TAmbSqlIniFile* ini = SettingsStore();
  // Without a settings store the fields keep the values they had, and loading still counts as
  // done.
  if (!ini) return true;
  AskShortPrintNom = ini->ReadBool(Name(), QStringLiteral("AskShortPrintNom"), true);
  ShortPrintNom = ini->ReadString(Name(), QStringLiteral("ShortPrintNom"), QString());
  PrintPril = ini->ReadBool(Name(), QStringLiteral("PrintPril"), false);
  PrintSrcUsl = ini->ReadBool(Name(), QStringLiteral("PrintSrcUsl"), false);
  return true;
}

void TRepCfgSF::Save() {
  TRepCfg::Save();
  // The last argument repeats the default that Load reads with, so the two have to be changed
  // together.
  WriteSettingBool(Name(), QStringLiteral("AskShortPrintNom"), AskShortPrintNom, true);
  WriteSettingString(Name(), QStringLiteral("ShortPrintNom"), ShortPrintNom, QString());
  WriteSettingBool(Name(), QStringLiteral("PrintPril"), PrintPril, false);
  WriteSettingBool(Name(), QStringLiteral("PrintSrcUsl"), PrintSrcUsl, false);
}

namespace {

// Short picks the edit form of the short print; the print form is the same for both kinds.
// SFConfig and SFShortConfig come through here too, to get at their configuration.
TRepCfgSF* Register(const QString& Name, const QString& Caption, bool Short) {
  TFormRepCfgClass edit;
  if (Short)
    edit = [] { return std::make_unique<TFormRepCfgShortSF>(); };
  else
    edit = [] { return std::make_unique<TFormRepCfgSF>(); };
  return RegisterRepCfg<TRepCfgSF>(Name, {.Caption = Caption,
                                          .FormClass = [] { return std::make_unique<TPSFStdForm>(); },
                                          .EditFormClass = edit,
                                          .Setup = [](TRepCfg& Cfg) {
                                            Cfg.OrientationEnabled = false;
                                            // 0 is neither of the values PrepareSFPrint accepts,
                                            // so the form keeps its own orientation.
                                            Cfg.Orientation = 0;
                                          }});
}

// The configurations are there as soon as the library is.
const bool kRegistered = [] {
  // Globals of one source file are initialised from top to bottom, so the configuration names
  // above are ready by now.
  RegisterSFPrintConfigs();
  return true;
}();

}  // namespace

void RegisterSFPrintConfigs() {
  Register(kSchFac, QStringLiteral("Счет-Фактура"), false);
  Register(kSFShort, QStringLiteral("Сокращенная печать СФ"), true);
  Register(kAvSchFac, QStringLiteral("Авансовый счет-фактура"), false);
}

TRepCfgSF* SFConfig() { return Register(kSchFac, QStringLiteral("Счет-Фактура"), false); }
TRepCfgSF* SFShortConfig() { return Register(kSFShort, QStringLiteral("Сокращенная печать СФ"), true); }

// ---- the form ----

TPSFStdForm::TPSFStdForm()
    : MTitle(std::make_unique<TMTable>()),
      MLines(std::make_unique<TMTable>()),
      QrBil(std::make_unique<TAmbQuery>()),
      QrData(std::make_unique<TAmbQuery>()) {
  // 1 is landscape, as PrepareSFPrint reads it.
  Orientation = 1;
  QrBil->SetDatabaseName(CurrentDatabaseName());
  QrData->SetDatabaseName(CurrentDatabaseName());
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(kWidth, band->height());
  }

  // The title's texts, one field each; the fill methods look fields up by these names, and a
  // misspelt name would simply print as blank where Trimmed reads it.
  for (const char* f : {"NumReg", "NameRec", "AddressRec", "PhoneRec", "InnRec", "InnPay", "KPPRec", "AccountRec",
                        "BankRec", "NamePay", "AddressPay", "PhonePay", "KPPPay", "AccountPay", "BankPay", "MfoPay",
                        "NameSrc", "NameDst", "Comm", "Fix", "Answer", "NumPay", "StrNumPay", "Boss", "GlBuh"})
    MTitle->CreateField(QString::fromLatin1(f), ftString, 255);
  MTitle->CreateField(QStringLiteral("DateReg"), ftDateTime);
  MTitle->CreateField(QStringLiteral("DatePay"), ftDateTime);
  MTitle->CreateField(QStringLiteral("TaxRate"), ftFloat);
  for (const char* f : {"BaseSum", "TaxSum", "AllSum", "TaxPaySum"}) MTitle->CreateField(QString::fromLatin1(f), ftCurrency);
  MTitle->Open();

  for (const char* f : {"Name", "ExtCode", "EdIzm", "EdIzmShifr", "Country", "NumTam", "Operation"})
    MLines->CreateField(QString::fromLatin1(f), ftString, 1024);
  MLines->CreateField(QStringLiteral("quantity"), ftFloat);
  MLines->CreateField(QStringLiteral("TaxRate"), ftFloat);
  for (const char* f : {"Cost", "Excise", "TaxSum", "AllSum", "TaxPaySum", "BaseSum"})
    MLines->CreateField(QString::fromLatin1(f), ftCurrency);
  MLines->Open();
  // The bands only borrow the tables. The form owns them and takes them back in the destructor.
  TitlePP->SetQuery(MTitle.get());
  DetailPP->SetQuery(MLines.get());

  // ---- title ----
  TPrintPanel* t = TitlePP;
  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(13);
  LAppendix = FormLabel(t, kWidth - 260, 0, 260, 56, QString());
  LAppendix->SetAlignment(taRightJustify);
  QFont small = font;
  small.setPixelSize(9);
  LAppendix->setFont(small);
  int y = 60;
  LTitle = FormLabel(t, 0, y, 700, 18, QString());
  LTitle->setFont(bold);
  LVatExempt = FormLabel(t, 700, y, 250, 18, QStringLiteral("(НДС не облагается)"));
  FormLabel(t, kWidth - 40, y, 40, 18, QStringLiteral("(1)"));
  y += 18;
  auto* fix = FormLabel(t, 0, y, 700, 18, QStringLiteral("ИСПРАВЛЕНИЕ № -- от --"));
  fix->setFont(bold);
  FormLabel(t, kWidth - 40, y, 40, 18, QStringLiteral("(1а)"));
  y += 24;
  const int capW = 230;
  // Adds one numbered entry of the heading at the current y: caption and mark once, then the given
  // number of underlined value lines, each of which moves y down. It returns the first value line;
  // Values, if given, receives them all. Lines must be at least 1.
  auto row = [&](const QString& Caption, const QString& Mark, int Lines, QList<TprLabel*>* Values) {
    FormLabel(t, 0, y, capW, FLineHeight, Caption);
    FormLabel(t, kWidth - 40, y, 40, FLineHeight, Mark);
    QList<TprLabel*> values;
    for (int i = 0; i < Lines; ++i) {
      values << FormLabel(t, capW, y, kWidth - capW - 45, FLineHeight, QString(), AmbFrBottom);
      y += FLineHeight;
    }
    if (Values) *Values = values;
    return values.first();
  };
  // Entries of several lines are sized for long names; FillTitle closes up the lines that stay
  // empty.
  row(QStringLiteral("Продавец:"), QStringLiteral("(2)"), 3, &LSeller);
  LSellerAddress = row(QStringLiteral("Адрес:"), QStringLiteral("(2а)"), 1, nullptr);
  LSellerInn = row(QStringLiteral("ИНН/КПП продавца:"), QStringLiteral("(2б)"), 1, nullptr);
  row(QStringLiteral("Грузоотправитель и его адрес:"), QStringLiteral("(3)"), 2, &LSrc);
  row(QStringLiteral("Грузополучатель и его адрес:"), QStringLiteral("(4)"), 2, &LDst);
  LStrNumPay = row(QStringLiteral("К платежно-расчетному документу"), QStringLiteral("(5)"), 1, nullptr);
  row(QStringLiteral("Покупатель:"), QStringLiteral("(6)"), 2, &LBuyer);
  LBuyerAddress = row(QStringLiteral("Адрес:"), QStringLiteral("(6а)"), 1, nullptr);
  LBuyerInn = row(QStringLiteral("ИНН/КПП покупателя:"), QStringLiteral("(6б)"), 1, nullptr);
  row(QStringLiteral("Валюта: наименование, код"), QStringLiteral("(7)"), 1, nullptr)
      ->SetCaption(QStringLiteral("Российский рубль, 643"));
  t->resize(kWidth, y + 6);
  t->BeforePrint = [this](TPrintPanel&) { FillTitle(); };

  // ---- page header: the column heads and their numbers ----
  TPrintPanel* h = PageHeaderPP;
  const int headH = 96;
  // Draws a framed head over the columns From to To, so one call can span a group: columns 1 to 2
  // share a top cell 38 high, and each has its own cell of 96 - 38 = 58 below it.
  auto head = [&](int From, int To, int Y, int H, const QString& Text) {
    FormLabel(h, ColX(From), Y, ColW(From, To), H, Text, kBox, taCenter)->SetLayout(tlCenter);
  };
  head(0, 0, 0, headH,
       QStringLiteral("Наименование товара (описание выполненных работ, оказанных услуг), имущественного права"));
  const int topH = 38;
  head(1, 2, 0, topH, QStringLiteral("Единица измерения"));
  head(1, 1, topH, headH - topH, QStringLiteral("код"));
  head(2, 2, topH, headH - topH, QStringLiteral("условное обозначение (национальное)"));
  head(3, 3, 0, headH, QStringLiteral("Коли- чество (объем)"));
  head(4, 4, 0, headH, QStringLiteral("Цена (тариф) за единицу измерения"));
  head(5, 5, 0, headH, QStringLiteral("Стоимость товаров (работ, услуг), имущественных прав без налога - всего"));
  head(6, 6, 0, headH, QStringLiteral("В том числе сумма акциза"));
  head(7, 7, 0, headH, QStringLiteral("Нало- говая ставка"));
  head(8, 8, 0, headH, QStringLiteral("Сумма налога, предьяв- ляемая покупателю"));
  head(9, 9, 0, headH, QStringLiteral("Стоимость товаров (работ, услуг), имущественных прав с налогом - всего"));
  head(10, 11, 0, topH, QStringLiteral("Страна происхождения товара"));
  head(10, 10, topH, headH - topH, QStringLiteral("Ци- фровой код"));
  head(11, 11, topH, headH - topH, QStringLiteral("краткое наиме- нование"));
  head(12, 12, 0, headH, QStringLiteral("Номер таможенной декларации"));
  const char* numbers[] = {"1", "2", "2а", "3", "4", "5", "6", "7", "8", "9", "10", "10а", "11"};
  // The row of column numbers sits right under the heads, which makes the band 96 + 14 = 110 high.
  for (int i = 0; i < kColCount; ++i) head(i, i, headH, 14, QString::fromUtf8(numbers[i]));
  h->resize(kWidth, headH + 14);

  // ---- detail: three-line rows ----
  TPrintPanel* d = DetailPP;
  const int rowH = 3 * FLineHeight;
  // The frames are labels of their own, made first so that they lie beneath the texts. A cell of
  // several text lines thus has one border, and SetThreeLineRows can resize it apart from the
  // text.
  for (int i = 0; i < kColCount; ++i) CFrames << FormLabel(d, ColX(i), 0, kCols[i], rowH, QString(), kBox);
  for (int i = 0; i < 3; ++i) CName << FormLabel(d, 0, i * FLineHeight, kCols[0], FLineHeight, QString());
  // One text line at the top of the column, without a border of its own.
  auto cell = [&](int Col, TAlignment Align) { return FormLabel(d, ColX(Col), 0, kCols[Col], FLineHeight, QString(), 0, Align); };
  CUnitCode = cell(1, taCenter);
  CUnitName = cell(2, taCenter);
  CQuantity = cell(3, taRightJustify);
  CCost = cell(4, taRightJustify);
  CBase = cell(5, taRightJustify);
  CExcise = cell(6, taCenter);
  CRate = cell(7, taCenter);
  CTax = cell(8, taRightJustify);
  CAll = cell(9, taRightJustify);
  CCountryCode = cell(10, taCenter);
  for (int i = 0; i < 3; ++i) {
    CCountry << FormLabel(d, ColX(11), i * FLineHeight, kCols[11], FLineHeight, QString());
    CNumTam << FormLabel(d, ColX(12), i * FLineHeight, kCols[12], FLineHeight, QString());
  }
  d->resize(kWidth, rowH);
  d->BeforePrint = [this](TPrintPanel&) { FillLine(); };

  // ---- footer: totals and signatures ----
  TPrintPanel* f = FooterPP;
  // The total's caption spans columns 0 to 4, so the three sums stand exactly under their columns
  // 5, 8 and 9; the rate and excise columns share one crossed cell.
  FormLabel(f, 0, 0, ColW(0, 4), 18, QStringLiteral("Всего к оплате"), kBox)->setFont(bold);
  FBase = FormLabel(f, ColX(5), 0, kCols[5], 18, QString(), kBox, taRightJustify);
  FormLabel(f, ColX(6), 0, ColW(6, 7), 18, QStringLiteral("X"), kBox, taCenter);
  FTax = FormLabel(f, ColX(8), 0, kCols[8], 18, QString(), kBox, taRightJustify);
  FAll = FormLabel(f, ColX(9), 0, kCols[9], 18, QString(), kBox, taRightJustify);
  // From here fy is the running height of the signature block; the blank underlined labels are
  // places to sign by hand.
  int fy = 30;
  FormLabel(f, 0, fy, 180, 28, QStringLiteral("Руководитель организации\nили иное уполномоченное лицо"));
  FormLabel(f, 185, fy + 13, 110, 15, QString(), AmbFrBottom);
  LBoss = FormLabel(f, 300, fy + 13, 190, 15, QString(), AmbFrBottom);
  FormLabel(f, 520, fy, 180, 28, QStringLiteral("Главный бухгалтер\nили иное уполномоченное лицо"));
  FormLabel(f, 705, fy + 13, 110, 15, QString(), AmbFrBottom);
  LGlBuh = FormLabel(f, 820, fy + 13, 190, 15, QString(), AmbFrBottom);
  fy += 28;
  for (int x : {185, 705}) FormLabel(f, x, fy, 110, 13, QStringLiteral("(подпись)"), 0, taCenter)->setFont(small);
  for (int x : {300, 820}) FormLabel(f, x, fy, 190, 13, QStringLiteral("(ф.и.о.)"), 0, taCenter)->setFont(small);
  fy += 22;
  FormLabel(f, 0, fy, 180, 15, QStringLiteral("Индивидуальный предприниматель"));
  FormLabel(f, 185, fy, 110, 15, QString(), AmbFrBottom);
  FormLabel(f, 300, fy, 190, 15, QString(), AmbFrBottom);
  FormLabel(f, 520, fy, 490, 15, QString(), AmbFrBottom);
  fy += 15;
  FormLabel(f, 185, fy, 110, 13, QStringLiteral("(подпись)"), 0, taCenter)->setFont(small);
  FormLabel(f, 300, fy, 190, 13, QStringLiteral("(ф.и.о.)"), 0, taCenter)->setFont(small);
  FormLabel(f, 520, fy, 490, 26,
      QStringLiteral("(реквизиты свидетельства о государственной регистрации индивидуального предпринимателя)"), 0, taCenter)
      ->setFont(small);
  fy += 32;
  FormLabel(f, 0, fy, 600, 15, QStringLiteral("Примечание. Первый экземпляр - покупателю, второй продавцу."));
  f->resize(kWidth, fy + 18);
  f->BeforePrint = [this](TPrintPanel&) { FillFooter(); };
  // This form has no page footer, so the band takes up no height.
  PageFooterPP->resize(kWidth, 0);
  PageFooterPP->hide();
}

TPSFStdForm::~TPSFStdForm() {
  // The tables belong to the form's own pointers and go with it, so the bands let go of them
  // first.
  TitlePP->SetQuery(nullptr);
  DetailPP->SetQuery(nullptr);
}

void TPSFStdForm::ClearTables() {
  MTitle->DeleteAllRecords();
  MLines->DeleteAllRecords();
  // The title table is left with one blank row for the caller to fill; FillTitle and FillFooter
  // read that row. The line table stays empty.
  MTitle->Append();
}

void TPSFStdForm::FillTitle() {
  TDataSet* q = MTitle.get();
  q->First();
  // Without the appendix caption its place is closed up like an empty line.
  LAppendix->SetCaption(PrintPril ? QStringLiteral("Приложение № 1\r\nк постановлению Правительства\r\n"
                                                   "Российской Федерации\r\nот 26.12.2011 № 1137")
                                  : QString());
  // Set anew from the flag at each print, which is why SetVatExemptNote stores the flag as well.
  LVatExempt->setVisible(!WithVat);
  const TDateTime date = q->FieldByName(QStringLiteral("DateReg"))->AsDateTime();
  // Without a date a blank to fill in by hand is printed, with the century given: in 2024, 2024 /
  // 100 gives 20, followed by spaces for the rest of the year.
  const QString dateText = date.IsZero() ? DateTextQuotedOrBlank(QString::number(QDate::currentDate().year() / 100) +
                                                                     QStringLiteral("    "),
                                                                 date)
                                         : DateTextQuoted(date);
  LTitle->SetCaption(QStringLiteral("СЧЕТ-ФАКТУРА № ") + Trimmed(q, "NumReg") + QStringLiteral(" от ") + dateText);
  LBoss->SetCaption(Signature(Trimmed(q, "Boss")));
  LGlBuh->SetCaption(Signature(Trimmed(q, "GlBuh")));
  SetCaptions(LSeller, Trimmed(q, "NameRec"));
  LSellerAddress->SetCaption(Trimmed(q, "AddressRec"));
  LSellerInn->SetCaption(InnKpp(Trimmed(q, "InnRec"), Trimmed(q, "KPPRec")));
  // Goods carry a unit; an invoice of services only names no consignor unless asked to.
  bool goods = PrintSrcUsl || MLines->RecordCount() == 0;
  // The search stops at the first line that has a unit. An invoice without lines counts as goods
  // too, so its consignor and consignee are printed.
  for (int row = 0; !goods && row < MLines->RowCount(); ++row) {
    // The row is made the active one so that Trimmed reads its fields.
    TActiveRowScope scope(*MLines, row);
    goods = !Trimmed(MLines.get(), "EdIzm").isEmpty();
  }
  if (goods) {
    SetCaptions(LSrc, Trimmed(q, "NameSrc"));
    SetCaptions(LDst, Trimmed(q, "NameDst"));
  } else {
    // The dash fills the first line only; the second stays empty and is closed up.
    SetCaptions(LSrc, kDash);
    SetCaptions(LDst, kDash);
  }
  LStrNumPay->SetCaption(Trimmed(q, "StrNumPay"));
  SetCaptions(LBuyer, Trimmed(q, "NamePay"));
  LBuyerAddress->SetCaption(Trimmed(q, "AddressPay"));
  LBuyerInn->SetCaption(InnKpp(Trimmed(q, "InnPay"), Trimmed(q, "KPPPay")));
  // The lists start at their second line, because the first shares its height with the caption and
  // must stay even when empty.
  QList<QWidget*> removable{LAppendix};
  for (const auto* list : {&LSeller, &LSrc, &LDst, &LBuyer})
    for (int i = 1; i < list->size(); ++i) removable << list->at(i);
  // Comes last, since it judges each line by the caption it has now.
  CloseUp(TitlePP, removable);
}

QString SFRateText(double TaxRate, const QString& Operation, Currency TaxSum, Currency BaseSum) {
  // With no rate given, the rate is worked out from the sums, and only one near 18 % is named: tax
  // 18.00 on 100.00 gives 0.18 and so "18%", while 20.00 on 100.00 gives empty text. The band from
  // 0.175 to 0.185 allows for rounded sums; a zero base returns before the division.
  if (std::fabs(TaxRate) < 1e-10) {
    if (TaxSum == Currency() || BaseSum == Currency()) return QString();
    const double rate = TaxSum.ToDouble() / BaseSum.ToDouble();
    return rate >= 0.175 && rate <= 0.185 ? QStringLiteral("18%") : QString();
  }
  // The rate shows at most two decimals and Operation is put straight after it: 18 with "%"
  // becomes "18%".
  return FormatFloat(QStringLiteral("###0.##;; "), TaxRate).trimmed() + Operation.trimmed();
}

void TPSFStdForm::FillLine() {
  TDataSet* q = MLines.get();
  const bool full = !ShortPrint;
  const QString name = Trimmed(q, "Name");
  const QString ext = ExtCodeColumn ? Trimmed(q, "ExtCode") : QString();
  // The name gets two lines at most, because the third is meant for the code.
  SetCaptions({CName[0], CName[1]}, name);
  CName[2]->SetCaption(QString());
  // A name that fits on one line leaves two lines for the code; otherwise the code has the last
  // line alone.
  if (CName[1]->Caption().isEmpty())
    SetCaptions({CName[1], CName[2]}, ext);
  else
    CName[2]->SetCaption(ext);
  const QString country = Trimmed(q, "Country");
  const QString numTam = Trimmed(q, "NumTam");
  if (ThreeLineRows) {
    SetCaptions(CCountry, country);
    SetCaptions(CNumTam, numTam);
  } else {
    // In rows of two lines the third label is hidden, so the text is split over the first two and
    // the third is emptied.
    SetCaptions({CCountry[0], CCountry[1]}, country);
    SetCaptions({CNumTam[0], CNumTam[1]}, numTam);
    CCountry[2]->SetCaption(QString());
    CNumTam[2]->SetCaption(QString());
  }
  CCountryCode->SetCaption(QString());
  // In the full print an empty cell gets a dash; in the short print it stays blank. A quantity of
  // 0 is formatted as a blank, trimmed to nothing and so becomes "--" in the full print.
  auto dashed = [full](const QString& Text) { return full && Text.trimmed().isEmpty() ? kDash : Text; };
  CUnitCode->SetCaption(dashed(Trimmed(q, "EdIzmShifr")));
  CUnitName->SetCaption(dashed(Trimmed(q, "EdIzm")));
  CQuantity->SetCaption(dashed(FormatFloat(QStringLiteral("###0.###;; "), Num(q, "quantity")).trimmed()));
  CCost->SetCaption(dashed(MoneyText(Money(q, "Cost")).trimmed()));
  const Currency base = Money(q, "BaseSum");
  const Currency tax = Money(q, "TaxSum");
  CBase->SetCaption(dashed(MoneyText(base).trimmed()));
  CAll->SetCaption(dashed(MoneyText(Money(q, "AllSum")).trimmed()));
  const Currency excise = Money(q, "Excise");
  CExcise->SetCaption(excise == Currency() ? QStringLiteral("без акциза") : MoneyText(excise).trimmed());
  // Zero tax is put into words in both cells, but only in the full print; the short one leaves the
  // tax blank and the rate to SFRateText.
  if (full && tax == Currency()) {
    CRate->SetCaption(QStringLiteral("без НДС"));
    CTax->SetCaption(QStringLiteral("без НДС"));
    CRate->setFont(CExcise->font());
    CTax->setFont(CExcise->font());
  } else {
    CRate->SetCaption(SFRateText(Num(q, "TaxRate"), Trimmed(q, "Operation"), tax, base));
    CTax->SetCaption(MoneyText(tax).trimmed());
    // The same labels serve each row, so the font set for an untaxed row has to be undone here.
    CRate->setFont(CAll->font());
    CTax->setFont(CRate->font());
  }
}

void TPSFStdForm::FillFooter() {
  TDataSet* q = MTitle.get();
  q->First();
  // The totals come from the title row and are not added up from the lines, so the caller has to
  // store sums that agree with them.
  FBase->SetCaption(MoneyText(Money(q, "BaseSum")).trimmed());
  FTax->SetCaption(MoneyText(Money(q, "TaxSum")).trimmed());
  FAll->SetCaption(MoneyText(Money(q, "AllSum")).trimmed());
}

// ---- the operations of the caller ----

void SetVatExemptNote(TPSFStdForm* Form, bool WithVat) {
  Form->WithVat = WithVat;
  // Also applied at once, so the form is right before the next FillTitle.
  Form->LVatExempt->setVisible(!WithVat);
}

void SetThreeLineRows(TPSFStdForm* Form, bool Value) {
  Form->ThreeLineRows = Value;
  const int line = 15;
  for (const auto* list : {&Form->CName, &Form->CCountry, &Form->CNumTam}) {
    list->at(2)->setVisible(Value);
    // With the third line hidden, the second becomes the last one and carries the bottom border.
    list->at(1)->SetFrameType(Value ? TAmbFrameTypes(0) : TAmbFrameTypes(AmbFrBottom));
  }
  // 45 or 30 pixels. The frames and the band get the same height, so that consecutive rows join
  // without a gap or an overlap.
  const int height = (Value ? 3 : 2) * line;
  for (TprLabel* frame : Form->CFrames) frame->resize(frame->width(), height);
  Form->DetailPP->resize(Form->DetailPP->width(), height);
}

bool PrepareSFPrint(TPSFStdForm* Form, bool AskCount) {
  TRepCfg* cfg = RepCfgList().CfgByName(Form->CfgName);
  // A reference into the configuration: the number settled here stays there, and a later call with
  // AskCount false uses it again. The short print keeps a count of its own.
  int& count = Form->ShortPrint ? cfg->CurrentBlankCount : cfg->CurrentDocCount;
  if (AskCount) count = Form->ShortPrint ? cfg->BlankCount : cfg->DocCount;
  if (count < 1) count = 1;
  int copies = count;
  // The question is put if the configuration wants it, and for the short print in any case.
  // Cancelling returns false, and the caller must not go on to StartSFPrint.
  if (AskCount && (cfg->CountFromUser || Form->ShortPrint) && !AskCopyCount(cfg->Caption, copies)) return false;
  count = std::max(1, copies);
  Form->CopyCount = count;
  TSystemPrinter& system = SystemPrinter();
  // Output to a PDF file needs no printer, so an unusable one matters only when no file name is
  // set.
  if (!system.IsUsable() && PreviewPrinter()->PdfFileName.isEmpty())
    throw EAmbError(QStringLiteral("Принтер занят"));
  // The configuration counts from 1 and the form from 0: 1 becomes 0, portrait, and 2 becomes 1,
  // landscape. Any other value leaves the form's orientation alone.
  if (Form->OrientationFromCfg && (cfg->Orientation == 1 || cfg->Orientation == 2))
    Form->Orientation = quint8(cfg->Orientation - 1);
  PreviewPrinter()->SetOrientation(Form->Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  return true;
}

void StartSFPrint(TPSFStdForm* Form) {
  TRepCfg* cfg = RepCfgList().CfgByName(Form->CfgName);
  // Numbering starts afresh for each document. These values have to be in place before
  // PrintDocument, which is therefore called last; the copy count and orientation come from
  // PrepareSFPrint.
  Form->PageNumberBase = 0;
  Form->LMargin = cfg->LMargin;
  Form->TMargin = cfg->TMargin;
  Form->Title = cfg->Caption;
  Form->RepCfgName = cfg->Name();
  Form->PrintDocument();
}
