/*
 * Lays out the printed list as bands of labels and fills them from the temporary tables, which
 * must still exist in the session of the given database while it prints. The constructor creates
 * the labels, prepares one query for the header row and one for the rows, and then applies the
 * wording from the settings. During printing the handlers run before their bands: the title first,
 * which also resets the heading counter, then one call per row, then the footer from the header
 * row again. The second part is a dialog for a service name typed by hand, kept as one shared
 * instance and offered to the bill printing through two hooks.
 */
#include "PrPerechForm.h"
#include "DataSetUtils.h"
#include "FramedLabel.h"
#include "PaketSend.h"

#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "PSchPlpForm.h"
#include "PrintPanel.h"
#include "SetlParameters.h"
#include "SqlTStrings.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

QString U(const char* Text) { return QString::fromUtf8(Text); }

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;
const QColor kShade(225, 225, 225);

TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAlignment Align = taLeftJustify,
              TAmbFrameTypes Frame = 0) {
  return NewFramedLabel(Band, X, Y, W, H, Text, Frame, Align, false);
}

// An absent list and a blank value both come back as an empty string, which most callers take as
// the sign to keep the built-in wording.
QString Setting(const char* Name) {
  TSqlTStrings* list = SetlListParams();
  return list ? list->Values(U(Name)).trimmed() : QString();
}

QString Text(TDataSet* D, const char* Name) { return DataSetFieldStr(D, QLatin1String(Name)).trimmed(); }

Currency Money(TDataSet* D, const char* Name) { return DataSetFieldCurrency(D, QLatin1String(Name)); }

// The columns: header lines, width, value field.
struct TPerechColumn {
  const char* Head1;
  // An empty second line gives a header of a single line.
  const char* Head2;
  int Width;
  // Names the column of tmp_Perechen and also the labels: H plus this name is the header, C plus
  // this name the cell.
  const char* Field;
};
// The order is tied to the index constants below, so a column inserted here shifts them. The
// widths add up to 720, which becomes the width of the bands.
const TPerechColumn kColumns[] = {
    {"Объект/", "Сектор наблюдения", 126, "SectGrd"}, {"Вид наблюдения", "", 80, "MnsName"},
    {"Период", "наблюдения", 72, "PeriodGrd"},        {"Кол-во", "часов", 50, "TimeQnt"},
    {"Тариф", "", 48, "TimeTrf"},                     {"Сумма", "", 50, "TimeSum"},
    {"Число", "УУ", 48, "PlnQnt"},                    {"Тариф", "", 48, "PlnTrf"},
    {"Сумма", "", 50, "PlnSum"},                      {"Всего", "", 52, "LstSum"},
    {"Сумма", "НДС", 46, "TaxSum"},                   {"Всего", "с НДС", 50, "TaxAllSum"}};
constexpr int kColumnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));
// Cell indexes: sector, kind, period, the seven values, tax, total with tax.
constexpr int kSector = 0, kKind = 1, kPeriod = 2, kFirstValue = 3, kTax = 10;

}  // namespace

// Estimates the row height from the number of characters, stepping at each 60: 60 still fit the
// single line of 16, 61 need 30, and anything above 240 gets 64.
int TprPerechForm::BandHeightFor(int Length) {
  if (Length <= 60) return 16;
  if (Length <= 120) return 30;
  if (Length <= 180) return 40;
  if (Length <= 240) return 52;
  return 64;
}

