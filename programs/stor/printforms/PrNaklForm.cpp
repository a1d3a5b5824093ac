/*
 * Prints a stock waybill in two layouts, a plain one and form 0315007, both fed by the same title
 * and detail queries. Each form draws its bands once in the constructor and keeps pointers to the
 * labels that change; SetDocKey then points the queries at a document, and the BeforePrint
 * handlers fill the labels from the current row. The running totals depend on the order of the
 * bands: the title clears them, each detail row adds to them and the footer prints them. The
 * signatories differ in origin: the plain form takes them from the current firm when it is
 * constructed, while form 0315007 takes them from its print configuration in the footer. That
 * configuration has its own settings dialog at the end.
 */
#include "PrNaklForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AmbUtils.h"
#include "FldComboBox.h"
#include "BuhSql.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "MoneyWords.h"
#include "PrStorForms.h"
#include "PrintBands.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>

using namespace prband;

namespace {

const QString kNakl = QStringLiteral("Nakl");
const QString kNaklMatOut = QStringLiteral("NaklMatOut");
// Settings section of the three signatory values of form 0315007; Load and Save must use the same
// one.
const QString kBoot = QStringLiteral("Boot");

QString Key(int DocKey) { return SqlIntLiteral(DocKey); }

}  // namespace

// Replaces the contents of SQL in spite of its name. The result is one title row, since the outer
// joins keep it when a person, party or document type is missing; without a type the flag counts
// as 0 and the recipient is the destination person. The firm's name and code are those of the
// current firm, not of the document.
void AddWaybillTitleSql(QStringList& SQL, int DocKey) {
  const QString firm = SqlIntLiteral(CurrentFirmCode());
  SQL.clear();
  // The type's SprDst flag picks the recipient: the destination person or the destination party.
  SQL << QStringLiteral("SELECT COALESCE(d.SprDst, 0) Flg, u.NumReg, u.DateReg, u.NumDem, u.DateDem, a.Name RspDstName,")
      << QStringLiteral("a1.Name MedName, b.Name SrcName, p.Name SrcParty, u.Osn, u.Comm,")
      << QStringLiteral("(SELECT f.Name FROM Firm f WHERE f.Code = ") + firm + QStringLiteral(") CurFirmName,")
      << QStringLiteral("(SELECT f.OKPO FROM Firm f WHERE f.Code = ") + firm + QStringLiteral(") CurFirmOkpo")
      << QStringLiteral("FROM stordoc u LEFT JOIN stordocdef d ON d.KeyDoc = u.DefCode")
      << QStringLiteral("LEFT JOIN AllRef a ON (COALESCE(d.SprDst, 0) = 0 AND a.CodeSpr = 3 AND a.Code = u.RspDst)")
      << QStringLiteral("  OR (COALESCE(d.SprDst, 0) <> 0 AND a.CodeSpr = u.SprDst AND a.Code = u.CodeDst)")
      << QStringLiteral("LEFT JOIN AllRef a1 ON a1.CodeSpr = u.MedSpr AND a1.Code = u.MedCode")
      << QStringLiteral("LEFT JOIN AllRef b ON b.CodeSpr = 3 AND b.Code = u.RspSrc") << StorSourcePartyJoin(QStringLiteral("p"))
      << QStringLiteral("WHERE u.KeyDoc = ") + Key(DocKey);
}

// Column n tells the kind of row, and the handlers below depend on it: 0 is a material, 1 is the
// subtotal that repeats the materials, and other values are further amounts. Sorting by n first
// prints the materials before the subtotal.
void AddWaybillDetailSql(QStringList& SQL, int DocKey) {
  SQL.clear();
  SQL << QStringLiteral("SELECT Name, NomShifr, Account, Edizm, Cost, Quantity, SumAll, Operation, Argument, SumNds, n")
      << QStringLiteral("FROM StorWaybillLines(") + Key(DocKey) + QStringLiteral(") ORDER BY n, Name, Cost");
}

// ---- the waybill ----

namespace {

// The title and detail queries of a waybill print of document Key.
void AssignWaybillQueries(TAmbQuery& Title, TAmbQuery& Detail, int Key) {
  // Both layouts share these queries, so a column renamed in the SQL must be renamed in the
  // handlers of both forms.
  QStringList title, detail;
  AddWaybillTitleSql(title, Key);
  AddWaybillDetailSql(detail, Key);
  // Each query is closed before its text is replaced, so rows of the previous document are not
  // kept.
  Title.Close();
  Title.SQL().Assign(title);
  Detail.Close();
  Detail.SQL().Assign(detail);
}

// Total width of the bands; it equals the last column's start plus its width, 650 + 70.
constexpr int kNaklW = 720;
// Columns: name, unit, requested, issued, price, sum, rate, tax, with tax.
constexpr int kNX[] = {0, 220, 270, 325, 380, 450, 530, 580, 650};
// Widths belonging to the starts above: each start is the previous start plus the previous width,
// as in 220 + 50 = 270. Widening a column means moving every start after it and the band width
// too.
constexpr int kNW[] = {220, 50, 55, 55, 70, 80, 50, 70, 70};
}  // namespace

