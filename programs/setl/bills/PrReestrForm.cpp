/*
 * Prints the register of a packet's collection documents: a title with the supplier, its bank, the
 * count and the sum, then one numbered row per document and a signature footer. AskRegisterNumber
 * gets the number from a small dialog. The form's constructor lays out the bands and writes the
 * SQL of both queries, while the caller supplies number, date, count and sum through the setters.
 * Supplier and row labels are filled later by the BeforePrint handlers, which share the FRow
 * counter. PreparePrint has to succeed before PrintPrepared, because it loads the margins that
 * PrintPrepared applies.
 */
#include "PrReestrForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DataSetUtils.h"
#include "DateTexts.h"
#include "DialogButtons.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "MoneyWords.h"
#include "PSFStdVForm.h"
#include "PacketTable.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SetlParameters.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using amb::bill::act::DBText;
using amb::bill::act::kPx10;
using amb::bill::act::kPx8;
using amb::bill::act::Label;

namespace {

const QString kCfg = QStringLiteral("PTReestr");

// Trimmed text of a column, so padding from the database doesn't widen the joined captions below.
QString Field(TDataSet* D, const char* Name) { return DataSetFieldStr(D, QLatin1String(Name)).trimmed(); }

// The value carries nothing; its initializer registers the configuration at program start. It must
// stay below kCfg, because objects of one source file are initialized from top to bottom and the
// registration uses that name.
const bool kRegistered = [] {
  RegisterRegisterConfig();
  return true;
}();

}  // namespace

TReestrNumForm::TReestrNumForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("ReestrNumForm"));
  setWindowTitle(QStringLiteral("Печать Реестра"));
  auto* v = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Номер Реестра:"), this));
  ReestrNum = new QLineEdit(QStringLiteral("1"), this);
  ReestrNum->setObjectName(QStringLiteral("ReestrNum"));
  // Nine digits at most keeps the typed number within an int. The validator still lets the field
  // be left empty, which is why AskRegisterNumber checks the conversion as well.
  ReestrNum->setValidator(new QIntValidator(0, 999999999, ReestrNum));
  row->addWidget(ReestrNum);
  v->addLayout(row);
  AddOkCancelRow(this, v, QStringLiteral("Выполнить"), QStringLiteral("Выход"), BtnOk, BtnCancel);
}

// Number is written only after both the OK result and a successful conversion, so the caller's
// value survives a cancel or an empty field.
bool AskRegisterNumber(int& Number) {
  TReestrNumForm form;
  if (form.ShowModal() != mrOk) return false;
  bool ok = false;
  const int n = form.ReestrNum->text().trimmed().toInt(&ok);
  if (!ok) return false;
  Number = n;
  return true;
}

void RegisterRegisterConfig() { RegisterRepCfg(kCfg, {.Caption = QStringLiteral("Реестр требований")}); }

