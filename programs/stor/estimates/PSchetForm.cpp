/*
 * Builds the bill form in code and fills its labels at print time. The constructor creates two
 * memory tables, lays out labels on the title, page header, detail and footer bands, and attaches
 * the handlers that run before a band prints. Those handlers copy the current title or detail row
 * into the labels, and the footer reads its totals from the title row. Two layout changes, the
 * landscape widening and the removal of the gross column, are made at most once, each behind its
 * own flag. The widening has to come first, because the removal works out its coordinates from the
 * widening flag.
 */
#include "PSchetForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BillPrint.h"
#include "CustomArm.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FramedLabel.h"
#include "MTable.h"
#include "PrSchetForm.h"
#include "PrintPanel.h"
#include "StrUtils.h"

namespace {

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;
constexpr int kLine = 15;
constexpr int kWiden = TprSchetForm::LandscapeWiden;
enum { kMove = TprSchetForm::MarkMove, kStretch = TprSchetForm::MarkStretch };
// Columns: code, name, unit, quantity, gross weight, price, sum.
enum { cShifr, cName, cUnit, cCnt, cBrt, cCost, cSum };
// Left edges are the running sums of the widths in kW: 0+70=70, 70+250=320 and so on up to
// 590+120=710, which is kWidth. Both arrays are indexed by the column enum, so a changed width
// means new edges for the columns to its right and a new kWidth.
constexpr int kX[] = {0, 70, 320, 370, 430, 490, 590};
constexpr int kW[] = {70, 250, 50, 60, 60, 100, 120};
constexpr int kWidth = 710;

// The mark is stored as a dynamic property and only when it is not zero, so a label made without
// one has no "Mark" property at all.
TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0,
              TAlignment Align = taLeftJustify, int Mark = 0) {
  auto* l = NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, false);
  if (Mark) l->setProperty("Mark", Mark);
  return l;
}

// Takes position and width from the column tables and picks the mark from the column: the name
// stretches, columns to its right move, and the code column on the left stays unmarked. A cell
// added through Lbl directly would miss its mark.
TprLabel* Cell(QWidget* Band, int Column, int Y, int H, const QString& Text, TAmbFrameTypes Frame, TAlignment Align) {
  return Lbl(Band, kX[Column], Y, kW[Column], H, Text, Frame, Align, Column == cName ? kStretch : Column > cName ? kMove : 0);
}

// A field that is absent and a field that is null both give an empty string, so a title or detail
// row with gaps prints blanks.
QString Str(TDataSet* D, const char* Field) {
  TField* f = D->FindField(QString::fromLatin1(Field));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}
// Absent and null fields count as 0 here, which is what lets the gross weight test in
// TitlePPBeforePrint treat "not given" like zero.
double Num(TDataSet* D, const char* Field) {
  TField* f = D->FindField(QString::fromLatin1(Field));
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Blanks the whole list before splitting, so that no label can keep a piece of the previous row's
// text when the new text is shorter.
void Split(const QList<TprLabel*>& Labels, const QString& Text) {
  for (TprLabel* l : Labels) l->SetCaption(QString());
  SplitTextToLabels(Labels, Text);
}

// A name X becomes "/ X /". An empty name stays empty, so the line for a handwritten signature
// prints without stray slashes.
QString Signature(const QString& Name) {
  const QString name = Name.trimmed();
  return name.isEmpty() ? QString() : QStringLiteral("/ ") + name + QStringLiteral(" /");
}

}  // namespace