// Builds the fixed layout once. Only labels whose text changes later are kept in members; the rest
// are plain captions or blank lines for signatures. The bands are resized after their labels are
// placed, so a new row of labels needs a larger height as well.
TprNaklForm::TprNaklForm() {
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) SetupBand(band, kNaklW, band->height());
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());

  TPrintPanel* t = TitlePP;
  Lbl(t, 0, 0, 200, 15, QStringLiteral("Место для штампа"));
  Lbl(t, 0, 20, 170, 15, QStringLiteral("Наименование организации"));
  LCurFirm = Lbl(t, 170, 20, kNaklW - 170, 15, QString(), AmbFrBottom);
  LTitle = Lbl(t, 0, 45, kNaklW, 20, QString(), 0, taCenter);
  QFont big = t->font();
  big.setPixelSize(14);
  big.setBold(true);
  LTitle->setFont(big);
  Lbl(t, 0, 75, 70, 15, QStringLiteral("От кого"));
  LMedName = Lbl(t, 70, 75, kNaklW - 70, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 95, 70, 15, QStringLiteral("Кому"));
  LRecipient = Lbl(t, 70, 95, kNaklW - 70, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 115, 70, 15, QStringLiteral("Основание"));
  LOsn = Lbl(t, 70, 115, kNaklW - 70, 15, QString(), AmbFrBottom);
  t->resize(kNaklW, 140);
  // The handlers are attached here but run during printing, when the queries stand on a row.
  t->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };

  TPrintPanel* h = PageHeaderPP;
  // A null marks a column with a two-level heading, which is drawn separately below. The two
  // levels are 18 high each and fill the same 36 as the single headings.
  const char* heads[] = {"Наименование", "Ед. изм.", nullptr, nullptr, "Цена", "Сумма", nullptr, nullptr, "Сумма с НДС"};
  for (int i = 0; i < 9; ++i)
    if (heads[i]) Lbl(h, kNX[i], 0, kNW[i], 36, QString::fromUtf8(heads[i]), kBox, taCenter)->SetLayout(tlCenter);
  // The upper cell spans the requested and issued columns, 55 + 55 = 110 wide, and the two lower
  // cells repeat their separate widths.
  Lbl(h, kNX[2], 0, kNW[2] + kNW[3], 18, QStringLiteral("Кол-во"), kBox, taCenter);
  Lbl(h, kNX[2], 18, kNW[2], 18, QStringLiteral("затреб."), kBox, taCenter);
  Lbl(h, kNX[3], 18, kNW[3], 18, QStringLiteral("отпущ."), kBox, taCenter);
  Lbl(h, kNX[6], 0, kNW[6] + kNW[7], 18, QStringLiteral("НДС"), kBox, taCenter);
  Lbl(h, kNX[6], 18, kNW[6], 18, QStringLiteral("Ставка"), kBox, taCenter);
  Lbl(h, kNX[7], 18, kNW[7], 18, QStringLiteral("Сумма НДС"), kBox, taCenter);
  h->resize(kNaklW, 36);

  TPrintPanel* d = DetailPP;
  // The cells use the same starts and widths as the headings, which keeps the vertical lines of
  // both bands aligned.
  lName = Lbl(d, kNX[0], 0, kNW[0], 30, QString(), kBox);
  lEdizm = Lbl(d, kNX[1], 0, kNW[1], 30, QString(), kBox, taCenter);
  lQuantity = Lbl(d, kNX[2], 0, kNW[2], 30, QString(), kBox, taRightJustify);
  lQuantity2 = Lbl(d, kNX[3], 0, kNW[3], 30, QString(), kBox, taRightJustify);
  lCost = Lbl(d, kNX[4], 0, kNW[4], 30, QString(), kBox, taRightJustify);
  lSumAll = Lbl(d, kNX[5], 0, kNW[5], 30, QString(), kBox, taRightJustify);
  lNds = Lbl(d, kNX[6], 0, kNW[6], 30, QString(), kBox, taCenter);
  lSumNds = Lbl(d, kNX[7], 0, kNW[7], 30, QString(), kBox, taRightJustify);
  lAll = Lbl(d, kNX[8], 0, kNW[8], 30, QString(), kBox, taRightJustify);
  d->resize(kNaklW, 30);
  d->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };

  TPrintPanel* f = FooterPP;
  Lbl(f, kNX[4], 0, kNW[4], 18, QStringLiteral("Итого:"), 0, taRightJustify);
  lTot = Lbl(f, kNX[5], 0, kNW[5], 18, QString(), kBox, taRightJustify);
  // The rate column has no total, so only an empty box is drawn to close the frame.
  Lbl(f, kNX[6], 0, kNW[6], 18, QString(), kBox);
  lTotNds = Lbl(f, kNX[7], 0, kNW[7], 18, QString(), kBox, taRightJustify);
  lTotAll = Lbl(f, kNX[8], 0, kNW[8], 18, QString(), kBox, taRightJustify);
  Lbl(f, 0, 26, 110, 15, QStringLiteral("Всего к оплате:"));
  lSumProp = Lbl(f, 110, 26, kNaklW - 110, 30, QString(), AmbFrBottom);
  Lbl(f, 0, 66, 70, 15, QStringLiteral("Отпустил"));
  Lbl(f, 70, 66, 250, 15, QString(), AmbFrBottom);
  Lbl(f, 370, 66, 70, 15, QStringLiteral("Получил"));
  Lbl(f, 440, 66, 280, 15, QString(), AmbFrBottom);
  LBosDol = Lbl(f, 0, 96, 150, 15, QStringLiteral("Начальник"));
  Lbl(f, 150, 96, 120, 15, QString(), AmbFrBottom);
  LBosFIO = Lbl(f, 275, 96, 200, 15, QString());
  LBuhDol = Lbl(f, 0, 121, 150, 15, QStringLiteral("Гл.(ст.) бухгалтер"));
  Lbl(f, 150, 121, 120, 15, QString(), AmbFrBottom);
  LBuhFIO = Lbl(f, 275, 121, 200, 15, QString());
  f->resize(kNaklW, 145);
  f->BeforePrint = [this](TPrintPanel&) { FooterPPBeforePrint(); };
  // The page footer is not used by this layout, so it takes no height and is hidden.
  PageFooterPP->resize(kNaklW, 0);
  PageFooterPP->hide();

  // The signatories of the current legal entity where it stores them.
  TFirmAttr firm;
  // Each value replaces its default only when the firm has that attribute and it is not blank.
  // Otherwise the captions "Начальник" and "Гл.(ст.) бухгалтер" remain and the names stay empty.
  if (firm.Load(CurrentFirmCode())) {
    if (firm.HasPost && !firm.Post.trimmed().isEmpty()) LBosDol->SetCaption(firm.Post.trimmed());
    if (firm.HasFIO && !firm.FIO.trimmed().isEmpty()) LBosFIO->SetCaption(Slashed(PersonInitials(firm.FIO.trimmed())));
    if (firm.HasBuhDol && !firm.BuhDol.trimmed().isEmpty()) LBuhDol->SetCaption(firm.BuhDol.trimmed());
    if (firm.HasBuhFIO && !firm.BuhFIO.trimmed().isEmpty()) LBuhFIO->SetCaption(Slashed(PersonInitials(firm.BuhFIO.trimmed())));
  }
}

