/*
 * Builds and prints a reconciliation of invoices and payments with one correspondent over a
 * period. Free functions compute the opening balance and fill a temporary table with the period's
 * documents, and the form then reads that table for its rows and totals. The table therefore has
 * to be built before the form prints, and on the same database session. Names and requisites are
 * loaded separately into the labels. Handlers run before each band prints fill in the amounts,
 * leave the correspondent's columns blank when they are not wanted and fold away the requisites
 * block.
 */
#include "PrRefPayForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "CorRequisites.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "FormLabel.h"
#include "Image.h"
#include "MoneyWords.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "Workplace.h"

namespace {

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;
// Date, number and four amount columns: 70+80+4*90=510, which is kWidth.
const int kW[] = {70, 80, 90, 90, 90, 90};
const int kWidth = 510;

// Every label of this form wraps, single lines too.
TprLabel* Lbl(QWidget* Band, int X, int Y, int W, int H, const QString& Text, TAmbFrameTypes Frame = 0, TAlignment Align = taLeftJustify) {
  TprLabel* l = amb::bill::FormLabel(Band, X, Y, W, H, Text, Frame, Align);
  l->SetWordWrap(true);
  return l;
}

// Left edge of a column, as the sum of the widths before it: X(2)=70+80=150 and X(4)=330. An
// argument of 6 would give the right edge, 510.
int X(int Column) {
  int x = 0;
  for (int i = 0; i < Column; ++i) x += kW[i];
  return x;
}

// An empty name gives an empty text, so no lone slashes are printed.
QString Signature(const QString& Name) { return Name.isEmpty() ? QString() : QStringLiteral("/ ") + Name + QStringLiteral(" /"); }

// SUM over no rows yields NULL in SQL, which is taken as zero here.
Currency Sum(TAmbQuery* Q, int Index) { return Q->Fields(Index)->IsNull() ? Currency() : Q->Fields(Index)->AsCurrency(); }

// The condition lines an invoice or payment of the correspondent meets, before the date.
QStringList SideLines(const TRefPayChoice& C, bool Bills) {
  // With Dir 0 the correspondent is looked for in SprPay and CodePay, otherwise in SprRec and
  // CodeRec. Every line starts with AND, so the result has to follow a WHERE condition, which the
  // callers supply with their date limits.
  const QString side = C.Dir == 0 ? QStringLiteral("Pay") : QStringLiteral("Rec");
  QStringList l{QStringLiteral("AND FlgDir=") + QString::number(C.Dir), QStringLiteral("AND COALESCE(SumPrc,0)<>0")};
  // Invoices and payments have separate place lists; an empty condition adds no line and so sets
  // no limit by place.
  const QString places = PlaceListCondition(QStringLiteral("place"), Bills ? C.PlacesBill : C.PlacesPay);
  if (!places.isEmpty()) l << QStringLiteral("AND ") + places;
  l << QStringLiteral("AND Spr") + side + QLatin1Char('=') + QString::number(C.SprNum) + QStringLiteral(" AND Code") + side + QLatin1Char('=') +
           QString::number(C.Code);
  return l;
}

// Reduces a debit and a credit to one balance on the side that is larger: 500 and 300 become 200
// and 0, while 300 and 500 become 0 and 200. The difference is taken first because both parameters
// are overwritten.
void Net(Currency& Deb, Currency& Cre) {
  const Currency n = Deb - Cre;
  Deb = n >= Currency() ? n : Currency();
  Cre = n >= Currency() ? Currency() : -n;
}

QString Money(const Currency& C) { return FormatCurr(QStringLiteral("#,##0.00"), C); }

}  // namespace

QString RefPayTable() { return QStringLiteral("tmp_RefPay"); }

std::function<QString()> ActSverCommentHook;

// Without a hook the comment is empty. A std::function has to be tested before the call, as
// calling an empty one throws.
QString ActSverComment() { return ActSverCommentHook ? ActSverCommentHook().trimmed() : QString(); }