TprPerechForm::TprPerechForm(const QString& DatabaseName) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  int width = 0;
  for (const TPerechColumn& c : kColumns) width += c.Width;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  QFont bold = font;
  bold.setBold(true);

  // Title.
  TPrintPanel* t = TitlePP;
  LAppendix = Lbl(t, width - 200, 0, 200, 14, U("Приложение №1"), taRightJustify);
  auto* head = Lbl(t, 0, 18, width, 18, U("ПЕРЕЧЕНЬ"), taCenter);
  QFont big = bold;
  big.setPixelSize(14);
  head->setFont(big);
  LGuard = Lbl(t, 0, 40, 70, 14, U("Охрана:"));
  LCustomer = Lbl(t, width - 70, 40, 70, 14, U("Клиент:"), taRightJustify);
  // The four pieces of the title line are created with a nominal width at the left edge; FillTitle
  // sizes and places them once their texts are known.
  LTitleFirst = Lbl(t, 0, 40, 10, 14, U("объектов согласно договора"));
  LTitleNo = Lbl(t, 0, 40, 10, 14, U("№"));
  LTitleNum = Lbl(t, 0, 40, 10, 14, QString());
  LTitleDate = Lbl(t, 0, 40, 10, 14, QString());
  LRecName = Lbl(t, 0, 58, width / 2 - 4, 28, QString());
  LRecName->SetWordWrap(true);
  LCorName = Lbl(t, width / 2 + 4, 58, width / 2 - 4, 28, QString(), taRightJustify);
  LCorName->SetWordWrap(true);
  LValid = Lbl(t, 0, 88, width, 14, QString());
  t->resize(width, 106);
  // An empty name falls back to the current database. The detail query copies the resolved name
  // further down, so both look for the tables in the same place.
  TitleQR->SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  TitleQR->SetParamCheck(false);
  TitleQR->SQL().Assign({QStringLiteral("SELECT * FROM tmp_AHeader")});
  // Filling waits for printing because the queries have no data while the form is being
  // constructed.
  TitlePP->BeforePrint = [this](TPrintPanel&) { FillTitle(); };

  // Column headers and the detail cells.
  const int headH = 30;
  int x = 0;
  for (const TPerechColumn& c : kColumns) {
    QString h = U(c.Head1);
    if (*c.Head2) h += QLatin1Char('\n') + U(c.Head2);
    auto* l = Lbl(PageHeaderPP, x, 0, c.Width, headH, h, taCenter, kBox);
    l->setObjectName(QStringLiteral("H") + QLatin1String(c.Field));
    l->SetWordWrap(true);
    TprLabel* cell = Lbl(DetailPP, x, 0, c.Width, 16, QString(), x == 0 ? taLeftJustify : taCenter, kBox);
    // Weekday times and long names are narrowed to their cell, never cut.
    cell->SetFitWidth(true);
    cell->setObjectName(QStringLiteral("C") + QLatin1String(c.Field));
    // Cells are stored in the order of kColumns, so one index serves the column, its cell and the
    // constants.
    Cells.push_back(cell);
    x += c.Width;
  }
  // A heading takes over the column beside it: 126 alone becomes 126 + 80 = 206 wide.
  FSectorWidth = kColumns[kSector].Width;
  FSectorWideWidth = kColumns[kSector].Width + kColumns[kKind].Width;
  PageHeaderPP->resize(width, headH);
  DetailPP->resize(width, 16);
  DetailQR->SetDatabaseName(TitleQR->DatabaseName());
  DetailQR->SetParamCheck(false);
  // The list total is the footer's, from the header.
  DetailQR->SQL().Assign({QStringLiteral("SELECT * FROM tmp_Perechen WHERE N<(SELECT MAX(N) FROM tmp_Perechen) ORDER BY N")});
  DetailPP->BeforePrint = [this](TPrintPanel&) { FillRow(); };

  // Footer.
  TPrintPanel* f = FooterPP;
  LTotalCaption = Lbl(f, 0, 4, 300, 14, U("Всего по перечню:"));
  LTotalCaption->setFont(bold);
  LTotal = Lbl(f, 300, 4, 100, 14, QString(), taRightJustify);
  LTaxCaption = Lbl(f, 0, 20, 300, 14, QString());
  LTax = Lbl(f, 300, 20, 100, 14, QString(), taRightJustify);
  LTaxAllCaption = Lbl(f, 0, 36, 300, 14, QString());
  LTaxAll = Lbl(f, 300, 36, 100, 14, QString(), taRightJustify);
  LFineCaption = Lbl(f, 0, 54, 240, 14, U("Компенсация за необоснованный вызов - "));
  LFine = Lbl(f, 240, 54, 70, 14, QString(), taRightJustify);
  LFineUnit = Lbl(f, 314, 54, 60, 14, U("рублей."));
  LCostCaption = Lbl(f, 0, 70, 240, 14, U("Стоимость часа работы наряда - "));
  LCost = Lbl(f, 240, 70, 70, 14, QString(), taRightJustify);
  LCostUnit = Lbl(f, 314, 70, 60, 14, U("рублей."));
  LExtra = Lbl(f, 0, 88, width, 28, QString());
  LExtra->SetWordWrap(true);
  LGuardSign = Lbl(f, 0, 120, width / 2 - 4, 14, U("Охрана:"));
  LCustomerSign = Lbl(f, width / 2 + 4, 120, width / 2 - 4, 14, U("Клиент:"));
  LRecPost = Lbl(f, 0, 136, width / 2 - 4, 14, QString());
  LCorPost = Lbl(f, width / 2 + 4, 136, width / 2 - 4, 14, QString());
  LRecFIO = Lbl(f, 0, 156, width / 2 - 4, 14, QString());
  LCorFIO = Lbl(f, width / 2 + 4, 156, width / 2 - 4, 14, QString());
  Lbl(f, 0, 172, 160, 14, U("___________________"));
  Lbl(f, width / 2 + 4, 172, 160, 14, U("___________________"));
  f->resize(width, 190);
  FooterPP->BeforePrint = [this](TPrintPanel&) { FillFooter(); };
  // The page footer is not used and takes no room on the page.
  PageFooterPP->resize(width, 0);
  PageFooterPP->hide();
  // The cost line starts hidden and appears when the header row brings a value.
  SetCostOrder(0);
  // Has to come last, because it changes labels and looks up column headers that must exist by
  // then.
  ApplySettings();
}