// The base class gets the key first, then both queries are rebuilt for it. Call this before
// printing, because the constructor gives the queries a database but no text.
void TprNaklForm::SetDocKey(int Key) {
  TPrDetailForm::SetDocKey(Key);
  AssignWaybillQueries(*TitleQR, *DetailQR, Key);
}

void TprNaklForm::TitlePPBeforePrint() {
  TDataSet* q = TitleQR.get();
  // The totals are cleared with the title, so printing the same form object again does not add to
  // the sums of the previous pass.
  FTotSum = Currency();
  FTotNds = Currency();
  LCurFirm->SetCaption(Text(q, "CurFirmName"));
  LTitle->SetCaption(QStringLiteral("Накладная № ") + Text(q, "NumReg") + QStringLiteral(" от ") + DateTextLong(Date(q, "DateReg")));
  const QString med = Text(q, "MedName");
  // For types with the party flag the sender line joins the intermediary and the comment, and
  // trimming removes the blank if one is missing. Otherwise the first non-empty value is taken in
  // the order intermediary, source person, source party.
  if (Int(q, "Flg") != 0)
    LMedName->SetCaption((med + QLatin1Char(' ') + Text(q, "Comm")).trimmed());
  else if (!med.isEmpty())
    LMedName->SetCaption(med);
  else
    LMedName->SetCaption(Text(q, "SrcName").isEmpty() ? Text(q, "SrcParty") : Text(q, "SrcName"));
  LRecipient->SetCaption(Text(q, "RspDstName"));
  LOsn->SetCaption(Text(q, "Osn"));
}