void RefPayOpeningSaldo(TAmbQuery* Query, const TRefPayChoice& C, Currency& Deb, Currency& Cre) {
  // Documents without a date count towards the opening balance. They cannot appear in the period
  // as well, because comparisons with NULL do not hold there. A document dated exactly DateBeg
  // belongs to the period.
  const QString before = QStringLiteral("WHERE (DateReg IS NULL OR DateReg<") + SqlDateLiteral(C.DateBeg) + QLatin1Char(')');
  Currency bills, pays;
  RunQueryLines(Query, true, QStringList{QStringLiteral("SELECT SUM(SumPrc) FROM Bill"), before} + SideLines(C, true));
  // The sum is taken before the query is closed, since the same object then runs the SQL for
  // payments.
  bills = Sum(Query, 0);
  Query->Close();
  RunQueryLines(Query, true, QStringList{QStringLiteral("SELECT SUM(SumPrc) FROM Pay"), before} + SideLines(C, false));
  pays = Sum(Query, 0);
  Query->Close();
  // With Dir 0 invoices are the debit and payments the credit; the other direction swaps them. For
  // Dir 0, invoices of 1000 against payments of 1200 give a debit of 0 and a credit of 200.
  Deb = C.Dir == 0 ? bills : pays;
  Cre = C.Dir == 0 ? pays : bills;
  Net(Deb, Cre);
}

void BuildRefPayTable(TAmbQuery* Query, const TRefPayChoice& C) {
  const QString t = RefPayTable();
  const QString period = QStringLiteral("WHERE DateReg>=") + SqlDateLiteral(C.DateBeg) + QStringLiteral(" AND DateReg<=") + SqlDateLiteral(C.DateEnd);
  // The number is aligned to 10 characters because the form sorts it as text, where an unaligned
  // 10 would come before 9.
  const QString num = SqlRightAlignExpr(QStringLiteral("NumReg"), 10);
  // Outgoing: an invoice is own debit and the correspondent's credit, a payment the reverse.
  const QString asDebit = QStringLiteral("SumPrc,NULL,NULL,SumPrc");
  // The four values stand in the order SumDebRec, SumCreRec, SumDebPay, SumCrePay. The inserts
  // name no columns, so this order must match the CREATE statement. With Dir 0 an invoice of 100
  // puts 100 into SumDebRec and SumCrePay.
  const QString asCredit = QStringLiteral("NULL,SumPrc,SumPrc,NULL");
  // The table is recreated on every call, so rows of an earlier correspondent or period do not mix
  // with the new ones.
  RunQueryLines(Query, false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + t +
                     QStringLiteral("(EmpCode INT NULL, NumReg VARCHAR(15) NULL, DateReg TIMESTAMP(0) NULL, SumDebRec NUMERIC(19,4) NULL,"
                                    " SumCreRec NUMERIC(19,4) NULL, SumDebPay NUMERIC(19,4) NULL, SumCrePay NUMERIC(19,4) NULL)")});
  RunQueryLines(Query, false,
                QStringList{QStringLiteral("INSERT INTO ") + t, QStringLiteral("SELECT EmpCode,") + num + QStringLiteral(",DateReg,") +
                                                                    (C.Dir == 0 ? asDebit : asCredit) + QStringLiteral(" FROM bill"),
                            period} +
                    SideLines(C, true));
  // Payments are stored with employee code 0, which keeps them out of the inspector lookup in
  // Print; that lookup wants a code above 0.
  RunQueryLines(Query, false,
                QStringList{QStringLiteral("INSERT INTO ") + t, QStringLiteral("SELECT 0,") + num + QStringLiteral(",DateReg,") +
                                                                    (C.Dir == 0 ? asCredit : asDebit) + QStringLiteral(" FROM Pay"),
                            period} +
                    SideLines(C, false));
}