TPSchetForm::TPSchetForm() : MTitle(std::make_unique<TMTable>()), MDetail(std::make_unique<TMTable>()) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(kWidth, band->height());
  }
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  CreateTables();
  TitlePP->SetQuery(MTitle.get());
  DetailPP->SetQuery(MDetail.get());
  // The footer is bound to the title table, not to the detail lines, because the totals are fields
  // of the title row.
  FooterPP->SetQuery(MTitle.get());

  // ---- title ----
  TPrintPanel* t = TitlePP;
  // The running vertical position. The lambdas below capture it by reference and place labels at
  // its current value, so a row is finished by adding its height, and moving such a line shifts
  // everything after it.
  int y = 0;
  auto caption = [&](int X, int W, const char* Text) { return Lbl(t, X, y, W, kLine, QString::fromUtf8(Text)); };
  auto value = [&](int X, int W) { return Lbl(t, X, y, W, kLine, QString(), AmbFrBottom); };
  // Lays out one party's block, 100 pixels high, and hands the new labels back through the
  // reference parameters. Name and bank get two labels each, for texts that need a second line.
  // With Territory set it also assigns the two territory labels, which end exactly at the right
  // edge: 585+45=630, 630+80=710.
  auto side = [&](const char* Caption, QList<TprLabel*>& Name, TprLabel*& Address, TprLabel*& Phone, TprLabel*& Account,
                  QList<TprLabel*>& Bank, TprLabel*& City, TprLabel*& Inn, TprLabel*& Okonh, TprLabel*& Okpo, bool Territory) {
    caption(0, 110, Caption);
    Name << value(110, kWidth - 110);
    y += kLine;
    Name << value(110, kWidth - 110);
    y += kLine + 2;
    caption(0, 50, "Адрес");
    Address = value(50, 430);
    caption(485, 55, "Телефон");
    Phone = value(540, 170);
    y += kLine + 2;
    caption(0, 110, "Расчетный счет №");
    Account = value(110, 170);
    caption(285, 15, "в");
    Bank << value(300, kWidth - 300);
    y += kLine;
    Bank << value(300, kWidth - 300);
    y += kLine + 2;
    caption(0, 40, "Город");
    City = value(40, 100);
    caption(145, 30, "ИНН");
    Inn = value(175, 95);
    caption(275, 80, Territory ? "Код по ОКОНХ" : "ОКОНХ");
    Okonh = value(355, 70);
    caption(430, 75, Territory ? "Код по ОКПО" : "ОКПО");
    Okpo = value(505, 75);
    if (Territory) {
      LTerritoryCaption = caption(585, 45, "");
      LTerritory = value(630, 80);
    }
    y += kLine + 4;
  };
  // Of the two calls only this one passes true, so the territory labels belong to the supplier's
  // block and the buyer's block leaves them alone.
  side("Поставщик", LNameRec, LAddressRec, LPhoneRec, LAccountRec, LBankRec, LCityRec, LInnRec, LOkonhRec, LOkpoRec, true);
  caption(0, 160, "Грузоотправ. и его адрес");
  LSrc = value(160, kWidth - 160);
  y += kLine + 2;
  caption(0, 160, "Грузополуч. его адрес");
  LDst = value(160, kWidth - 160);
  y += kLine + 4;
  side("Покупатель", LNamePay, LAddressPay, LPhonePay, LAccountPay, LBankPay, LCityPay, LInnPay, LOkonhPay, LOkpoPay, false);
  caption(0, 80, "Дополнение");
  LComm << value(80, kWidth - 80);
  y += kLine;
  LComm << value(80, kWidth - 80);
  y += kLine + 2;
  caption(0, 280, "Код бюджетной классификации (в назначении)");
  LBClasCode = value(280, 200);
  y += kLine + 10;
  QFont big = font;
  big.setBold(true);
  big.setPixelSize(14);
  Lbl(t, 180, y, 70, 20, QStringLiteral("Счет №"), 0, taRightJustify)->setFont(big);
  LNumDoc = Lbl(t, 255, y, 90, 20, QString());
  LNumDoc->setFont(big);
  Lbl(t, 345, y, 25, 20, QStringLiteral("от"))->setFont(big);
  LDateDoc = Lbl(t, 370, y, 200, 20, QString());
  LDateDoc->setFont(big);
  y += 24;
  caption(0, 90, "Дата отгрузки:");
  LDateRec = value(90, 70);
  caption(162, 15, "г.");
  caption(200, 65, "Договор №");
  LNumDem = value(265, 80);
  caption(348, 20, "от");
  LDateDem = value(368, 70);
  y += kLine + 2;
  caption(0, 110, "Условия доставки:");
  LDostCond = value(110, kWidth - 110);
  y += kLine + 6;
  // The band takes its height from the final position, 355 with the present rows, so added rows
  // enlarge it without a separate constant.
  t->resize(kWidth, y);
  t->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };

  // ---- page header ----
  const char* heads[] = {"Шифр", "Наименование товара", "Ед. изм.", "Кол-во", "Брутто", "Цена", "Сумма"};
  // The headings are picked by the column enum, so their order in the array has to follow it.
  for (int c = cShifr; c <= cSum; ++c) {
    auto* l = Cell(PageHeaderPP, c, 0, 20, QString::fromUtf8(heads[c]), kBox, taCenter);
    l->SetLayout(tlCenter);
    l->setObjectName(c == cBrt ? QStringLiteral("HBrt") : QString());
  }
  PageHeaderPP->resize(kWidth, 20);

  // ---- detail ----
  TPrintPanel* d = DetailPP;
  // A line is 30 pixels high. The name cell is two labels of 15, the upper without a bottom edge
  // and the lower without a top edge, so together they look like one box beside the full-height
  // cells.
  const int rowH = 2 * kLine;
  CShifr = Cell(d, cShifr, 0, rowH, QString(), kBox, taRightJustify);
  CName1 = Cell(d, cName, 0, kLine, QString(), AmbFrTop | AmbFrLeft | AmbFrRight, taLeftJustify);
  CName2 = Cell(d, cName, kLine, kLine, QString(), AmbFrBottom | AmbFrLeft | AmbFrRight, taLeftJustify);
  CEdIzm = Cell(d, cUnit, 0, rowH, QString(), kBox, taCenter);
  CCnt = Cell(d, cCnt, 0, rowH, QString(), kBox, taRightJustify);
  CBrt = Cell(d, cBrt, 0, rowH, QString(), kBox, taRightJustify);
  CCost = Cell(d, cCost, 0, rowH, QString(), kBox, taRightJustify);
  CSum = Cell(d, cSum, 0, rowH, QString(), kBox, taRightJustify);
  d->resize(kWidth, rowH);
  d->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };

  // ---- footer ----
  TPrintPanel* f = FooterPP;
  QFont bold = font;
  bold.setBold(true);
  // Caption and totals are made with Cell, so they carry the same marks as the columns above and
  // stay under them when the layout changes.
  Cell(f, cCost, 0, 18, QStringLiteral("Итого:"), 0, taRightJustify)->setFont(bold);
  LQntBrt = Cell(f, cBrt, 0, 18, QString(), kBox, taRightJustify);
  LSumAll = Cell(f, cSum, 0, 18, QString(), kBox, taRightJustify);
  LSumAll->setFont(bold);
  int fy = 30;
  Lbl(f, 0, fy, 170, kLine, QStringLiteral("Руководитель предприятия"));
  Lbl(f, 170, fy, 110, kLine, QString(), AmbFrBottom);
  LBoss = Lbl(f, 285, fy, 200, kLine, QString(), AmbFrBottom);
  fy += kLine;
  QFont small = font;
  small.setPixelSize(8);
  Lbl(f, 170, fy, 110, 11, QStringLiteral("подпись"), 0, taCenter)->setFont(small);
  Lbl(f, 285, fy, 200, 11, QStringLiteral("Ф.И.О."), 0, taCenter)->setFont(small);
  Lbl(f, 540, fy, 60, kLine, QStringLiteral("М.П."));
  fy += 16;
  Lbl(f, 0, fy, 170, kLine, QStringLiteral("Гл. бухгалтер"));
  Lbl(f, 170, fy, 110, kLine, QString(), AmbFrBottom);
  LGlBuh = Lbl(f, 285, fy, 200, kLine, QString(), AmbFrBottom);
  fy += kLine;
  Lbl(f, 170, fy, 110, 11, QStringLiteral("подпись"), 0, taCenter)->setFont(small);
  Lbl(f, 285, fy, 200, 11, QStringLiteral("Ф.И.О."), 0, taCenter)->setFont(small);
  f->resize(kWidth, fy + 14);
  // A missing total sum prints as 0.00, as Num turns it into zero. The gross total goes through
  // the field's own display format instead, which shows a zero as blank.
  f->BeforePrint = [this](TPrintPanel&) {
    LSumAll->SetCaption(FormatFloat(QStringLiteral("0.00"), Num(MTitle.get(), "SumAll")));
    LQntBrt->SetCaption(MTitle->FieldByName(QStringLiteral("QntBrt"))->DisplayText());
  };
  PageFooterPP->resize(kWidth, 0);
  PageFooterPP->hide();
}