// Runs once for each detail row, and adds to the totals as well as filling the cells. Calling it
// twice for a row would count that row twice.
void TprNaklForm::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  const int n = Int(q, "n");
  const Currency sum = Money(q, "SumAll"), nds = Money(q, "SumNds");
  // The subtotal repeats the materials: the totals count each once.
  if (n != 1) {
    // With materials of 100 and 50, a subtotal row of 150 and a further row of 10, the total
    // becomes 160; adding the subtotal too would give 310.
    FTotSum += sum;
    FTotNds += nds;
  }
  lName->SetCaption(Text(q, "Name"));
  lEdizm->SetCaption(Text(q, "Edizm"));
  // The query has a single quantity, so the requested and issued columns show the same value.
  lQuantity->SetCaption(QtyText(Num(q, "Quantity")));
  lQuantity2->SetCaption(QtyText(Num(q, "Quantity")));
  lCost->SetCaption(MoneyText(Money(q, "Cost"), true));
  lSumAll->SetCaption(MoneyText(sum));
  const double arg = Num(q, "Argument");
  // The rate is printed only for a percentage operation with a non-zero argument: "%" with 20
  // gives "20%". Other operations and a zero rate leave the cell blank.
  lNds->SetCaption(Text(q, "Operation") == QLatin1String("%") && arg != 0
                       ? FormatFloat(QStringLiteral("0.###"), arg) + QLatin1Char('%')
                       : QString());
  lSumNds->SetCaption(MoneyText(nds));
  lAll->SetCaption(MoneyText(sum + nds));
}

// Needs the totals of all detail rows, so it is correct only after the last of them. The amount in
// words includes tax: a sum of 100 with tax of 20 is written out as 120.
void TprNaklForm::FooterPPBeforePrint() {
  lTot->SetCaption(MoneyText(FTotSum));
  lTotNds->SetCaption(MoneyText(FTotNds));
  lTotAll->SetCaption(MoneyText(FTotSum + FTotNds));
  lSumProp->SetCaption(MoneyInWords(FTotSum + FTotNds));
}

// ---- form 0315007 ----

namespace {
// Total width of the bands of form 0315007, equal to the last column's start plus its width, 1000
// + 40.
constexpr int kMW = 1040;
// Columns 1..15: account, analytic code, name, nomenclature no., unit code, unit name, to issue,
// issued, price, sum, tax, with tax, inventory no., passport no., card record no.
constexpr int kMX[] = {0, 70, 130, 330, 400, 440, 490, 550, 610, 680, 760, 830, 910, 955, 1000};
// The same rule as in the plain waybill holds: starts and widths must add up, as in 130 + 200 =
// 330. The arrays are indexed from 0 while the printed column numbers start at 1, so printed
// column 12 is index 11.
constexpr int kMWd[] = {70, 60, 200, 70, 40, 50, 60, 60, 70, 80, 70, 80, 45, 45, 40};
}  // namespace