// Builds the bands in print order and ends with the SQL. Fixed wording is added with no object
// name, while labels whose text changes are kept in members for the setters and the handlers.
TPrReestrForm::TPrReestrForm() {
  Orientation = 0;
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  constexpr TAmbFrameTypes box = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;
  const int px = kPx8;

  // ---- title: the supplier, its bank, the count and the sum ----
  TPrintPanel* t = TitlePP;
  Label(t, 560, 4, 150, 16, QStringLiteral("0401014"), nullptr, taRightJustify, px, false, box);
  Label(t, 200, 28, 120, 20, QStringLiteral("Р Е Е С Т Р"), nullptr, taLeftJustify, kPx10, true);
  Label(t, 330, 28, 20, 20, QStringLiteral("№"), nullptr, taLeftJustify, kPx10, true);
  lReestrNum = Label(t, 352, 28, 60, 20, QString(), "lReestrNum", taLeftJustify, kPx10, true);
  Label(t, 420, 28, 24, 20, QStringLiteral("от"), nullptr, taLeftJustify, kPx10);
  Label(t, 446, 28, 8, 20, QStringLiteral("\""), nullptr, taLeftJustify, kPx10);
  lDay = Label(t, 454, 28, 22, 20, QString(), "lDay", taCenter, kPx10);
  Label(t, 476, 28, 8, 20, QStringLiteral("\""), nullptr, taLeftJustify, kPx10);
  lMonth = Label(t, 488, 28, 90, 20, QString(), "lMonth", taCenter, kPx10);
  lYear = Label(t, 580, 28, 60, 20, QString(), "lYear", taLeftJustify, kPx10);
  Label(t, 140, 52, 460, 18, QStringLiteral("ПЕРЕДАННЫХ НА ИНКАССО РАСЧЕТНЫХ ДОКУМЕНТОВ"), nullptr, taCenter, kPx10, true);
  Label(t, 14, 80, 150, 14, QStringLiteral("Поставщик (взыскатель)"), nullptr, taLeftJustify, px);
  lName1 = Label(t, 170, 80, 540, 14, QString(), "lName1", taLeftJustify, px, false, AmbFrBottom);
  lName2 = Label(t, 170, 96, 540, 14, QString(), "lName2", taLeftJustify, px, false, AmbFrBottom);
  Label(t, 14, 116, 150, 14, QStringLiteral("Обслуживающий банк"), nullptr, taLeftJustify, px);
  lNameBank1 = Label(t, 170, 116, 540, 14, QString(), "lNameBank1", taLeftJustify, px, false, AmbFrBottom);
  lNameBank2 = Label(t, 170, 132, 540, 14, QString(), "lNameBank2", taLeftJustify, px, false, AmbFrBottom);
  Label(t, 14, 156, 420, 14, QStringLiteral("Представляем на инкассо в Ваш банк расчетные документы в количестве"), nullptr,
        taLeftJustify, px);
  lCountDoc = Label(t, 436, 156, 60, 14, QString(), "lCountDoc", taCenter, px, false, AmbFrBottom);
  Label(t, 500, 156, 60, 14, QStringLiteral("на сумму"), nullptr, taLeftJustify, px);
  lSum = Label(t, 560, 156, 150, 14, QString(), "lSum", taRightJustify, px, false, AmbFrBottom);
  Label(t, 14, 176, 150, 14, QStringLiteral("Сумма прописью"), nullptr, taLeftJustify, px);
  lProp1 = Label(t, 170, 176, 540, 14, QString(), "lProp1", taLeftJustify, px, false, AmbFrBottom);
  lProp2 = Label(t, 170, 192, 540, 14, QString(), "lProp2", taLeftJustify, px, false, AmbFrBottom);
  t->resize(729, 216);
  t->SetQuery(TitleQR.get());
  // The title prints before the rows, so resetting the counter here makes a repeated print of the
  // same form start again from row 1.
  t->BeforePrint = [this](TPrintPanel&) {
    FRow = 0;
    TAmbQuery* q = TitleQR.get();
    amb::bill::act::Split({lName1, lName2}, Field(q, "Name"));
    // Bank name, BIK and branch are joined before the split, so a long bank name can run on to the
    // second line and push the rest along with it.
    amb::bill::act::Split({lNameBank1, lNameBank2},
                          Field(q, "NameBank") + QStringLiteral(", БИК ") + Field(q, "Bik") + QLatin1Char(' ') + Field(q, "BranchBank"));
  };

  // ---- page header: six numbered columns ----
  TPrintPanel* h = PageHeaderPP;
  struct TCol {
    int X, W;
    const char* A;
    const char* B;
  };
  // Each column starts where the one before it ends: 14+40=54, 54+40=94, 94+180=274, 274+110=384,
  // 384+200=584. The detail band repeats these positions and widths as plain numbers, so a change
  // here has to be made there too or the grid lines no longer meet.
  static const TCol cols[] = {{14, 40, "№", "п/п"},           {54, 40, "Вид", "оп."},     {94, 180, "Номер и дата", "документа"},
                              {274, 110, "БИК банка", "плательщика"}, {384, 200, "Счет плательщика", ""}, {584, 126, "Сумма", ""}};
  int i = 1;
  for (const TCol& c : cols) {
    // The upper caption has no bottom border and the lower one no top border, so the two lines
    // read as a single cell.
    Label(h, c.X, 0, c.W, 14, QString::fromUtf8(c.A), nullptr, taCenter, px, true, AmbFrTop | AmbFrLeft | AmbFrRight);
    Label(h, c.X, 14, c.W, 14, QString::fromUtf8(c.B), nullptr, taCenter, px, true, AmbFrBottom | AmbFrLeft | AmbFrRight);
    Label(h, c.X, 28, c.W, 14, QString::number(i++), nullptr, taCenter, px, false, box);
  }
  h->resize(729, 42);

  // ---- one row per requirement ----
  TPrintPanel* d = DetailPP;
  lNum = Label(d, 14, 0, 40, 16, QString(), "lNum", taCenter, px, false, box);
  lOper = Label(d, 54, 0, 40, 16, QString(), "lOper", taCenter, px, false, box);
  lNumDocName = Label(d, 94, 0, 180, 16, QString(), "lNumDocName", taLeftJustify, px, false, box);
  // Three empty framed boxes draw the grid, and the data fields lie inside them with a small
  // inset: the box at 274, 110 wide, holds a field at 276, 106 wide. That keeps the text off the
  // border.
  Label(d, 274, 0, 110, 16, QString(), nullptr, taLeftJustify, px, false, box);
  Label(d, 384, 0, 200, 16, QString(), nullptr, taLeftJustify, px, false, box);
  Label(d, 584, 0, 126, 16, QString(), nullptr, taLeftJustify, px, false, box);
  DBText(d, DetailDS.get(), "BikPay", 276, 1, 106, 14);
  DBText(d, DetailDS.get(), "AccPay", 386, 1, 196, 14);
  DBText(d, DetailDS.get(), "SumPrc", 586, 1, 120, 14)->SetAlignment(taRightJustify);
  d->resize(729, 16);
  d->SetQuery(DetailQR.get());
  // Runs before a row is printed, with DetailQR standing on that row. FRow is raised first, so the
  // first row shows 1.
  d->BeforePrint = [this](TPrintPanel&) {
    TAmbQuery* q = DetailQR.get();
    lNum->SetCaption(QString::number(++FRow));
    // The operation kind comes from the shared payment settings and not from the row's own data.
    lOper->SetCaption(PltTrebPorAddPP().OperKind);
    const TDateTime date = amb::bill::act::Date(q, "DateReg");
    lNumDocName->SetCaption(QStringLiteral("№ ") + Field(q, "NumReg") + QStringLiteral("  ") +
                            DateToStrDmy(date));
  };
  // The row numbers are counted while printing, so they follow this order and not the order of
  // entry in the packet.
  DetailQR->SQL().Assign({QStringLiteral("Select * from ") + QString::fromLatin1(kPacketTable), QStringLiteral("Order By numreg")});

  // ---- footer ----
  TPrintPanel* f = FooterPP;
  Label(f, 14, 16, 100, 14, QStringLiteral("Подписи"), nullptr, taLeftJustify, px);
  Label(f, 14, 46, 100, 14, QStringLiteral("М.П."), nullptr, taLeftJustify, px);
  Label(f, 480, 16, 200, 14, QStringLiteral("Отметки банка"), nullptr, taLeftJustify, px);
  f->resize(729, 70);
  PageFooterPP->hide();

  // The supplier: the correspondent firm with the own INN and name in parentheses, and the
  // correspondent's bank, when the own firm pays through one.
  const QString db = CurrentDatabaseName();
  // Databases differ in whether Firm has this column. Where it is absent an empty SQL literal
  // takes its place, so the result still has a BranchBank field for the title handler to read.
  const QString branch = ColumnExists(db, QStringLiteral("Firm"), QStringLiteral("BranchBank")) ? QStringLiteral("BranchBank") : QStringLiteral("''");
  const QString own = SqlIntLiteral(CurrentFirmCode());
  bool viaCor = false;
  // The column is checked first because naming an absent one would fail the query. The join then
  // demands that the correspondent's code matches a real Firm row; an empty or dangling code gives
  // no row and leaves the plain supplier.
  if (ColumnExists(db, QStringLiteral("Firm"), QStringLiteral("CorFirm"))) {
    TAmbQuery q;
    q.SetDatabaseName(db);
    q.SetParamCheck(false);
    RunQueryLines(&q, true, {QStringLiteral("SELECT 1 FROM Firm own JOIN Firm cor ON cor.Code=own.CorFirm WHERE own.Code=") + own});
    viaCor = !q.IsEmpty();
    q.Close();
  }
  // In SQL, joining text with NULL gives NULL, so COALESCE keeps the name when the own INN is
  // empty. The branch gets the cor. prefix only when it is a column, since a prefixed literal
  // would not be valid SQL. Both variants return the same four field names.
  if (viaCor)
    TitleQR->SQL().Assign({QStringLiteral("SELECT"),
                           QStringLiteral("cor.Name||' ('||COALESCE(own.Inn,'')||' '||COALESCE(own.Name,'')||')' AS Name, cor.NameBank AS NameBank,"),
                           QStringLiteral("cor.Mfo AS Bik, ") + (branch == QLatin1String("''") ? branch : QStringLiteral("cor.") + branch) +
                               QStringLiteral(" AS BranchBank"),
                           QStringLiteral("FROM Firm own JOIN Firm cor ON cor.Code=own.CorFirm"), QStringLiteral("WHERE own.Code=") + own});
  else
    TitleQR->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Name, NameBank, Mfo Bik,") + branch + QStringLiteral(" BranchBank"),
                           QStringLiteral("FROM Firm"), QStringLiteral("WHERE Code=") + own});
  TitleQR->SetParamCheck(false);
  DetailQR->SetParamCheck(false);
}

