/*
 * Lays out the VAT invoice on a print panel and fills it from the title row of a data set. Each
 * Build function takes the Y to start at, creates its elements and returns the Y for what follows,
 * so the parts chain from top to bottom. The Fill functions write into the labels whose pointers
 * the struct keeps, so the parts they touch have to be built first; the DBText elements take their
 * text from the data source instead. Empty lines are closed by moving widgets, which is why a
 * complete fill starts by restoring the layout.
 */
#include "SFInvoiceBand.h"

#include "ActBand.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FramedLabel.h"
#include "PSFStdForm.h"

#include <QtCore/QDate>
#include <iterator>

namespace amb::setl::sf {

namespace {

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;
// The widths add up to 768, the same as kWidth; widening one column means narrowing another, or
// the table no longer matches the band.
constexpr int kCols[] = {180, 28, 46, 38, 52, 66, 44, 38, 60, 66, 34, 56, 60};
constexpr int kRow = 14;
constexpr int kCapW = 190;

// Qt reports a child as hidden until it is first shown. The attribute separates that state from a
// real hide(), so lines can also collapse on a band that has not been shown yet.
bool Shown(const QWidget* W) { return !(W->isHidden() && W->testAttribute(Qt::WA_WState_ExplicitShowHide)); }

QString Trimmed(TDataSet* T, const char* Field) { return amb::bill::act::Trimmed(T, Field); }

}  // namespace

// Sums the widths to the left: ColX(2) is 180 + 28 = 208. Index 13 is valid too and gives the
// right edge, 768, which the heading of the last column needs.
int ColX(int Index) {
  int x = 0;
  for (int i = 0; i < Index; ++i) x += kCols[i];
  return x;
}

int ColW(int Index) { return kCols[Index]; }

TprLabel* Label(QWidget* Band, const char* Name, int X, int Y, int W, int H, const QString& Text, int PixelSize, bool Bold,
                TAlignment Align, TAmbFrameTypes Frame) {
  // The flag is set for a box taller than two font sizes: 24 pixels at kPx8 get it (24 > 22), an
  // ordinary row of 14 does not.
  TprLabel* l = NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, H > PixelSize * 2, 1);
  SetLabelFont(l, QStringLiteral("Arial"), PixelSize, Bold);
  // Frames and fixed captions pass no name, so Child cannot look them up.
  if (Name) l->setObjectName(QString::fromLatin1(Name));
  return l;
}

TprDBText* DBText(QWidget* Band, TDataSource* Source, const char* Name, const char* Field, int X, int Y, int W, int H,
                  TAlignment Align, int PixelSize, bool Bold) {
  auto* t = new TprDBText(Band);
  // The text must not size itself: right and centre alignment count on the full width of the cell.
  t->SetAutoSize(false);
  t->setGeometry(X, Y, W, H);
  t->SetTransparent(true);
  t->SetAlignment(Align);
  t->SetHMargin(1);
  t->SetDataSource(Source);
  t->SetDataField(QString::fromLatin1(Field));
  // Without a Name the element is called after its field.
  t->setObjectName(QString::fromLatin1(Name ? Name : Field));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(PixelSize);
  font.setBold(Bold);
  t->setFont(font);
  return t;
}

TPrShape* Dash(QWidget* Band, const char* Name, int X, int Y, int W, int H) {
  auto* s = new TPrShape(Band);
  s->FrameType = AmbFrHorz;
  s->Brush = QBrush(Qt::NoBrush);
  // A short stroke in the middle of the cell.
  const int w = qMin(W, 12);
  // Centred by half the spare width: a cell at 374 that is 90 wide gets a 12 pixel stroke at 374 +
  // 39 = 413. A cell narrower than 12 is filled across.
  s->setGeometry(X + (W - w) / 2, Y, w, H);
  s->setObjectName(QString::fromLatin1(Name));
  return s;
}