// Lays out the bands of the form once, in the same way as the plain waybill: labels filled later
// are kept in members and everything else stays as drawn here.
TPrint0315007::TPrint0315007() {
  Orientation = 1;
  UseClientHeight = true;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) SetupBand(band, kMW, band->height());
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());

  TPrintPanel* t = TitlePP;
  Lbl(t, 700, 0, 340, 15, QStringLiteral("Типовая межотраслевая форма № М-15"), 0, taRightJustify);
  Lbl(t, 640, 15, 400, 15, QStringLiteral("Утверждена постановлением Госкомстата России от 30.10.97 № 71а"), 0, taRightJustify);
  lCapt = Lbl(t, 200, 35, 500, 20, QString(), 0, taCenter);
  QFont big = t->font();
  big.setPixelSize(14);
  big.setBold(true);
  lCapt->setFont(big);
  Lbl(t, 200, 55, 500, 15, QStringLiteral("на отпуск материалов на сторону"), 0, taCenter);
  Lbl(t, 940, 35, 100, 15, QStringLiteral("КОДЫ"), kBox, taCenter);
  Lbl(t, 800, 50, 140, 15, QStringLiteral("Форма по ОКУД"), 0, taRightJustify);
  Lbl(t, 940, 50, 100, 15, QStringLiteral("0315007"), kBox, taCenter);
  Lbl(t, 800, 65, 140, 15, QStringLiteral("по ОКПО"), 0, taRightJustify);
  LOkpo = Lbl(t, 940, 65, 100, 15, QString(), kBox, taCenter);
  Lbl(t, 0, 80, 90, 15, QStringLiteral("Организация"));
  LCurFirm = Lbl(t, 90, 80, 700, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 100, 90, 15, QStringLiteral("Основание"));
  LOsn = Lbl(t, 90, 100, 700, 15, QString(), AmbFrBottom);
  const char* boxes[] = {"Дата состав- ления", "Код вида опрерации", "Отправитель", "Получатель", "Ответственный за поставку"};
  const int bx[] = {0, 90, 180, 420, 660};
  const int bw[] = {90, 90, 240, 240, 200};
  // The five headings stand side by side, each starting where the previous one ends. Sender and
  // recipient are 240 wide because each is split into two cells of 120 below.
  for (int i = 0; i < 5; ++i) Lbl(t, bx[i], 125, bw[i], 30, QString::fromUtf8(boxes[i]), kBox, taCenter)->SetLayout(tlCenter);
  Lbl(t, 180, 155, 120, 15, QStringLiteral("структурное подразделение"), kBox, taCenter);
  Lbl(t, 300, 155, 120, 15, QStringLiteral("вид деятельности"), kBox, taCenter);
  Lbl(t, 420, 155, 120, 15, QStringLiteral("структурное подразделение"), kBox, taCenter);
  Lbl(t, 540, 155, 120, 15, QStringLiteral("код исполнителя"), kBox, taCenter);
  // The date cell is 30 high to match the two rows of 15 in the split columns beside it.
  LDateReg = Lbl(t, 0, 155, 90, 30, QString(), kBox, taCenter);
  Lbl(t, 90, 155, 90, 30, QString(), kBox);
  for (int x : {180, 300, 420, 540}) Lbl(t, x, 170, 120, 15, QString(), kBox);
  Lbl(t, 660, 155, 200, 30, QString(), kBox);
  Lbl(t, 0, 195, 90, 15, QStringLiteral("Кому"));
  LRecipient = Lbl(t, 90, 195, 500, 15, QString(), AmbFrBottom);
  Lbl(t, 600, 195, 90, 15, QStringLiteral("Через кого"));
  LMedName = Lbl(t, 690, 195, 350, 15, QString(), AmbFrBottom);
  t->resize(kMW, 220);
  t->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };

  TPrintPanel* h = PageHeaderPP;
  // Draws a heading over Count neighbouring columns and adds up their widths, so it follows
  // changes in the width table: head(0, 2) covers 70 + 60 = 130.
  auto head = [&](int From, int Count, const char* Caption) {
    int w = 0;
    for (int i = From; i < From + Count; ++i) w += kMWd[i];
    Lbl(h, kMX[From], 0, w, 30, QString::fromUtf8(Caption), kBox, taCenter)->SetLayout(tlCenter);
  };
  head(0, 2, "Корреспондирующий счет");
  head(2, 2, "Материальные ценности");
  head(4, 2, "Единица измерения");
  head(6, 2, "Количество");
  head(12, 2, "Номер");
  // This list and the next complement each other: every column has a text in exactly one of them.
  // A text here goes under a group heading, from 30 down with height 45; a text in the next list
  // takes the full 75.
  const char* subs[] = {"счет, субсчет", "код ана- литического учета", "наименование, сорт, размер, марека",
                        "номен- клатурный номер", "код", "наи- мено- вание", "надле жит от- пустить", "отпу- щено",
                        nullptr, nullptr, nullptr, nullptr, "инвен- тарный", "пас- порта", nullptr};
  const char* whole[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Цена, руб. коп.",
                         "Сумма без учета НДС, руб. коп.", "Сумма НДС, руб. коп.", "Всего с учетом НДС, руб. коп.",
                         nullptr, nullptr, "Порядковый номер записи по складской картотеке"};
  for (int i = 0; i < 15; ++i) {
    if (subs[i]) Lbl(h, kMX[i], 30, kMWd[i], 45, QString::fromUtf8(subs[i]), kBox, taCenter)->SetLayout(tlCenter);
    if (whole[i]) Lbl(h, kMX[i], 0, kMWd[i], 75, QString::fromUtf8(whole[i]), kBox, taCenter)->SetLayout(tlCenter);
    // The row of column numbers takes the last 15 of the band's height of 90.
    Lbl(h, kMX[i], 75, kMWd[i], 15, QString::number(i + 1), kBox, taCenter);
  }
  h->resize(kMW, 90);

  TPrintPanel* d = DetailPP;
  QList<TprLabel*> cells;
  // A box is drawn for each of the 15 columns, and indexes 6 to 11, the quantities and amounts,
  // are aligned right. Columns not assigned to a member below, such as the analytic code and the
  // passport number, are printed as empty boxes.
  for (int i = 0; i < 15; ++i) cells << Lbl(d, kMX[i], 0, kMWd[i], 30, QString(), kBox, i >= 6 && i <= 11 ? taRightJustify : taLeftJustify);
  LAccount = cells[0];
  LName = cells[2];
  LNomShifr = cells[3];
  LEdizm = cells[5];
  LQuantity = cells[6];
  LQuantity2 = cells[7];
  LCost = cells[8];
  LSumAll = cells[9];
  LSumNds = cells[10];
  LAll = cells[11];
  LSumNds0 = new TPrShape(d);
  // The mark for a zero tax lies inside the tax cell, 10 in from either side, so it is 70 - 20 =
  // 50 wide. The detail handler shows it only on rows without tax.
  LSumNds0->setGeometry(kMX[10] + 10, 0, kMWd[10] - 20, 30);
  LSumNds0->setObjectName(QStringLiteral("LSumNds0"));
  d->resize(kMW, 30);
  d->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };

  TPrintPanel* f = FooterPP;
  Lbl(f, kMX[4], 0, kMWd[4] + kMWd[5], 18, QStringLiteral("Всего:"), 0, taRightJustify);
  LAllQuantity = Lbl(f, kMX[6], 0, kMWd[6], 18, QString(), kBox, taRightJustify);
  Lbl(f, kMX[7], 0, kMWd[7], 18, QString(), kBox);
  // Prices of different materials are not added up, so the total row has a cross in this column.
  Lbl(f, kMX[8], 0, kMWd[8], 18, QStringLiteral("X"), kBox, taCenter);
  LAllSumAll = Lbl(f, kMX[9], 0, kMWd[9], 18, QString(), kBox, taRightJustify);
  LAllSumNds = Lbl(f, kMX[10], 0, kMWd[10], 18, QString(), kBox, taRightJustify);
  LAllSumNds0 = new TPrShape(f);
  // Counterpart of the mark in the detail band, for the case where the tax of the whole document
  // is zero.
  LAllSumNds0->setGeometry(kMX[10] + 10, 0, kMWd[10] - 20, 18);
  LAllSumNds0->setObjectName(QStringLiteral("LAllSumNds0"));
  LAllAll = Lbl(f, kMX[11], 0, kMWd[11], 18, QString(), kBox, taRightJustify);
  Lbl(f, 0, 28, 110, 15, QStringLiteral("Всего отпущено"));
  LAllLsnStr = Lbl(f, 110, 28, 60, 15, QString(), AmbFrBottom, taCenter);
  Lbl(f, 175, 28, 100, 15, QStringLiteral("наименований"));
  Lbl(f, 280, 28, 70, 15, QStringLiteral("На сумму"));
  LSumProp = Lbl(f, 350, 28, 690, 15, QString(), AmbFrBottom);
  // A second line for the tax in words; the footer handler hides it when there is no tax.
  LNdsProp = Lbl(f, 350, 45, 690, 15, QString(), AmbFrBottom);
  Lbl(f, 0, 70, 120, 15, QStringLiteral("Отпуск разрешил"));
  Lbl(f, 120, 70, 120, 15, QString(), AmbFrBottom);
  Lbl(f, 250, 70, 100, 15, QString(), AmbFrBottom);
  Lbl(f, 360, 70, 130, 15, QString(), AmbFrBottom);
  Lbl(f, 520, 70, 130, 15, QStringLiteral("Главный бухгалтер"));
  Lbl(f, 650, 70, 100, 15, QString(), AmbFrBottom);
  LGlBuh = Lbl(f, 760, 70, 200, 15, QString(), AmbFrBottom);
  Lbl(f, 0, 100, 120, 15, QStringLiteral("Отпустил"));
  LOtpDol = Lbl(f, 120, 100, 120, 15, QString(), AmbFrBottom);
  Lbl(f, 250, 100, 100, 15, QString(), AmbFrBottom);
  LOtpFio = Lbl(f, 360, 100, 130, 15, QString(), AmbFrBottom);
  Lbl(f, 520, 100, 130, 15, QStringLiteral("Получил"));
  Lbl(f, 650, 100, 100, 15, QString(), AmbFrBottom);
  Lbl(f, 760, 100, 200, 15, QString(), AmbFrBottom);
  // The small captions explain the signature lines above them. They are placed by the same x
  // positions, so moving a line means moving its caption.
  QFont small = f->font();
  small.setPixelSize(8);
  for (int x : {120, 650}) Lbl(f, x, 115, 100, 12, QStringLiteral("(должность)"), 0, taCenter)->setFont(small);
  for (int x : {250, 760}) Lbl(f, x, 115, 100, 12, QStringLiteral("(подпись)"), 0, taCenter)->setFont(small);
  Lbl(f, 360, 115, 130, 12, QStringLiteral("(расшифровка подписи)"), 0, taCenter)->setFont(small);
  Lbl(f, 0, 135, 90, 15, QStringLiteral("Примечание"));
  LComm = Lbl(f, 90, 135, 950, 15, QString(), AmbFrBottom);
  f->resize(kMW, 155);
  f->BeforePrint = [this](TPrintPanel&) { FooterPPBeforePrint(); };
  PageFooterPP->resize(kMW, 0);
  PageFooterPP->hide();
}