TprRefPayForm::TprRefPayForm() : FTemp(std::make_unique<TAmbQuery>()) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(kWidth, band->height());
  }
  // There may be no current workplace, in which case empty names are used for the signatures.
  TCustomArm* arm = CurrentArm();
  const QString boss = Signature(ShortenPersonName(arm ? arm->HeadName : QString()));
  const QString glBuh = Signature(ShortenPersonName(arm ? arm->ChiefAccName : QString()));

  auto* title = Lbl(TitlePP, 0, 0, kWidth, 20, QStringLiteral("АКТ СВЕРКИ РАСЧЕТОВ"), 0, taCenter);
  QFont big = font;
  big.setPixelSize(14);
  big.setBold(true);
  title->setFont(big);
  Lbl(TitlePP, 0, 24, kWidth, 14, QStringLiteral("Мы, нижеподписавшиеся, бухгалтер предприятия"));
  lRecName = Lbl(TitlePP, 0, 38, kWidth, 28, QString());
  Lbl(TitlePP, 0, 66, kWidth, 14, QStringLiteral("и бухгалтер предприятия"));
  lPayName = Lbl(TitlePP, 0, 80, kWidth, 28, QString());
  Lbl(TitlePP, 0, 108, 200, 14, QStringLiteral("провели сверку расчетов за период с"));
  lDateBeg = Lbl(TitlePP, 200, 108, 110, 14, QString());
  Lbl(TitlePP, 310, 108, 20, 14, QStringLiteral("по"));
  lDateEnd = Lbl(TitlePP, 330, 108, 110, 14, QString());
  Lbl(TitlePP, 0, 124, kWidth, 14, QStringLiteral("При сверке оказалось:"));
  TitlePP->resize(kWidth, 140);

  Lbl(PageHeaderPP, 0, 0, X(2), 16, QStringLiteral("Документ"), kBox, taCenter);
  Lbl(PageHeaderPP, X(2), 0, kW[2] + kW[3], 16, QStringLiteral("По данным предприятия"), kBox, taCenter);
  Lbl(PageHeaderPP, X(4), 0, kW[4] + kW[5], 16, QStringLiteral("По данным корреспондента"), kBox, taCenter);
  const char* heads[] = {"Дата", "Номер", "Дебет", "Кредит", "Дебет", "Кредит"};
  for (int i = 0; i < 6; ++i) Lbl(PageHeaderPP, X(i), 16, kW[i], 16, QString::fromUtf8(heads[i]), kBox, taCenter);
  // The opening balance row is 28 high and starts under two header rows of 16, which gives the
  // band its height of 60. It belongs to the page header and so is filled in
  // PageHeaderBeforePrint.
  LSaldoBeg = Lbl(PageHeaderPP, 0, 32, X(2), 28, QString(), kBox);
  LDebBeg = Lbl(PageHeaderPP, X(2), 32, kW[2], 28, QString(), kBox, taRightJustify);
  LCreBeg = Lbl(PageHeaderPP, X(3), 32, kW[3], 28, QString(), kBox, taRightJustify);
  LDebBeg1 = Lbl(PageHeaderPP, X(4), 32, kW[4], 28, QString(), kBox, taRightJustify);
  LCreBeg1 = Lbl(PageHeaderPP, X(5), 32, kW[5], 28, QString(), kBox, taRightJustify);
  PageHeaderPP->resize(kWidth, 60);
  PageHeaderPP->BeforePrint = [this](TPrintPanel&) { PageHeaderBeforePrint(); };

  // Cells 0 and 1 hold the date and number, 2 to 5 the amounts. DetailBeforePrint relies on this
  // when it writes amount i into cell i+2.
  for (int i = 0; i < 6; ++i) FCells[i] = Lbl(DetailPP, X(i), 0, kW[i], 16, QString(), kBox, i == 0 ? taLeftJustify : taRightJustify);
  DetailPP->resize(kWidth, 16);
  DetailPP->BeforePrint = [this](TPrintPanel&) { DetailBeforePrint(); };

  Lbl(FooterPP, 0, 0, X(2), 16, QStringLiteral("Итого:"), kBox);
  TotSumDebRec = Lbl(FooterPP, X(2), 0, kW[2], 16, QString(), kBox, taRightJustify);
  TotSumCreRec = Lbl(FooterPP, X(3), 0, kW[3], 16, QString(), kBox, taRightJustify);
  TotSumDebPay = Lbl(FooterPP, X(4), 0, kW[4], 16, QString(), kBox, taRightJustify);
  TotSumCrePay = Lbl(FooterPP, X(5), 0, kW[5], 16, QString(), kBox, taRightJustify);
  LSaldoEnd = Lbl(FooterPP, 0, 16, X(2), 28, QString(), kBox);
  LDebEnd = Lbl(FooterPP, X(2), 16, kW[2], 28, QString(), kBox, taRightJustify);
  LCreEnd = Lbl(FooterPP, X(3), 16, kW[3], 28, QString(), kBox, taRightJustify);
  LDebEnd1 = Lbl(FooterPP, X(4), 16, kW[4], 28, QString(), kBox, taRightJustify);
  LCreEnd1 = Lbl(FooterPP, X(5), 16, kW[5], 28, QString(), kBox, taRightJustify);
  LDebWordsCapt = Lbl(FooterPP, 0, 50, 110, 28, QStringLiteral("Итого по дебету:"));
  LDebWords = Lbl(FooterPP, 110, 50, kWidth - 110, 28, QString());
  LCreWordsCapt = Lbl(FooterPP, 0, 78, 110, 28, QStringLiteral("Итого по кредиту:"));
  LCreWords = Lbl(FooterPP, 110, 78, kWidth - 110, 28, QString());
  // The object name lComment marks this caption, whereas the member LComment is the text beside
  // it. FooterBeforePrint finds the caption by that name to hide both together.
  Lbl(FooterPP, 0, 108, 80, 14, QStringLiteral("Примечание:"))->setObjectName(QStringLiteral("lComment"));
  LComment = Lbl(FooterPP, 80, 108, kWidth - 80, 56, QString());
  LInspCapt = Lbl(FooterPP, 0, 166, 80, 14, QStringLiteral("Инспектор:"));
  LInsp = Lbl(FooterPP, 80, 166, 250, 14, QString());
  // The requisites block; without RecVisible it folds and what stands below moves up.
  const int rq = 186;
  const char* caps[] = {"ИНН:", "КПП:", "Р/С:", "Банк:", "Кор/С:", "БИК:"};
  // The two arrays run in the order of the captions above, and FillSides lists its fields in the
  // same order. A new requisite has to be inserted at the same place in all of them.
  TprLabel** own[] = {&eInnRec, &eKppRec, &eAccountRec, &eBankRec, &eKaBankRec, &eMFORec};
  TprLabel** cor[] = {&eInnRec1, &eKppRec1, &eAccountRec1, &eBankRec1, &eKaBankRec1, &eMFORec1};
  for (int i = 0; i < 6; ++i) {
    const int y = rq + i * 14;
    // The first widget added is a caption at the top of the block. FooterBeforePrint takes the
    // block's position from it, so it must remain first in the list.
    FRequisites << Lbl(FooterPP, 0, y, 45, 14, QString::fromUtf8(caps[i])) << Lbl(FooterPP, 260, y, 45, 14, QString::fromUtf8(caps[i]));
    *own[i] = Lbl(FooterPP, 45, y, 205, 14, QString());
    *cor[i] = Lbl(FooterPP, 305, y, 205, 14, QString());
    FRequisites << *own[i] << *cor[i];
  }
  // Six rows of 14 and a gap of 6 make 90. The signatures therefore start at 186+90=276, or at 186
  // once the block is folded.
  FRequisitesHeight = 6 * 14 + 6;
  const int sg = rq + FRequisitesHeight;
  Lbl(FooterPP, 0, sg, 120, 14, QStringLiteral("Руководитель"));
  LBoss = Lbl(FooterPP, 120, sg, 130, 14, boss);
  Lbl(FooterPP, 260, sg, 120, 14, QStringLiteral("Руководитель"));
  LBoss1 = Lbl(FooterPP, 380, sg, 130, 14, QString());
  Lbl(FooterPP, 0, sg + 18, 120, 14, QStringLiteral("Главный бухгалтер"));
  LGlBuh = Lbl(FooterPP, 120, sg + 18, 130, 14, glBuh);
  Lbl(FooterPP, 260, sg + 18, 120, 14, QStringLiteral("Главный бухгалтер"));
  LGlBuh1 = Lbl(FooterPP, 380, sg + 18, 130, 14, QString());
  // Pictures start hidden and appear when SetMailPictures supplies them. Being created after the
  // labels, they lie above them in the stacking order.
  const auto image = [this](const char* Name, int X, int Y, int W, int H) {
    auto* i = new TImage(FooterPP);
    i->setObjectName(QLatin1String(Name));
    i->setGeometry(X, Y, W, H);
    i->SetStretch(true);
    i->SetTransparent(true);
    i->hide();
    return i;
  };
  ImagePodpis = image("ImagePodpis", 140, sg - 8, 80, 24);
  ImagePodpisBuh = image("ImagePodpisBuh", 140, sg + 10, 80, 24);
  ImageSeal = image("ImageSeal", 20, sg - 10, 90, 90);
  FooterPP->resize(kWidth, sg + 80);
  FooterPP->BeforePrint = [this](TPrintPanel&) { FooterBeforePrint(); };
  PageFooterPP->resize(kWidth, 0);
  PageFooterPP->hide();

  DetailQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetParamCheck(false);
  // The text can be assigned before the table exists, because the table is needed only when the
  // query is opened.
  DetailQR->SQL().Assign({QStringLiteral("SELECT * FROM ") + RefPayTable(), QStringLiteral("ORDER BY DateReg,NumReg")});
  FTemp->SetDatabaseName(DetailQR->DatabaseName());
  FTemp->SetParamCheck(false);
  Orientation = 0;
}