TPSchetForm::~TPSchetForm() = default;

void TPSchetForm::CreateTables() {
  // The width of the tax number follows the firm reference but is at least 12. Without a current
  // database a null reference is passed on.
  const int inn = qMax(RefInnWidth(CurrentDatabase() ? CurrentDatabase()->RefList().FindOrCreate(kFirmRef) : nullptr), 12);
  TMTable* t = MTitle.get();
  auto text = [&](const char* Name, int Size) { t->CreateField(QString::fromLatin1(Name), ftString, Size); };
  text("NumDoc", 20);
  t->CreateField(QStringLiteral("DateDoc"), ftDateTime);
  // Field names are the base plus the side, for example "NameBank" and "Rec" give NameBankRec.
  // TitlePPBeforePrint reads the fields by these composed names through Str, where a misspelt one
  // would silently print as blank.
  for (const char* side : {"Rec", "Pay"}) {
    const QString s = QString::fromLatin1(side);
    if (s == QLatin1String("Pay")) {
      text("NameSrc", 255);
      text("NameDst", 255);
    }
    for (const char* f : {"Name", "Address", "Phone", "Account", "City", "Inn", "Okonh", "Okpo", "Mfo", "NameBank", "Kabank"})
      t->CreateField(QString::fromLatin1(f) + s, ftString,
                     QByteArray(f) == "Inn" ? inn : QByteArray(f) == "Name" || QByteArray(f) == "Address" ? 255 : 100);
  }
  text("Comm", 255);
  text("NumDem", 30);
  t->CreateField(QStringLiteral("DateDem"), ftDateTime);
  text("DostCond", 100);
  t->CreateField(QStringLiteral("SumAll"), ftCurrency);
  t->CreateField(QStringLiteral("QntBrt"), ftFloat);
  t->CreateField(QStringLiteral("DateRec"), ftDateTime);
  text("BClasCode", 30);
  text("Boss", 80);
  text("GlBuh", 80);
  for (const char* f : {"OkatoRec", "OkatoPay", "OktmoRec", "OktmoPay"}) text(f, 20);
  // The fields are defined before the table is opened, and the display formats are set right after
  // it by a direct call.
  t->Open();
  MTitleAfterOpen();

  TMTable* d = MDetail.get();
  // N is not printed but steers the line's look in DetailPPBeforePrint: 0 makes it bold, and above
  // 1 the quantity is followed by Operation.
  d->CreateField(QStringLiteral("N"), ftInteger);
  d->CreateField(QStringLiteral("Shifr"), ftString, 10);
  d->CreateField(QStringLiteral("Name"), ftString, 255);
  d->CreateField(QStringLiteral("EdIzm"), ftString, 10);
  d->CreateField(QStringLiteral("Cnt"), ftFloat);
  d->CreateField(QStringLiteral("QntBrt"), ftFloat);
  d->CreateField(QStringLiteral("Cost"), ftCurrency);
  d->CreateField(QStringLiteral("SumAll"), ftCurrency);
  d->CreateField(QStringLiteral("Operation"), ftString, 1);
  d->Open();
  MDetailAfterOpen();
}