void TPrint0315007::SetDocKey(int Key) {
  TPrDetailForm::SetDocKey(Key);
  // The account is printed in the chart's print form.
  AssignWaybillQueries(*TitleQR, *DetailQR, Key);
}

// Clears the counters and totals before the first detail row, so a repeated print starts from
// zero. It then fills the heading from the single title row.
void TPrint0315007::TitlePPBeforePrint() {
  TDataSet* q = TitleQR.get();
  FRows = 0;
  FQuantity = Quantity();
  FSum = Currency();
  FNds = Currency();
  LCurFirm->SetCaption(Text(q, "CurFirmName"));
  LOkpo->SetCaption(Text(q, "CurFirmOkpo"));
  lCapt->SetCaption(QStringLiteral("НАКЛАДНАЯ № ") + Text(q, "NumDem"));
  LOsn->SetCaption(Text(q, "Osn"));
  LDateReg->SetCaption(DateToStrDmy(Date(q, "DateReg")));
  LRecipient->SetCaption(Text(q, "RspDstName"));
  LMedName->SetCaption(Text(q, "MedName"));
  LComm->SetCaption(Text(q, "Comm"));
}

void TPrint0315007::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  const int n = Int(q, "n");
  const Currency sum = Money(q, "SumAll"), nds = Money(q, "SumNds");
  // Only materials count towards the number of names and the total quantity. Three materials of 5,
  // 2 and 1 give 3 names and a quantity of 8, however many subtotal or extra rows follow.
  if (n == 0) {
    ++FRows;
    // A blank quantity is replaced by "0", so Parse is never given an empty text.
    FQuantity += Quantity::Parse(Text(q, "Quantity").isEmpty() ? QStringLiteral("0") : Text(q, "Quantity"));
  }
  // The money totals take in every row except the subtotal, which would count the materials a
  // second time. This is wider than the condition above, because further amounts are money without
  // being materials.
  if (n != 1) {
    FSum += sum;
    FNds += nds;
  }
  LName->SetCaption(Text(q, "Name"));
  LNomShifr->SetCaption(Text(q, "NomShifr"));
  LEdizm->SetCaption(Text(q, "Edizm"));
  LQuantity->SetCaption(QtyText(Num(q, "Quantity")));
  LQuantity2->SetCaption(QtyText(Num(q, "Quantity")));
  LCost->SetCaption(MoneyText(Money(q, "Cost"), true));
  LSumAll->SetCaption(MoneyText(sum));
  LSumNds->SetCaption(MoneyText(nds, true));
  // The visibility is set on every row, because the same shape is reused and would otherwise keep
  // the state of the previous row.
  LSumNds0->setVisible(nds.IsZero());
  LAll->SetCaption(MoneyText(sum + nds));
  const QString account = Text(q, "Account");
  // An empty account bypasses the formatting and leaves the cell blank. The other two parts of the
  // account are passed empty, and trimming removes any blanks at the ends.
  LAccount->SetCaption(account.isEmpty() ? QString() : FullAccountText(QString(), account, QString()).trimmed());
}