QWidget* Child(QWidget* Band, const char* Name) {
  // Null when the band has no direct child of that name; deeper widgets are not searched.
  return Band->findChild<QWidget*>(QString::fromLatin1(Name), Qt::FindDirectChildrenOnly);
}

void CollapseLine(TPrintPanel* Band, TprLabel* Line, QWidget* Next) {
  // A line that is already hidden is passed over, so calling this again does not move the rest a
  // second time.
  if (!Shown(Line) || !Line->Caption().isEmpty()) return;
  const int top = Line->y();
  // Measured before the loop, because Next is itself one of the widgets that move.
  const int step = Next->y() - top;
  Line->setProperty("Collapsed", true);
  Line->hide();
  // Only widgets strictly below move, so whatever shares the row stays. With Line at 70 and Next
  // at 84, everything under 70 rises by 14, hidden widgets included, and the band gets 14 shorter.
  for (QWidget* w : Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != Line && w->y() > top) w->move(w->x(), w->y() - step);
  Band->resize(Band->width(), Band->height() - step);
}

void PlaceDecreeHeading(TPrintPanel* Band) {
  // Each call adds another 50, so this belongs once on a freshly laid out band. The decree lines
  // are recognised by "LExh" in the object name; another element with that text in its name would
  // stay behind.
  for (QWidget* w : Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->objectName().contains(QLatin1String("LExh"))) w->move(w->x(), w->y() + 50);
  const char* texts[] = {"Приложение N 1", "к постановлению Правительства", "Российской Федерации",
                         "от 26.12.2011 № 1137"};
  const int tops[] = {10, 22, 34, 46};
  for (int i = 0; i < 4; ++i) {
    const QByteArray name = "LExh" + QByteArray::number(i + 1);
    auto* l = dynamic_cast<TprLabel*>(Child(Band, name.constData()));
    // A missing line is created with an empty box, since position and size are set below for found
    // and new labels alike.
    if (!l) l = Label(Band, name.constData(), 0, 0, 0, 0, QString(), kPx6, false, taRightJustify);
    l->SetCaption(QString::fromUtf8(texts[i]));
    l->setGeometry(kWidth - 200, tops[i], 200, 12);
    l->show();
  }
}

void RemoveAttorneyLines(TPrintPanel* Band) {
  QWidget* d1 = Child(Band, "LDovPrikaz1");
  QWidget* d2 = Child(Band, "LDovPrikaz2");
  QWidget* ind = Child(Band, "LIndPrep");
  // All three elements are needed to measure the gap; a band without one of them is left as it is.
  if (!d1 || !d2 || !ind) return;
  d1->hide();
  d2->hide();
  // LDovPrikaz2 is designed 2 pixels lower than LDovPrikaz1, so the loop would take it for
  // something below and move it up. Level with the first line it stays in place.
  d2->move(d2->x(), d1->y());
  const int top = d1->y();
  // In the layout of BuildFooter this is 16. On a second call LIndPrep already stands at top, the
  // step is 0 and nothing moves.
  const int step = ind->y() - top;
  for (QWidget* w : Band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->y() > top) w->move(w->x(), w->y() - step);
  Band->resize(Band->width(), Band->height() - step);
}