TprPerechForm::~TprPerechForm() = default;

// Zero means there is no cost to state, and caption, amount and unit disappear together so that no
// half of the line is left.
void TprPerechForm::SetCostOrder(double Cost) {
  const bool on = Cost != 0;
  LCost->SetCaption(on ? FormatFloat(QStringLiteral("###0.00"), Cost) : QString());
  for (TprLabel* l : {LCostCaption, LCost, LCostUnit}) l->setVisible(on);
}

// Replaces built-in wording by that of the settings. A blank setting generally leaves the text of
// the constructor in place; the appendix label and the extra line take the setting even when it is
// empty.
void TprPerechForm::ApplySettings() {
  LAppendix->SetCaption(Setting("Обозначение перечня в договоре"));
  // A party signs under its name; one not named in the settings signs as the form names it.
  const auto party = [](const QString& Name, const QString& Otherwise) { return (Name.trimmed().isEmpty() ? Otherwise : Name.trimmed()) + QLatin1Char(':'); };
  const QString customer = party(Setting("Обозначение корреспондента в перечне"), U("Клиент"));
  const QString guard = party(Setting("Обозначение отдела охраны в перечне"), U("Охрана"));
  LCustomer->SetCaption(customer);
  LCustomerSign->SetCaption(customer);
  LGuard->SetCaption(guard);
  LGuardSign->SetCaption(guard);
  if (const QString fine = Setting("Компенсация за необоснованный вызов"); !fine.isEmpty()) {
    const QString caption = fine + QStringLiteral(" - ");
    // Measured before the caption changes, since the old text is needed for the difference. A
    // caption 30 wider takes the label from 240 to 270 and moves the amount to 270 and the unit to
    // 344. A shorter one moves nothing.
    const int grow = QFontMetrics(LFineCaption->font()).horizontalAdvance(caption) -
                     QFontMetrics(LFineCaption->font()).horizontalAdvance(LFineCaption->Caption());
    LFineCaption->SetCaption(caption);
    LFineCaption->resize(LFineCaption->width() + qMax(grow, 0), LFineCaption->height());
    for (TprLabel* l : {LFine, LFineUnit}) l->move(l->x() + qMax(grow, 0), l->y());
  }
  // Finds a header by the object name given in the constructor. The result is used without a
  // check, so Field must be one of the names in kColumns.
  const auto header = [this](const char* Field) { return PageHeaderPP->findChild<TprLabel*>(QStringLiteral("H") + QLatin1String(Field)); };
  // Only the second line is replaceable here; the first stays as kColumns has it.
  if (const QString s = Setting("Обозначение сектора(1-ая колонка 2-ая строка)"); !s.isEmpty())
    header("SectGrd")->SetCaption(U(kColumns[kSector].Head1) + QLatin1Char('\n') + s);
  if (const QString s = Setting("Обозначение вида(2-ая колонка)"); !s.isEmpty()) header("MnsName")->SetCaption(s);
  if (const QString s = Setting("Расшифровка периода(3-я колонка 2-ая строка)"); !s.isEmpty())
    header("PeriodGrd")->SetCaption(U(kColumns[kPeriod].Head1) + QLatin1Char('\n') + s);
  if (const QString s = Setting("Обозначение итоговой суммы"); !s.isEmpty()) LTotalCaption->SetCaption(s);
  LExtra->SetCaption(Setting("Дополнительные сведения(Строка после итоговых сумм,перед подписями)"));
  // A sum column's two lines take the setting's text split over them, or its first line alone.
  const auto split = [](const QString& Text) {
    // Cuts at the last space up to the middle, or failing that at the first one after it; without
    // a space the text stays whole. "Сумма по тарифу" has 15 characters and its middle at 7, so
    // the space at 5 is taken and the lines are "Сумма" and "по тарифу".
    const int mid = Text.size() / 2;
    int cut = Text.lastIndexOf(QLatin1Char(' '), mid);
    if (cut < 0) cut = Text.indexOf(QLatin1Char(' '), mid);
    return cut < 0 ? Text : Text.left(cut) + QLatin1Char('\n') + Text.mid(cut + 1);
  };
  const struct {
    const char* Setting;
    const char* Field;
  } sums[] = {{"Расшифровка суммы повременной(6-ая колонка)", "TimeSum"}, {"Расшифровка суммы по УУ(7-ая колонка)", "PlnSum"}};
  for (const auto& s : sums) {
    const QString text = Setting(s.Setting);
    header(s.Field)->SetCaption(text.isEmpty() ? U("Сумма") : split(text));
  }
}