// Prints what the detail rows have gathered, so it depends on the title having cleared the totals
// and on all rows having passed.
void TPrint0315007::FooterPPBeforePrint() {
  LAllLsnStr->SetCaption(QString::number(FRows));
  LAllQuantity->SetCaption(QtyText(FQuantity.ToDouble(), false));
  LAllSumAll->SetCaption(MoneyText(FSum));
  LAllSumNds->SetCaption(MoneyText(FNds, true));
  LAllSumNds0->setVisible(FNds.IsZero());
  LAllAll->SetCaption(MoneyText(FSum + FNds));
  LSumProp->SetCaption(MoneyInWords(FSum + FNds));
  // Without tax the line is both hidden and emptied. With tax it states the part already contained
  // in the amount above: for 100 plus 20 that line says 120 and this one 20.
  LNdsProp->setVisible(!FNds.IsZero());
  LNdsProp->SetCaption(FNds.IsZero() ? QString() : QStringLiteral("в т.ч. НДС ") + MoneyInWords(FNds));
  // The configuration is looked up when the footer is printed, not when the form is built, so
  // names loaded or edited in between are used. If the entry is missing or of another type, the
  // three labels are left blank.
  auto* cfg = dynamic_cast<TRepCfgNaklMatOut*>(RepCfgList().FindCfg(kNaklMatOut));
  LGlBuh->SetCaption(cfg ? Slashed(ShortenPersonName(cfg->GlBuh)) : QString());
  LOtpDol->SetCaption(cfg ? cfg->OtpDol : QString());
  LOtpFio->SetCaption(cfg ? Slashed(ShortenPersonName(cfg->OtpFio)) : QString());
}