// The third section of the gross format stands for zero and holds just a space, so a zero weight
// is blank while a zero sum still shows as 0.00.
void TPSchetForm::MTitleAfterOpen() {
  MTitle->FieldByName(QStringLiteral("SumAll"))->SetDisplayFormat(QStringLiteral("0.00"));
  MTitle->FieldByName(QStringLiteral("QntBrt"))->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
}

// The Cnt format does not affect the printed quantity, which DetailPPBeforePrint formats itself.
// The other three formats reach the paper through DisplayText.
void TPSchetForm::MDetailAfterOpen() {
  MDetail->FieldByName(QStringLiteral("Cnt"))->SetDisplayFormat(QStringLiteral("###0.###;; "));
  MDetail->FieldByName(QStringLiteral("QntBrt"))->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
  MDetail->FieldByName(QStringLiteral("Cost"))->SetDisplayFormat(QStringLiteral("0.00;; "));
  MDetail->FieldByName(QStringLiteral("SumAll"))->SetDisplayFormat(QStringLiteral("0.00"));
}

void TPSchetForm::BeforePrint() {
  TPrDetailForm::BeforePrint();
  ApplyWideLayout();
}

// The flag keeps a repeated BeforePrint from widening the bands a second time. The title band is
// not in the list and keeps its width.
void TPSchetForm::ApplyWideLayout() {
  if (FWide || Orientation != 1) return;
  FWide = true;
  TprSchetForm::WidenBands({PageHeaderPP, DetailPP, PageFooterPP, FooterPP});
}