TprRefPayForm::~TprRefPayForm() = default;

bool TprRefPayForm::Print(bool Preview) {
  TAmbQuery* q = FTemp.get();
  // Totals are read once before printing starts, and FSum keeps the column order of this SELECT:
  // own debit and credit, then the correspondent's debit and credit.
  RunQueryLines(q, true, {QStringLiteral("SELECT SUM(SumDebRec),SUM(SumCreRec),SUM(SumDebPay),SUM(SumCrePay) FROM ") + RefPayTable()});
  for (int i = 0; i < 4; ++i) FSum[i] = Sum(q, i);
  q->Close();
  // Cleared first so that a repeated print does not show the inspector of the previous one.
  FInsp.clear();
  if (EmpVisible) {
    // Takes the employee of the latest dated document that has one; undated documents come last.
    // When the employee is not found, the outer join still returns the row and the name is checked
    // for NULL.
    RunQueryLines(q, true,
                  {QStringLiteral("SELECT ") + EmployeeNameSql(QStringLiteral("Emp")) + QStringLiteral(" AS Name, tmp.DateReg"), QStringLiteral("FROM ") + RefPayTable() + QStringLiteral(" tmp"),
                   QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.KeyEmp=tmp.EmpCode"), QStringLiteral("WHERE COALESCE(tmp.EmpCode,0)>0"),
                   QStringLiteral("ORDER BY tmp.DateReg DESC NULLS LAST LIMIT 1")});
    if (!q->Eof() && !q->Fields(0)->IsNull()) FInsp = q->Fields(0)->AsString().trimmed();
    q->Close();
  }
  return TPrForm::RunPrintMode(nullptr, Preview, this);
}