// Returns Y + 274: 46 for the title and correction lines, 16 rows of 14 and a gap of 4. InnName
// and PayInnName become the object names of the two INN labels, while the pointers are kept in
// EInnRec and EInnPay in either case.
int TSFInvoiceBand::BuildHead(TPrintPanel* B, TDataSource* D, int Y, const char* InnName, const char* PayInnName) {
  int y = Y;
  LDocName = Label(B, "LDocName", 120, y, 250, 20, QStringLiteral("СЧЕТ-ФАКТУРА №"), kPx14, true, taRightJustify);
  auto* num = DBText(B, D, "numreg", "NumReg", 374, y + 2, 90, 18, taCenter, kPx12, true);
  QFont f = num->font();
  f.setUnderline(true);
  num->setFont(f);
  Label(B, nullptr, 466, y + 4, 20, 16, QStringLiteral("от"), kPx12);
  lDateReg = Label(B, "lDateReg", 488, y + 4, 150, 16, QString(), kPx12, true);
  LNoNDS = Label(B, "LNoNDS", 640, y + 4, 128, 16, QStringLiteral("(НДС не облагается)"), kPx8, true);
  LNoNDS->hide();
  y += 22;
  lReplaceTitle = Label(B, "lReplaceTitle", 120, y, 250, 20, QStringLiteral("ИСПРАВЛЕНИЕ №"), kPx14, false, taRightJustify);
  Dash(B, "Shape1", 374, y, 90, 20);
  Label(B, "lReplaceFrom", 466, y + 4, 20, 16, QStringLiteral("от"), kPx12);
  Dash(B, "Shape8", 488, y, 150, 20);
  y += 24;

  // A caption leaves y alone, whereas value draws on the same row and then steps down. So the
  // caption, and the dash where there is one, must come before the row's first value; the address
  // rows use DBText and step y themselves.
  auto caption = [&](const char* Name, const QString& Text) { return Label(B, Name, 0, y, kCapW, kRow, Text); };
  auto value = [&](const char* Name) {
    auto* l = Label(B, Name, kCapW, y, kWidth - kCapW, kRow, QString(), kPx8, true);
    y += kRow;
    return l;
  };
  caption(nullptr, QStringLiteral("Продавец"));
  lNameRec1 = value("lNameRec1");
  lNameRec2 = value("lNameRec2");
  lNameRec3 = value("lNameRec3");
  caption(nullptr, QStringLiteral("Адрес"));
  LAddressRec = DBText(B, D, "LAddressRec", "AddressRec", kCapW, y, kWidth - kCapW, kRow);
  y += kRow;
  prLabel6 = caption("prLabel6", QStringLiteral("ИНН/КПП продавца"));
  EInnRec = value(InnName);
  caption(nullptr, QStringLiteral("Грузоотправитель и его адрес"));
  sNameSrc = Dash(B, "sNameSrc", kCapW, y, 20, kRow);
  lNameSrc1 = value("lNameSrc1");
  lNameSrc2 = value("lNameSrc2");
  caption(nullptr, QStringLiteral("Грузополучатель и его адрес"));
  sNameDst = Dash(B, "sNameDst", kCapW, y, 20, kRow);
  LNameDst1 = value("LNameDst1");
  LNameDst2 = value("LNameDst2");
  LNameDst3 = value("LNameDst3");
  LPRD = caption("LPRD", QStringLiteral("К платежно-расчетному документу"));
  // The number-and-date variant of the line; setl prints the composed text only.
  Label(B, "lNumPay", kCapW, y, 20, kRow, QStringLiteral("№"))->hide();
  Label(B, "prNumPay", kCapW + 20, y, 100, kRow, QString(), kPx8, true)->hide();
  Label(B, "lbDatePay", kCapW + 120, y, 20, kRow, QStringLiteral("от"))->hide();
  Label(B, "lDatePay", kCapW + 140, y, 100, kRow, QString(), kPx8, true)->hide();
  lStrNumPay = value("lStrNumPay");
  caption(nullptr, QStringLiteral("Покупатель"));
  LNamePay1 = value("LNamePay1");
  LNamePay2 = value("LNamePay2");
  caption(nullptr, QStringLiteral("Адрес"));
  LAddressPay = DBText(B, D, "LAddressPay", "AddressPay", kCapW, y, kWidth - kCapW, kRow);
  y += kRow;
  caption(nullptr, QStringLiteral("ИНН/КПП покупателя"));
  EInnPay = value(PayInnName);
  caption(nullptr, QStringLiteral("Валюта: наименование, код"));
  value("LCurrency")->SetCaption(QStringLiteral("Российский рубль, 643"));
  return y + 4;
}