void TprPerechForm::FillTitle() {
  TDataSet* h = TitleQR.get();
  // Starts the row counter afresh, so a repeated run does not inherit the state of the last one.
  FHeadings = 0;
  const TDateTime beg = h->FieldByName(QStringLiteral("BegDate"))->AsDateTime();
  LTitleNum->SetCaption(Text(h, "AgrNum"));
  LTitleDate->SetCaption(QStringLiteral("от ") + (beg.IsZero() ? QString() : DateTextLong(beg)));
  // The column is there only if the list was built with it, hence the search before reading.
  const QString contPer = h->FindField(QStringLiteral("ContPer")) ? Text(h, "ContPer") : QString();
  const QString agrName = Text(h, "AgrName");
  // The pieces left to right, 3 points apart, the group centred between the two labels.
  const QFontMetrics fm(LTitleFirst->font());
  QString first = U("объектов согласно договора");
  // Tells a text taken from the contract from the standard phrase; the two are placed differently
  // below. ContPer goes before AgrName, and the standard phrase is used when both are empty.
  bool own = false;
  if (!contPer.isEmpty()) {
    first = contPer;
    own = true;
  } else if (!agrName.isEmpty()) {
    first = U("объектов согласно ") + agrName.left(agrName.size() - 1) + QStringLiteral("а");
    own = true;
  }
  LTitleFirst->SetCaption(first);
  const int gap = 4;
  const int left = LGuard->x() + LGuard->width();
  const int right = LCustomer->x();
  TprLabel* rest[] = {LTitleNo, LTitleNum, LTitleDate};
  int restWidth = 0;
  for (TprLabel* l : rest) {
    // Width follows the text with 6 to spare, and restWidth adds a gap after each label, the last
    // one included.
    l->resize(fm.horizontalAdvance(l->Caption()) + 6, l->height());
    restWidth += l->width() + gap;
  }
  if (own) {
    // Its own text right-aligned from after the guard label up to "№", less 38.
    LTitleFirst->SetAlignment(taRightJustify);
    // With the guard label ending at 70, the customer label starting at 650 and 200 for the rest,
    // the text starts at 74 and is 338 wide, so the number sign follows at 416. The lower limit of
    // 20 keeps the width positive when the other pieces take up the room.
    LTitleFirst->setGeometry(left + gap, LTitleFirst->y(), qMax(20, right - left - restWidth - gap - 38), LTitleFirst->height());
    int x = LTitleFirst->x() + LTitleFirst->width() + gap;
    for (TprLabel* l : rest) {
      l->move(x, l->y());
      x += l->width() + gap;
    }
  } else {
    LTitleFirst->SetAlignment(taLeftJustify);
    LTitleFirst->resize(fm.horizontalAdvance(first) + 6, LTitleFirst->height());
    // One gap is taken off again because restWidth ends with one. Between 70 and 650, a phrase of
    // 160 and a rest of 200 make 360, so the group starts at 180. If it is too wide it starts
    // right after the guard label.
    const int total = LTitleFirst->width() + gap + restWidth - gap;
    int x = left + qMax(0, (right - left - total) / 2);
    for (TprLabel* l : {LTitleFirst, LTitleNo, LTitleNum, LTitleDate}) {
      l->move(x, l->y());
      x += l->width() + gap;
    }
  }
  LRecName->SetCaption(Text(h, "RecName"));
  LCorName->SetCaption(Text(h, "CorName"));
  // For pending edits this is the date entered just before printing. A zero date gives the wording
  // that counts from the day of signing.
  const TDateTime sgn = h->FieldByName(QStringLiteral("SgnDate"))->AsDateTime();
  LValid->SetCaption(QStringLiteral("Перечень действителен ") + (sgn.IsZero() ? U("со дня подписания.") : QStringLiteral("с ") + DateTextLong(sgn)));
}