void TprRefPayForm::PageHeaderBeforePrint() {
  // Netting works on copies, so DebBeg and CreBeg keep the values the caller set and the page
  // header can be printed many times with the same result.
  Currency deb = DebBeg, cre = CreBeg;
  Net(deb, cre);
  LDebBeg->SetCaption(FormatCurr(QStringLiteral("#,##0.00"), deb));
  LCreBeg->SetCaption(FormatCurr(QStringLiteral("#,##0.00"), cre));
  LDebBeg1->SetCaption(ClientVisible ? LDebBeg->Caption() : QString());
  LCreBeg1->SetCaption(ClientVisible ? LCreBeg->Caption() : QString());
}

void TprRefPayForm::DetailBeforePrint() {
  TDataSet* d = DetailQR.get();
  TField* date = d->FindField(QStringLiteral("DateReg"));
  // A missing date leaves the cell blank, as undated rows have no value to format.
  FCells[0]->SetCaption(date && !date->IsNull() ? DateToStrDmy(date->AsDateTime()) : QString());
  FCells[1]->SetCaption(d->FieldByName(QStringLiteral("NumReg"))->AsString());
  const char* sums[] = {"SumDebRec", "SumCreRec", "SumDebPay", "SumCrePay"};
  for (int i = 0; i < 4; ++i) {
    TField* f = d->FieldByName(QLatin1String(sums[i]));
    // The own amounts are shown regardless of ClientVisible, the correspondent's depend on it.
    // NULL stays blank instead of 0.00, so an invoice or payment fills just one cell of each pair.
    FCells[i + 2]->SetCaption((i < 2 || ClientVisible) && !f->IsNull() ? Money(f->AsCurrency()) : QString());
  }
}