// Returns Y + 82: 70 for the headings and 12 for the row of column numbers.
int TSFInvoiceBand::BuildColumnHeads(TPrintPanel* B, int Y) {
  const int h = 70;
  const int top = 24;
  // From and To are column indexes, both included, and Dy is counted from Y. A group heading over
  // two columns takes the upper 24 pixels, and its two sub-headings take the remaining 46.
  auto head = [&](int From, int To, int Dy, int H, const char* Text) {
    const int w = ColX(To + 1) - ColX(From);
    Label(B, nullptr, ColX(From), Y + Dy, w, H, QString::fromUtf8(Text), kPx5, false, taCenter, kBox)->SetLayout(tlCenter);
  };
  head(0, 0, 0, h, "Наименование товара (описание выполненных работ, оказанных услуг), имущественного права");
  head(1, 2, 0, top, "Единица измерения");
  head(1, 1, top, h - top, "код");
  head(2, 2, top, h - top, "условное обозначение (национальное)");
  head(3, 3, 0, h, "Коли- чество (объем)");
  head(4, 4, 0, h, "Цена (тариф) за единицу измерения");
  head(5, 5, 0, h, "Стоимость товаров (работ, услуг), имущественных прав без налога - всего");
  head(6, 6, 0, h, "В том числе сумма акциза");
  head(7, 7, 0, h, "Нало- говая ставка");
  head(8, 8, 0, h, "Сумма налога, предьявляемая покупателю");
  head(9, 9, 0, h, "Стоимость товаров (работ, услуг), имущественных прав с налогом - всего");
  head(10, 11, 0, top, "Страна происхождения товара");
  head(10, 10, top, h - top, "цифровой код");
  head(11, 11, top, h - top, "краткое наименование");
  head(12, 12, 0, h, "Номер таможен- ной декларации");
  // One entry for each column of kCols. The index is not always the printed number: index 1 prints
  // as 2, index 2 as 2а and index 12 as 11.
  const char* numbers[] = {"1", "2", "2а", "3", "4", "5", "6", "7", "8", "9", "10", "10a", "11"};
  for (int i = 0; i < int(std::size(numbers)); ++i) head(i, i, h, 12, numbers[i]);
  return Y + h + 12;
}

int TSFInvoiceBand::BuildSingleLine(TPrintPanel* B, int Y) {
  const int line = 12;
  const int h = 5 * line;
  // The empty frames are created first so that the texts and dashes lie on top of them. Those have
  // no frame of their own, and one box of 60 pixels surrounds all five lines.
  for (int i = 0; i < 13; ++i) Label(B, nullptr, ColX(i), Y, ColW(i), h, QString(), kPx8, false, taLeftJustify, kBox);
  // Addresses of the struct's pointers, so that the loop both creates the labels and stores them
  // for the fills.
  QList<TprLabel**> names{&LNom, &LNom1, &LNom2, &LNom3, &LExtCode};
  const char* objectNames[] = {"LNom", "LNom1", "LNom2", "LNom3", "LExtCode"};
  for (int i = 0; i < 5; ++i) *names[i] = Label(B, objectNames[i], 0, Y + i * line, ColW(0), line, QString(), kPx8);
  auto dash = [&](const char* Name, int Col) { return Dash(B, Name, ColX(Col), Y, ColW(Col), line); };
  auto cell = [&](const char* Name, int Col, TAlignment Align) {
    return Label(B, Name, ColX(Col), Y, ColW(Col), line, QString(), kPx8, false, Align);
  };
  dash("ShEdizmCode", 1);
  dash("ShEdizmName", 2);
  dash("ShCnt", 3);
  dash("ShCost", 4);
  // From here to column 9 a label and a dash share the top of the cell, and FillSingleLine decides
  // which of them is seen. The dashes of columns 1 to 4 have no label and stay visible.
  lBaseSum = cell("lBaseSum", 5, taRightJustify);
  dash("ShBaseSum", 5);
  LExcise = cell("LExcise", 6, taCenter);
  // FillSingleLine borrows this smaller size for the rate and tax cells of an untaxed line.
  LExcise->setFont([&] {
    QFont f = LExcise->font();
    f.setPixelSize(kPx6);
    return f;
  }());
  dash("Shape6", 6);
  LTaxRate = cell("LTaxRate", 7, taCenter);
  dash("s3", 7);
  lTaxSum = cell("lTaxSum", 8, taRightJustify);
  dash("s4", 8);
  lAllSum = cell("lAllSum", 9, taRightJustify);
  dash("s5", 9);
  dash("s8", 10);
  dash("s6", 11);
  dash("s7", 12);
  return Y + h;
}