void TPrReestrForm::SetNumber(int Number) { lReestrNum->SetCaption(QString::number(Number)); }

// A zero date blanks all three labels, leaving room to write the date by hand. Otherwise 5 March
// 2024 gives day 5 without a leading zero, the month name in the genitive, and the year as 2024г.
void TPrReestrForm::SetDate(TDateTime Date) {
  if (Date.IsZero()) {
    for (TprLabel* l : {lDay, lMonth, lYear}) l->SetCaption(QString());
    return;
  }
  const QDate d = Date.ToDate();
  lDay->SetCaption(QString::number(d.day()));
  lMonth->SetCaption(MonthNameGenitive(d.month()));
  lYear->SetCaption(QString::number(d.year()) + QStringLiteral("г."));
}

void TPrReestrForm::SetCount(int Count) { lCountDoc->SetCaption(QString::number(Count)); }

// The figure has two decimals, so 1234.5 prints with two digits after the separator, and the same
// amount in words is spread over the two lines below it.
void TPrReestrForm::SetSum(Currency Sum) {
  lSum->SetCaption(FormatFloat(QStringLiteral("0.00"), Sum.ToDouble()));
  amb::bill::act::Split({lProp1, lProp2}, MoneyInWords(Sum));
}

// Returns before anything is changed when no configuration comes back. On success the margins wait
// in FLMargin and FTMargin until PrintPrepared copies them over.
bool TPrReestrForm::PreparePrint() {
  int copies = 1;
  TRepCfg* cfg = PrepareVForm(kCfg, false, copies);
  if (!cfg) return false;
  CopyCount = copies;
  RepCfgName = cfg->Name();
  FLMargin = cfg->LMargin;
  FTMargin = cfg->TMargin;
  return true;
}

// Without a successful PreparePrint both stored margins are still 0.
void TPrReestrForm::PrintPrepared() {
  LMargin = FLMargin;
  TMargin = FTMargin;
  PrintDocument();
}