void TPSchetForm::HideGrossColumn() {
  if (FGrossHidden) return;
  FGrossHidden = true;
  // The unit and quantity stand between the name and the gross weight: they take its place.
  const int shift = FWide ? kWiden : 0;
  // In portrait this passes 430, 60 and 320: the gross column's edge, its width and the edge of
  // the unit column. After the landscape widening by 200 the edges become 630 and 520, and without
  // the shift the call would point at the wrong place.
  TprSchetForm::DropColumn({PageHeaderPP, DetailPP, FooterPP}, kX[cBrt] + shift, kW[cBrt], kX[cUnit] + shift);
}

void TPSchetForm::TitlePPBeforePrint() {
  TDataSet* t = MTitle.get();
  // Written as a negation so that a zero, negative, null or absent total weight all remove the
  // column.
  if (!(Num(t, "QntBrt") > 0)) HideGrossColumn();
  const QString nameRec = Str(t, "NameRec"), nameSrc = Str(t, "NameSrc");
  // The consignor is replaced by "Он же" when its trimmed name equals the supplier's, whatever the
  // letter case.
  LSrc->SetCaption(nameSrc.compare(nameRec, Qt::CaseInsensitive) == 0 ? QStringLiteral("Он же") : nameSrc);
  LDst->SetCaption(Str(t, "NameDst"));
  Split(LNameRec, nameRec);
  Split(LNamePay, Str(t, "NamePay"));
  const struct {
    TprLabel* Label;
    const char* Field;
  } values[] = {{LAddressRec, "AddressRec"}, {LPhoneRec, "PhoneRec"}, {LAccountRec, "AccountRec"}, {LCityRec, "CityRec"},
                {LInnRec, "InnRec"},         {LOkonhRec, "OkonhRec"}, {LOkpoRec, "OkpoRec"},       {LAddressPay, "AddressPay"},
                {LPhonePay, "PhonePay"},     {LAccountPay, "AccountPay"}, {LCityPay, "CityPay"},   {LInnPay, "InnPay"},
                {LOkonhPay, "OkonhPay"},     {LOkpoPay, "OkpoPay"},   {LBClasCode, "BClasCode"},   {LNumDoc, "NumDoc"},
                {LNumDem, "NumDem"},         {LDostCond, "DostCond"}};
  // Plain one-to-one copies. Texts spread over several labels, dates and signatures need more work
  // and are set separately around this loop.
  for (const auto& v : values) v.Label->SetCaption(Str(t, v.Field));
  Split(LBankRec, BankRequisitesFromValues(Str(t, "MfoRec"), Str(t, "NameBankRec"), Str(t, "KabankRec")));
  Split(LBankPay, BankRequisitesFromValues(Str(t, "MfoPay"), Str(t, "NameBankPay"), Str(t, "KabankPay")));
  Split(LComm, Str(t, "Comm"));
  const TDateTime date = t->FieldByName(QStringLiteral("DateDoc"))->AsDateTime();
  LDateDoc->SetCaption(date.IsZero() ? QString() : DateTextLong(date));
  for (const auto& [label, field] : {std::pair{LDateRec, "DateRec"}, std::pair{LDateDem, "DateDem"}}) {
    const TDateTime d = t->FieldByName(QString::fromLatin1(field))->AsDateTime();
    label->SetCaption(d.IsZero() ? QString() : DateToStrDmy(d));
  }
  // The year stays 0 for a bill without a date, so such a bill gets the older ОКАТО code. A bill
  // of 2013 gets it too, and one of 2014 gets ОКТМО.
  int year = 0, month = 0, day = 0;
  if (!date.IsZero()) date.DecodeDate(year, month, day);
  // Territory codes changed at the start of 2014.
  if (year > 2013) {
    LTerritoryCaption->SetCaption(QStringLiteral("ОКТМО"));
    LTerritory->SetCaption(Str(t, "OktmoRec"));
  } else {
    LTerritoryCaption->SetCaption(QStringLiteral("ОКАТО"));
    LTerritory->SetCaption(Str(t, "OkatoRec"));
  }
  LBoss->SetCaption(Signature(Str(t, "Boss")));
  LGlBuh->SetCaption(Signature(Str(t, "GlBuh")));
}