// Sets text, size, weight, shading and frame anew for each row, since the same labels are reused
// and would otherwise keep the look of the row before.
void TprPerechForm::FillRow() {
  TDataSet* d = DetailQR.get();
  const QString sector = Text(d, "SectGrd");
  // The sector text alone decides the height, and the other cells are stretched to match so that
  // the frame lines meet.
  const int height = BandHeightFor(int(sector.size()));
  DetailPP->resize(DetailPP->width(), height);
  const TField* flgField = d->FieldByName(QStringLiteral("Flg"));
  const bool heading = flgField->IsNull();
  const int flg = heading ? 0 : flgField->AsInteger();
  const bool schedule = !heading && flg == 1 && d->FieldByName(QStringLiteral("No"))->AsInteger() == 0;
  // Counts the position after a heading: 1 for the object's name, 2 for its working time, 3 for
  // the row that follows, then 0. An object with one own-schedule line runs 1, 2, 3, 0, 0. The
  // return to 0 before the next heading relies on each object having at least one line besides its
  // total.
  if (heading) ++FHeadings;
  else FHeadings = FHeadings == 2 ? 3 : 0;
  const int counter = FHeadings;
  for (int i = 0; i < kColumnCount; ++i) {
    TprLabel* c = Cells[size_t(i)];
    c->resize(c->width(), height);
    QString text;
    if (i == kTax || i == kTax + 1) {
      const TField* f = d->FieldByName(QLatin1String(kColumns[i].Field));
      // NULL gives an empty cell, and so does zero, because the format's last section is a space
      // that trimming removes.
      text = f->IsNull() ? QString() : FormatCurr(QStringLiteral("###0.00;; "), f->AsCurrency()).trimmed();
    } else {
      // The list's sums come as the window shows them.
      text = Text(d, kColumns[i].Field);
    }
    c->SetCaption(text);
    QFont font = c->font();
    // In a schedule row only the seven weekday cells are bold, while the shading below also takes
    // in the period.
    font.setBold(heading || (schedule && i >= kFirstValue && i < kTax));
    c->setFont(font);
    // Shading: a heading from the sector to the last column, a schedule from the period up to the tax.
    const bool shaded = heading || (schedule && i >= kPeriod && i < kTax);
    c->SetTransparent(!shaded);
    c->SetColor(shaded ? kShade : QColor(Qt::white));
  }
  TprLabel* sectorCell = Cells[kSector];
  // Wrapping starts with the second height step, for texts over 60 characters; shorter ones stay
  // on one line and are fitted to the width.
  sectorCell->SetWordWrap(height > 16);
  // A heading's text runs over the guard-kind column, which is hidden.
  sectorCell->resize(heading ? FSectorWideWidth : FSectorWidth, height);
  // Hidden in heading rows, where it would lie over the widened sector cell.
  Cells[kKind]->setVisible(!heading);
  // Frame lines.
  const bool kindLeft = counter != 1 && counter != 2;
  // A schedule row leaves out the left lines between its weekday cells but keeps the one before
  // the tax.
  const bool firstValueLeft = schedule ? false : kindLeft;
  const bool taxLeft = schedule ? true : kindLeft;
  for (int i = 0; i < kColumnCount; ++i) {
    TAmbFrameTypes frame = AmbFrRight | AmbFrBottom;
    // The working time row adds no top line, as it belongs to the heading above it.
    if (counter != 2) frame |= AmbFrTop;
    bool leftLine = true;
    // The tax column has to be tested before the general case for columns beyond the first value,
    // which would otherwise claim it.
    if (i == kKind || i == kPeriod) leftLine = kindLeft;
    else if (i == kFirstValue) leftLine = firstValueLeft;
    else if (i == kTax) leftLine = taxLeft;
    else if (i > kFirstValue) leftLine = firstValueLeft;
    if (i == kSector) leftLine = true;
    if (leftLine) frame |= AmbFrLeft;
    Cells[size_t(i)]->SetFrameType(frame);
  }
}