void TprRefPayForm::SetMailPictures(const QPixmap& Seal, const QPixmap& Head, const QPixmap& ChiefAcc) {
  const std::pair<TImage*, const QPixmap*> pictures[] = {{ImageSeal, &Seal}, {ImagePodpis, &Head}, {ImagePodpisBuh, &ChiefAcc}};
  for (const auto& [image, picture] : pictures) {
    image->SetPicture(*picture);
    // An empty pixmap hides its image again, so a picture from an earlier call does not remain on
    // the form.
    image->setVisible(!picture->isNull());
  }
}

// Fills the names and requisites of both sides through one query object, so each result is read
// completely before it is closed and replaced by the next.
void TprRefPayForm::FillSides(int SprNum, int Code, const QString& Name, bool InnKpp) {
  TAmbQuery* q = FTemp.get();
  q->Close();
  CorrespondentRequisitesQuery(q, SprNum, Code);
  const QString corName = RequisiteText(q, "Name");
  // A name given by the caller replaces both the name and the address from the database.
  lPayName->SetCaption(Name.isEmpty() ? corName + QLatin1Char(' ') + RequisiteText(q, "Address") : Name);
  if (SprNum == 1) {
    const char* fields[] = {"INN", "KPP", "Account", "NameBank", "Kabank", "MFO"};
    TprLabel* cor[] = {eInnRec1, eKppRec1, eAccountRec1, eBankRec1, eKaBankRec1, eMFORec1};
    for (int i = 0; i < 6; ++i) cor[i]->SetCaption(RequisiteText(q, fields[i]));
  }
  q->Close();
  // The signatories are looked up for a correspondent from Firm with a code. When no row is found,
  // PayBoss and PayGlBuh keep the values they had.
  if (SprNum == 1 && Code != 0) {
    RunQueryLines(q, true, {QStringLiteral("SELECT FIO, BuhFIO FROM Firm WHERE Code=") + SqlIntLiteral(Code)});
    if (!q->Eof()) {
      PayBoss = PersonInitials(RequisiteText(q, "FIO"));
      PayGlBuh = PersonInitials(RequisiteText(q, "BuhFIO"));
    }
    q->Close();
  }
  RunQueryLines(q, true, {QStringLiteral("SELECT * FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode())});
  if (!q->Eof()) {
    QString name = RequisiteText(q, "Name") + QLatin1Char(' ') + RequisiteText(q, "Address");
    if (InnKpp) name += QStringLiteral("  ИНН ") + RequisiteText(q, "Inn") + QStringLiteral(" КПП ") + RequisiteText(q, "Kpp");
    lRecName->SetCaption(name);
    const char* fields[] = {"INN", "KPP", "Account", "NameBank", "Kabank", "MFO"};
    TprLabel* own[] = {eInnRec, eKppRec, eAccountRec, eBankRec, eKaBankRec, eMFORec};
    for (int i = 0; i < 6; ++i) own[i]->SetCaption(RequisiteText(q, fields[i]));
  }
  q->Close();
}

void TprRefPayForm::FooterBeforePrint() {
  // The flag makes the fold happen once. Handlers can run for several prints of one form, and a
  // second pass would move the signatures up by another 90.
  if (!RecVisible && !FRequisitesFolded) {
    FRequisitesFolded = true;
    // The block ends at 186+90=276, and widgets from 264 down move up. The margin of 12 takes in
    // the seal at 266 and the signature at 268, which start above the signature line, while the
    // last requisite row at 256 stays put.
    const int below = FRequisites.first()->y() + FRequisitesHeight;
    for (QWidget* w : FRequisites) w->hide();
    for (QWidget* w : FooterPP->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (w->y() >= below - 12) w->move(w->x(), w->y() - FRequisitesHeight);
    FooterPP->resize(FooterPP->width(), FooterPP->height() - FRequisitesHeight);
  }
  LBoss1->SetCaption(Signature(PayBoss));
  LGlBuh1->SetCaption(Signature(PayGlBuh));
  TotSumDebRec->SetCaption(Money(FSum[0]));
  TotSumCreRec->SetCaption(Money(FSum[1]));
  Currency deb = DebBeg, cre = CreBeg;
  Net(deb, cre);
  // Closing balance as one signed number, positive for debit. With an opening debit of 200, debits
  // of 1000 and credits of 1500 it is 200+1000-0-1500=-300.
  const Currency end = deb + FSum[0] - cre - FSum[1];
  Currency debEnd = end, creEnd;
  // creEnd starts at zero, so Net merely moves the number to its side: -300 becomes a debit of 0
  // and a credit of 300.
  Net(debEnd, creEnd);
  LDebEnd->SetCaption(Money(debEnd));
  LCreEnd->SetCaption(Money(creEnd));
  TotSumDebPay->SetCaption(ClientVisible ? Money(FSum[2]) : QString());
  TotSumCrePay->SetCaption(ClientVisible ? Money(FSum[3]) : QString());
  LDebEnd1->SetCaption(ClientVisible ? LDebEnd->Caption() : QString());
  LCreEnd1->SetCaption(ClientVisible ? LCreEnd->Caption() : QString());
  LDebWordsCapt->setVisible(ClientVisible);
  LDebWords->setVisible(ClientVisible);
  // With the correspondent's columns shown, the two lines spell out the totals of those columns.
  // Otherwise the debit line is hidden and the credit line is reused for the closing balance.
  if (ClientVisible) {
    LDebWords->SetCaption(MoneyInWords(FSum[2]));
    LCreWordsCapt->SetCaption(QStringLiteral("Итого по кредиту:"));
    LCreWords->SetCaption(MoneyInWords(FSum[3]));
  } else {
    LCreWordsCapt->SetCaption(QStringLiteral("Сальдо:"));
    // A negative balance is spelled from its absolute value behind the word for minus, in lower
    // case because it no longer starts the sentence. So -300 is written as minus and the words for
    // 300.
    LCreWords->SetCaption(end < Currency() ? QStringLiteral("Минус ") + MoneyInWords(-end).toLower() : MoneyInWords(end));
  }
  // A comment made of spaces counts as none, and then the caption disappears together with the
  // text.
  const bool comment = !Comment.trimmed().isEmpty();
  LComment->SetCaption(Comment.trimmed());
  LComment->setVisible(comment);
  if (auto* c = FooterPP->findChild<TprLabel*>(QStringLiteral("lComment"))) c->setVisible(comment);
  LInspCapt->setVisible(EmpVisible);
  LInsp->setVisible(EmpVisible);
  LInsp->SetCaption(FInsp);
}