// Returns Y + 142. RemoveAttorneyLines relies on the distance from LDovPrikaz1 to LIndPrep, so a
// row inserted between them would be moved up over the lines above.
int TSFInvoiceBand::BuildFooter(TPrintPanel* B, TDataSource* D, int Y) {
  int y = Y;
  const int h = 16;
  Label(B, "LTotal", 0, y, ColX(1), h, QStringLiteral("Всего к оплате"), kPx8, true, taLeftJustify, kBox);
  // Spans columns 1 to 4, which is 344 - 180 = 164 pixels.
  LSumPropis = Label(B, "LSumPropis", ColX(1), y, ColX(5) - ColX(1), h, QString(), kPx8, false, taLeftJustify, kBox);
  DBText(B, D, "FBaseSum", "BaseSum", ColX(5), y, ColW(5), h, taRightJustify)->SetFrameType(kBox);
  Label(B, "LTotalX", ColX(6), y, ColW(6) + ColW(7), h, QStringLiteral("X"), kPx8, false, taCenter, kBox);
  DBText(B, D, "FTaxSum", "TaxSum", ColX(8), y, ColW(8), h, taRightJustify)->SetFrameType(kBox);
  DBText(B, D, "FAllSum", "AllSum", ColX(9), y, ColW(9), h, taRightJustify)->SetFrameType(kBox);
  y += h + 8;
  // Head and chief accountant side by side: captions, signature line, name over "(ф.и.о.)".
  Label(B, nullptr, 0, y, 150, 12, QStringLiteral("Руководитель организации"));
  Label(B, nullptr, 0, y + 12, 165, 12, QStringLiteral("или иное уполномоченное лицо"));
  Label(B, nullptr, 168, y + 12, 70, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  lBoss = Label(B, "lBoss", 242, y + 12, 140, 12, QString(), kPx8, false, taCenter, AmbFrBottom);
  Label(B, nullptr, 395, y, 120, 12, QStringLiteral("Гл. бухгалтер"));
  Label(B, nullptr, 395, y + 12, 120, 12, QStringLiteral("или иное"));
  Label(B, nullptr, 395, y + 24, 120, 12, QStringLiteral("уполномоченное лицо"));
  Label(B, nullptr, 520, y + 12, 80, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  lGlBuh = Label(B, "lGlBuh", 605, y + 12, 160, 12, QString(), kPx8, false, taCenter, AmbFrBottom);
  y += 24;
  Label(B, nullptr, 168, y, 70, 10, QStringLiteral("(подпись)"), kPx6, false, taCenter);
  Label(B, nullptr, 520, y, 80, 10, QStringLiteral("(подпись)"), kPx6, false, taCenter);
  Label(B, nullptr, 242, y, 140, 10, QStringLiteral("(ф.и.о.)"), kPx6, false, taCenter);
  Label(B, nullptr, 605, y, 160, 10, QStringLiteral("(ф.и.о.)"), kPx6, false, taCenter);
  y += 16;
  LDovPrikaz1 = Label(B, "LDovPrikaz1", 0, y, 380, 14, QString());
  LDovPrikaz2 = Label(B, "LDovPrikaz2", 395, y + 2, 370, 14, QString());
  y += 16;
  LIndPrep = Label(B, "LIndPrep", 0, y, 165, 24, QStringLiteral("Индивидуальный предприниматель"));
  Label(B, nullptr, 168, y + 12, 70, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  Label(B, nullptr, 242, y + 12, 140, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  Label(B, nullptr, 395, y + 12, 370, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  y += 24;
  Label(B, nullptr, 168, y, 70, 10, QStringLiteral("(подпись)"), kPx6, false, taCenter);
  Label(B, nullptr, 242, y, 140, 10, QStringLiteral("(ф.и.о.)"), kPx6, false, taCenter);
  Label(B, nullptr, 395, y, 370, 20,
        QStringLiteral("(реквизиты свидетельства о государственной регистрации индивидуального предпринимателя)"), kPx6,
        false, taCenter);
  y += 22;
  LNote = Label(B, "LNote", 0, y, kWidth, 14, QStringLiteral("Примечание. Первый экземпляр - покупателю, второй продавцу."));
  return y + 16;
}

void TSFInvoiceBand::FillSides(TPrintPanel* B, TDataSet* T, bool CollapseBuyer) {
  using amb::bill::act::Split;
  lStrNumPay->SetCaption(amb::bill::act::Text(T, "StrNumPay"));
  Split({lNameRec1, lNameRec2, lNameRec3}, Trimmed(T, "NameRec"));
  // The second and third lines close up when empty. The first is never collapsed, because its row
  // also carries the caption.
  CollapseLine(B, lNameRec2, lNameRec3);
  CollapseLine(B, lNameRec3, LAddressRec);
  Split({LNamePay1, LNamePay2}, Trimmed(T, "NamePay"));
  // With CollapseBuyer false an empty second buyer line keeps its row, and everything below stays
  // where it is.
  if (CollapseBuyer) CollapseLine(B, LNamePay2, LAddressPay);
  EInnRec->SetCaption(InnKppText(amb::bill::act::Text(T, "InnRec"), amb::bill::act::Text(T, "KPPRec")));
  EInnPay->SetCaption(InnKppText(amb::bill::act::Text(T, "InnPay"), amb::bill::act::Text(T, "KPPPay")));
}

// Needs the head as well as the footer: the date label comes from BuildHead, the other three from
// BuildFooter.
void TSFInvoiceBand::FillSigners(TDataSet* T) {
  lDateReg->SetCaption(InvoiceDateText(amb::bill::act::Date(T, "DateReg")));
  LSumPropis->SetCaption(QString());
  lBoss->SetCaption(SignerText(Trimmed(T, "Boss")));
  lGlBuh->SetCaption(SignerText(Trimmed(T, "GlBuh")));
}

void TSFInvoiceBand::FillInvoice(TPrintPanel* B, TDataSet* T) {
  // Has to come first: CollapseLine hides lines and moves the rest without undoing it, and a
  // second fill would otherwise start from the shifted positions of the previous one.
  amb::bill::act::RestoreLayout(B);
  FillSides(B, T);
  // Shipper and consignee print empty behind their dashes.
  for (TprLabel* l : {lNameSrc1, lNameSrc2, LNameDst1, LNameDst2, LNameDst3}) l->SetCaption(QString());
  // These three lines were just emptied, so from the designed layout the band always loses 3 * 14
  // = 42 pixels here. The first row of shipper and of consignee remains for its caption and dash.
  CollapseLine(B, lNameSrc2, LNameDst1);
  CollapseLine(B, LNameDst2, LNameDst3);
  CollapseLine(B, LNameDst3, LPRD);
  FillSingleLine(B, T);
  FillSigners(T);
}

// B must be the band on which BuildSingleLine ran, since the dashes are looked up there by name.
void TSFInvoiceBand::FillSingleLine(TPrintPanel* B, TDataSet* T) {
  using amb::bill::act::Money;
  const Currency base = Money(T, "BaseSum");
  const Currency tax = Money(T, "TaxSum");
  const Currency all = Money(T, "AllSum");
  // The third section, used for zero, is a single space; after trimming, a zero sum leaves an
  // empty caption.
  const QString money = QStringLiteral("###0.00;; ");
  // The dash appears exactly when its sum is zero, so it never prints across a figure.
  Child(B, "ShBaseSum")->setVisible(base == Currency());
  Child(B, "s5")->setVisible(all == Currency());
  for (const char* n : {"Shape6", "s3", "s4", "s8", "s6", "s7"}) Child(B, n)->hide();
  LExcise->SetCaption(QStringLiteral("без акциза"));
  lBaseSum->SetCaption(FormatCurr(money, base).trimmed());
  lAllSum->SetCaption(FormatCurr(money, all).trimmed());
  // The rate and tax cells go back to their designed size before a sheet decides otherwise.
  for (TprLabel* l : {LTaxRate, lTaxSum}) {
    // The font is remembered on the first fill only, before anything shrinks it. Without this, a
    // taxed row printed after an untaxed one would keep the small font.
    if (!l->property("DesignFont").isValid()) l->setProperty("DesignFont", l->font());
    l->setFont(l->property("DesignFont").value<QFont>());
  }
  // No data set, an inactive one, a missing field and a null value all count as a rate of 0.
  TField* rate = T && T->Active() ? T->FindField(QStringLiteral("TaxRate")) : nullptr;
  LTaxRate->SetCaption(SFRateText(rate && !rate->IsNull() ? rate->AsFloat() : 0.0, QStringLiteral("%"), tax, base));
  lTaxSum->SetCaption(FormatCurr(money, tax).trimmed());
  // Replaces the rate and tax captions set just above, whatever rate the row holds, and uses the 8
  // pixel font of the excise cell instead of 11.
  if (tax == Currency()) {
    QFont f = LTaxRate->font();
    f.setPixelSize(LExcise->font().pixelSize());
    for (TprLabel* l : {LTaxRate, lTaxSum}) {
      l->setFont(f);
      l->SetCaption(QStringLiteral("без НДС"));
    }
  }
  // The external code goes on from the first line the name left free.
  const QList<TprLabel*> lines{LNom, LNom1, LNom2, LNom3, LExtCode};
  // Old text must go first: the count below takes any non-empty line as used by the name, and
  // without a code LExtCode would keep the previous one.
  for (TprLabel* l : lines) l->SetCaption(QString());
  SplitTextToLabels({LNom, LNom1, LNom2, LNom3}, Trimmed(T, "NomName"));
  int used = 0;
  while (used < 4 && !lines[used]->Caption().isEmpty()) ++used;
  const QString ext = Trimmed(T, "ExtCode");
  // A name on two lines gives used = 2, so the code runs over LNom2, LNom3 and LExtCode. A name on
  // all four leaves only LExtCode, and an empty name lets the code start at LNom.
  if (!ext.isEmpty()) SplitTextToLabels(lines.mid(used), ext);
}

QString SignerText(const QString& Name) {
  const QString n = Name.trimmed();
  return n.isEmpty() ? QString() : QStringLiteral("/ ") + n + QStringLiteral(" /");
}

QString InnKppText(const QString& Inn, const QString& Kpp) {
  // Without a KPP the separator is dropped as well, so the INN stands alone.
  return Kpp.isEmpty() ? Inn : Inn + QStringLiteral(" / ") + Kpp;
}

QString InvoiceDateText(TDateTime Date) {
  return DateTextQuotedOrBlank(amb::bill::act::BlankYearText(), Date);
}

}  // namespace amb::setl::sf