// Reads the totals from the header row, where the build stored the sums of the listed lines,
// because the row query leaves the list total out.
void TprPerechForm::FillFooter() {
  TDataSet* h = TitleQR.get();
  const QString money = QStringLiteral("#,##0.00");
  LFine->SetCaption(FormatCurr(money, Money(h, "ErrFine")));
  LTotal->SetCaption(FormatCurr(money, Money(h, "LstSum")));
  const Currency tax = Money(h, "TaxSum");
  // A NULL tax is treated like zero: the line then says that no tax applies, and the remaining tax
  // labels are emptied so that no earlier amount stays behind.
  if (!tax.IsZero()) {
    // Without a rate the caption is printed with no percentage, while the amount still appears.
    const double rate = h->FieldByName(QStringLiteral("TaxRate"))->IsNull() ? 0 : h->FieldByName(QStringLiteral("TaxRate"))->AsFloat();
    LTaxCaption->SetCaption(QStringLiteral("НДС ") + (rate != 0 ? FormatFloat(QStringLiteral("#.##"), rate) + QLatin1Char('%') : QString()));
    LTax->SetCaption(FormatCurr(money, tax));
    LTaxAllCaption->SetCaption(QStringLiteral("Всего с НДС"));
    LTaxAll->SetCaption(FormatCurr(money, Money(h, "TaxAllSum")));
  } else {
    LTaxCaption->SetCaption(QStringLiteral("НДС не облагается."));
    for (TprLabel* l : {LTax, LTaxAllCaption, LTaxAll}) l->SetCaption(QString());
  }
  LRecPost->SetCaption(Text(h, "RecPost"));
  LRecFIO->SetCaption(Text(h, "RecFIO"));
  LCorPost->SetCaption(Text(h, "CorPost"));
  LCorFIO->SetCaption(Text(h, "CorFIO"));
  // NULL keeps the line in its present state, hidden since the constructor; a stored zero hides it
  // through SetCostOrder.
  if (TField* cost = h->FindField(QStringLiteral("CostOrder")); cost && !cost->IsNull()) SetCostOrder(cost->AsFloat());
}

// ---- manual service name ----

TFormManualInput::TFormManualInput(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormManualInput"));
  DesignCaption = QStringLiteral("Ручной ввод наименования услуги");
  setWindowTitle(DesignCaption);
  auto* body = new QWidget(this);
  auto* l = new QVBoxLayout(body);
  l->setContentsMargins(4, 4, 4, 4);
  ETakeHere = new QCheckBox(QStringLiteral("Брать отсюда"), body);
  ETakeHere->setObjectName(QStringLiteral("ETakeHere"));
  l->addWidget(ETakeHere);
  l->addWidget(new QLabel(QStringLiteral("Наименование услуги"), body));
  EName = new QPlainTextEdit(body);
  EName->setObjectName(QStringLiteral("EName"));
  l->addWidget(EName, 1);
  AddControl(body, 1);
  // The widgets are mirrored into plain fields at each change, so the hooks below can read the
  // entry after the dialog has closed.
  connect(ETakeHere, &QCheckBox::toggled, this, [this](bool On) { TakeHere = On; });
  connect(EName, &QPlainTextEdit::textChanged, this, [this] { ServiceName = EName->toPlainText(); });
  resize(420, 220);
}

// Starts from an empty entry each time. Accepted values stay in the fields until the next call,
// which is how the bill printing finds them afterwards.
bool TFormManualInput::Ask() {
  ETakeHere->setChecked(false);
  EName->clear();
  // Set directly as well, because Qt sends toggled only when the state really changes.
  TakeHere = false;
  ServiceName.clear();
  const bool ok = ShowModal() == mrOk;
  // Cancelling discards what was typed, so that a rejected name cannot reach a bill.
  if (!ok) {
    ETakeHere->setChecked(false);
    EName->clear();
    TakeHere = false;
    ServiceName.clear();
  }
  return ok;
}

// Created on first use, since a widget needs the application object and the hooks are installed
// before that exists. The one instance is kept for the whole run, so Ask and the name hook see the
// same entry.
TFormManualInput& ManualInput() {
  static TFormManualInput* form = nullptr;
  if (!form) form = new TFormManualInput();
  return *form;
}

namespace {

// The bill printing takes the name typed here while its flag is set.
const bool kManualServiceNameFilled = [] {
  // An empty result means there is no manual name, either because the box is not ticked or because
  // nothing but blanks was typed.
  ManualServiceName = []() -> QString {
    const TFormManualInput& f = ManualInput();
    return f.TakeHere ? f.ServiceName.trimmed() : QString();
  };
  // Passes on whether the dialog was accepted, so the caller can tell a cancelled entry from an
  // empty one.
  PacketManualInputHook = [] { return ManualInput().Ask(); };
  return true;
}();

}  // namespace