// ---- configuration 0315007 ----

TRepCfgNaklMatOut::TRepCfgNaklMatOut() { OrientationEnabled = false; }

// The result is that of the base class alone. When there is no settings store, the three fields
// keep the values they had.
bool TRepCfgNaklMatOut::Load() {
  const bool ok = TRepCfg::Load();
  if (TAmbSqlIniFile* ini = SettingsStore()) {
    GlBuh = ini->ReadString(kBoot, QStringLiteral("GlBuh"), QString());
    OtpDol = ini->ReadString(kBoot, QStringLiteral("OtpDol"), QString());
    OtpFio = ini->ReadString(kBoot, QStringLiteral("OtpFio"), QString());
  }
  return ok;
}

// Writes the same section and keys that Load reads; a new signatory field has to be added to both
// methods and to both transfer methods of the dialog.
void TRepCfgNaklMatOut::Save() {
  TRepCfg::Save();
  WriteSettingString(kBoot, QStringLiteral("GlBuh"), GlBuh, QString());
  WriteSettingString(kBoot, QStringLiteral("OtpDol"), OtpDol, QString());
  WriteSettingString(kBoot, QStringLiteral("OtpFio"), OtpFio, QString());
}

// Adds a group with the three signatory fields to the common print settings dialog.
TFormRepCfg0315007::TFormRepCfg0315007(QWidget* Parent) : TFormRepCfg(Parent) {
  setWindowTitle(QStringLiteral("Настройка печати"));
  PShortPrint = new QGroupBox(this);
  PShortPrint->setObjectName(QStringLiteral("PShortPrint"));
  auto* form = new QFormLayout(PShortPrint);
  // Creates one named line edit together with its caption row and returns it, so that the transfer
  // methods can reach it through a member.
  auto edit = [&](const char* Name, const char* Caption) {
    auto* e = new QLineEdit(PShortPrint);
    e->setObjectName(QString::fromLatin1(Name));
    form->addRow(QString::fromUtf8(Caption), e);
    return e;
  };
  EGlBuh = edit("EGlBuh", "Гл. бухгалтер");
  EOtpDol = edit("EOtpDol", "Отпустил должность");
  EOtpFio = edit("EOtpFio", "Отпустил ФИО");
  AddControl(PShortPrint);
}

// The base class fills the common fields first, and the orientation is disabled after that so that
// the base call cannot enable it again. The layout has a fixed width, and its configuration also
// turns the orientation choice off.
void TFormRepCfg0315007::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfg::ReadFromCfg(Rec);
  EOrientation->setEnabled(false);
  // A configuration of another type has no signatory fields, so the edits are then left as they
  // are.
  if (auto* cfg = dynamic_cast<TRepCfgNaklMatOut*>(Cfg())) {
    EGlBuh->setText(cfg->GlBuh);
    EOtpDol->setText(cfg->OtpDol);
    EOtpFio->setText(cfg->OtpFio);
  }
}

// Copies the edits back into the configuration object only, without surrounding blanks. Writing
// them to the settings store is the job of TRepCfgNaklMatOut::Save.
void TFormRepCfg0315007::WriteToCfg(TTableRec* Rec) {
  TFormRepCfg::WriteToCfg(Rec);
  if (auto* cfg = dynamic_cast<TRepCfgNaklMatOut*>(Cfg())) {
    cfg->GlBuh = EGlBuh->text().trimmed();
    cfg->OtpDol = EOtpDol->text().trimmed();
    cfg->OtpFio = EOtpFio->text().trimmed();
  }
}

// Makes both layouts available under their configuration names. The second is registered with its
// own configuration class, on which the dynamic_cast in the footer and in the settings dialog
// depends; with the default class the signatories would stay blank.
void RegisterWaybillForms() {
  RegisterRepCfg(kNakl, {.Caption = QStringLiteral("Накладная"), .FormClass = [] { return std::make_unique<TprNaklForm>(); }});
  RegisterRepCfg<TRepCfgNaklMatOut>(kNaklMatOut,
                                    {.Caption = QStringLiteral("Накладная на отпуск материалов на сторону"),
                                     .FormClass = [] { return std::make_unique<TPrint0315007>(); },
                                     .EditFormClass = [] { return std::make_unique<TFormRepCfg0315007>(); }});
}