void TPSchetForm::DetailPPBeforePrint() {
  TDataSet* d = MDetail.get();
  const int n = d->FieldByName(QStringLiteral("N"))->AsInteger();
  // Bold is set or cleared for each line, because the same labels serve all of them and a bold
  // heading would otherwise pass its font on to the next line.
  QFont font = CName1->font();
  font.setBold(n == 0);
  for (TprLabel* l : {CShifr, CName1, CName2, CEdIzm, CCnt, CBrt, CCost, CSum}) l->setFont(font);
  Split({CName1, CName2}, Str(d, "Name"));
  CShifr->SetCaption(Str(d, "Shifr"));
  CEdIzm->SetCaption(Str(d, "EdIzm"));
  const double cnt = Num(d, "Cnt");
  // On lines with N above 1 the operation sign is appended, so 12.5 with "%" prints as "12.5%". On
  // other lines a zero quantity uses "#", which has no compulsory digit and so prints nothing,
  // while "#0.###" keeps the leading zero of 0.5.
  if (n > 1)
    CCnt->SetCaption(FormatFloat(QStringLiteral("#.###"), cnt) + Str(d, "Operation"));
  else
    CCnt->SetCaption(FormatFloat(cnt != 0 ? QStringLiteral("#0.###") : QStringLiteral("#"), cnt));
  CBrt->SetCaption(d->FieldByName(QStringLiteral("QntBrt"))->DisplayText());
  CCost->SetCaption(d->FieldByName(QStringLiteral("Cost"))->DisplayText());
  CSum->SetCaption(d->FieldByName(QStringLiteral("SumAll"))->DisplayText());
}
