/*
 * Prints a bill as an invoice or, with invoice mode off, as a payment account on the same blank.
 * The constructor builds the bands once; the handlers run before printing and fill them from
 * MTitle for the head and from DetailQR for each row. Prepare finds the report settings and the
 * number of copies, and PrintInvoice attaches the title table and prints. TitlePPBeforePrint
 * rebuilds the head for an account, moving elements to make room for a bank line. FooterCount,
 * raised by the footer, stops the head from being laid out again.
 */
#include "PSFFullVForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Firm.h"
#include "Image.h"
#include "PSFStdVForm.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <QtGui/QFontMetrics>
#include <cmath>

using namespace amb::setl::sf;
using amb::bill::act::Date;
using amb::bill::act::Money;
using amb::bill::act::Text;
using amb::bill::act::Trimmed;

namespace {

constexpr TAmbFrameTypes kBox = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;

// Registers the settings at program start; PrintInvoice looks them up by report name.
const bool kRegistered = [] {
  RegisterSchFacConfig();
  return true;
}();

// A closed or empty dataset, a missing field and NULL all count as 0, so the callers need no
// checks of their own.
double Num(TDataSet* D, const char* Field) {
  TField* f = D && D->Active() && !D->IsEmpty() ? D->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Rounds instead of cutting, so a month held as 2.9999999 gives 3.
int Int(TDataSet* D, const char* Field) { return int(std::lround(Num(D, Field))); }

bool Zero(double V) { return std::fabs(V) < 1e-10; }

}  // namespace

void RegisterSchFacConfig() {
  RegisterRepCfg(QStringLiteral("SchFac"),
                 {.Caption = QStringLiteral("Счет-Фактура"), .Setup = [](TRepCfg& Cfg) { Cfg.OrientationEnabled = false; }});
}

// Builds the service line: kind and name of the object, address, contract and period. Street S,
// building 5 and flat 12 give 'S,5-12'; without a flat the dash goes too. SqlStrLiteral serves
// here only to put quotes around the printed address. The contract date is left out when it is not
// set.
QString FullVNameText(TDataSet* Title, TDataSet* Row) {
  const QChar q = QLatin1Char('"');
  QString address = Text(Row, "Street") + QLatin1Char(',') + Text(Row, "BldNum");
  if (!Trimmed(Row, "AprNum").isEmpty()) address += QLatin1Char('-') + Text(Row, "AprNum");
  const QString agrName = Text(Title, "AgrName");
  const QString contract = agrName.trimmed().isEmpty() ? QStringLiteral("по договору №") : agrName;
  const TDateTime begin = Date(Row, "BegDate");
  QString t = QStringLiteral("За ") + Text(Row, "MnsName") + QLatin1Char(' ') + q + Text(Row, "Name") + q +
              QStringLiteral(" по адресу ") + SqlStrLiteral(address) + QLatin1Char(' ') + contract + QLatin1Char(' ') +
              Text(Row, "AgrNum") +
              (begin.IsZero() ? QString() : QStringLiteral(" от ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), begin));
  const QString place = Trimmed(Title, "Place").toLower();
  const TDateTime from = Date(Title, "DateBegin");
  const TDateTime to = Date(Title, "DateEnd");
  // Bills of these places are described by exact dates and get no period unless both are set.
  // Others name the month, and use dates only when month or year is 0.
  if (QStringList{QStringLiteral("fine"), QStringLiteral("errguard"), QStringLiteral("errflat")}.contains(place)) {
    if (!from.IsZero() && !to.IsZero()) t += QLatin1Char(' ') + PeriodText(false, from, to);
  } else if (Int(Title, "pMonth") != 0 && Int(Title, "pYear") != 0) {
    t += QStringLiteral(" за ") + MonthNameNominative(Int(Title, "pMonth")) + QLatin1Char(' ') +
         QString::number(Int(Title, "pYear")) + QStringLiteral("г.");
  } else {
    t += QLatin1Char(' ') + PeriodText(false, from, to);
  }
  return t;
}

TPSFFullVForm::TPSFFullVForm() : MTitle(std::make_unique<TMTable>()) {
  Orientation = 0;
  KeepQueriesOpen = true;
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  const int inn = FirmInnWidth();
  // The empty last section prints a zero amount as a blank.
  const QString money = QStringLiteral("###0.00;; ");
  auto text = [&](const char* Name, int Size) { MTitle->CreateField(QString::fromLatin1(Name), ftString, Size); };
  text("NumReg", 30);
  MTitle->CreateField(QStringLiteral("DateReg"), ftDateTime);
  text("NameRec", 2048);
  for (const char* f : {"NamePay", "NameSrc", "NameDst", "AddressRec", "AddressPay"}) text(f, 250);
  text("InnRec", inn);
  text("InnPay", inn);
  text("OkatoRec", 15);
  text("Comm", 150);
  for (const char* f : {"BaseSum", "TaxSum", "AllSum", "TaxPaySum"})
    MTitle->CreateField(QString::fromLatin1(f), ftCurrency)->SetDisplayFormat(money);
  MTitle->CreateField(QStringLiteral("TaxRate"), ftFloat)->SetDisplayFormat(QStringLiteral("###0.##;; "));
  text("Boss", 80);
  text("GlBuh", 80);
  text("Fix", 100);
  text("NumPay", 10);
  MTitle->CreateField(QStringLiteral("DatePay"), ftDate);
  text("Country", 30);
  text("NomName", 150);
  text("ExtCode", 50);
  text("KPPRec", 15);
  text("KPPPay", 15);
  text("StrNumPay", 255);
  text("AccountRec", 30);
  text("NameBankRec", 150);
  text("MFORec", 30);
  text("KabankRec", 150);
  text("Place", 30);
  MTitle->CreateField(QStringLiteral("pMonth"), ftInteger);
  MTitle->CreateField(QStringLiteral("pYear"), ftInteger);
  MTitle->CreateField(QStringLiteral("DateBegin"), ftDateTime);
  MTitle->CreateField(QStringLiteral("DateEnd"), ftDateTime);
  text("AgrName", 100);
  text("Dov1", 80);
  text("Dov2", 80);
  text("Prikaz1", 100);
  text("Prikaz2", 100);
  text("OktmoRec", 11);
  MTitle->Open();

  TitleDS->SetDataSet(MTitle.get());
  TDataSource* t = TitleDS.get();
  // Heights start at 0 and are set once the contents are built, from the y that the building calls
  // return.
  for (TPrintPanel* band : {TitlePP, DetailPP, FooterPP, PageHeaderPP, PageFooterPP}) band->resize(kWidth, 0);
  // ---- title ----
  int y = SF.BuildHead(TitlePP, t, 0, "EInnRec", "EInnPay");
  y = SF.BuildColumnHeads(TitlePP, y);
  TitlePP->resize(kWidth, y);
  TitlePP->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };

  // ---- detail ----
  TPrintPanel* d = DetailPP;
  TDataSource* ds = DetailDS.get();
  const int line = 12;
  // Four text lines of 12 make a row 48 high. Only the first column uses all four, for the long
  // service name; the others write on the top line.
  const int h = 4 * line;
  // Created before the texts, so the frames lie beneath them: in Qt later children are drawn above
  // earlier ones.
  for (int i = 0; i < 13; ++i) Label(d, nullptr, ColX(i), 0, ColW(i), h, QString(), kPx8, false, taLeftJustify, kBox);
  LNom = Label(d, "LNom", 0, 0, ColW(0), line);
  LNom1 = Label(d, "LNom1", 0, line, ColW(0), line);
  LNom2 = Label(d, "LNom2", 0, 2 * line, ColW(0), line);
  LNom3 = Label(d, "LNom3", 0, 3 * line, ColW(0), line);
  DBText(d, ds, "lEdIzmShifr", "EdIzmShifr", ColX(1), 0, ColW(1), line, taCenter, kPx6, false);
  DBText(d, ds, "lEdIzm", "EdIzm", ColX(2), 0, ColW(2), line, taCenter, kPx8, false);
  auto cell = [&](const char* Name, int Col, TAlignment Align) {
    return Label(d, Name, ColX(Col), 0, ColW(Col), line, QString(), kPx8, false, Align);
  };
  lQuantity = cell("lQuantity", 3, taRightJustify);
  lCost = cell("lCost", 4, taRightJustify);
  lSumBase = cell("lSumBase", 5, taRightJustify);
  lExcise = cell("lExcise", 6, taCenter);
  {
    QFont f = lExcise->font();
    f.setPixelSize(kPx6);
    lExcise->setFont(f);
  }
  LTaxRate = cell("LTaxRate", 7, taCenter);
  lSumTax = cell("lSumTax", 8, taRightJustify);
  lSumAll = cell("lSumAll", 9, taRightJustify);
  const char* dashes[] = {"s1", "s1a", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11"};
  // Dashes stand in columns 1 to 12. Because of s1a the names run one behind: s2 is in column 3
  // (quantity) and s8 in column 9 (total). DetailPPBeforePrint finds them by these names.
  for (int i = 0; i < 12; ++i) Dash(d, dashes[i], ColX(i + 1), 0, ColW(i + 1), line);
  d->resize(kWidth, h);
  d->SetQuery(DetailQR.get());
  d->BeforePrint = [this](TPrintPanel&) { DetailPPBeforePrint(); };

  // ---- footer ----
  TPrintPanel* f = FooterPP;
  y = SF.BuildFooter(f, t, 0);
  f->resize(kWidth, y);
  RemoveAttorneyLines(f);
  // The pictures belong to the footer band and start hidden.
  auto image = [&](const char* Name, int X, int Y) {
    auto* i = new TImage(f);
    i->setObjectName(QString::fromLatin1(Name));
    i->setGeometry(X, Y, 120, 60);
    i->SetStretch(true);
    i->SetTransparent(true);
    i->hide();
    return i;
  };
  ImageSeal = image("ImageSeal", 40, 10);
  ImagePodpis = image("ImagePodpis", 150, 10);
  ImagePodpisBuh = image("ImagePodpisBuh", 520, 10);
  f->BeforePrint = [this](TPrintPanel&) { FooterPPBeforePrint(); };
  PageHeaderPP->hide();
  PageFooterPP->hide();
}

// Detaches the band and the data source before MTitle is freed, so neither keeps a pointer to a
// destroyed table.
TPSFFullVForm::~TPSFFullVForm() {
  TitlePP->SetQuery(nullptr);
  TitleDS->SetDataSet(nullptr);
}

void TPSFFullVForm::SetInvoiceMode(bool Value) {
  FInvoiceMode = Value;
  if (Value) {
    PlaceDecreeHeading(TitlePP);
    // The elements move by 50: the band grows as much, so the column heads stay inside it.
    TitlePP->resize(TitlePP->width(), TitlePP->height() + 50);
  }
  amb::bill::act::RestoreLayout(TitlePP);
}

bool TPSFFullVForm::Prepare() {
  int copies = 1;
  // The settings are kept for PrintInvoice; a null result means the form is not to be printed.
  FCfg = PrepareVForm(ReportName, BlankMode, copies);
  CopyCount = copies;
  return FCfg != nullptr;
}

void TPSFFullVForm::SetTaxed(bool Taxed) { SF.LNoNDS->setVisible(!Taxed); }

bool TPSFFullVForm::PrintInvoice() {
  TitleDS->SetDataSet(MTitle.get());
  TitlePP->SetQuery(MTitle.get());
  // Without a successful Prepare the settings are looked up by name, so ReportName must be that of
  // a registered report: the result is used at once.
  TRepCfg* cfg = FCfg ? FCfg : RepCfgList().CfgByName(ReportName);
  LMargin = cfg->LMargin;
  TMargin = cfg->TMargin;
  RepCfgName = cfg->Name();
  Title = cfg->Caption;
  return PrintDocument();
}

void TPSFFullVForm::TitlePPBeforePrint() {
  // After the first footer the head keeps its layout.
  if (FooterCount != 0) return;
  TDataSet* t = MTitle.get();
  t->First();
  TPrintPanel* b = TitlePP;
  // The steps below shift labels and stretch the band. Starting from the stored layout keeps a
  // repeated call from adding another 16 to positions already moved.
  amb::bill::act::RestoreLayout(b);
  // A missing date gives year 0, which selects the OKATO wording below.
  const int year = Date(t, "DateReg").IsZero() ? 0 : Date(t, "DateReg").ToDate().year();
  SF.FillSides(b, t, false);
  const bool account = !FInvoiceMode;
  // In invoice mode the empty text clears labels left from earlier filling; the account takes
  // shipper and consignee from MTitle.
  amb::bill::act::Split({SF.lNameSrc1, SF.lNameSrc2}, account ? Trimmed(t, "NameSrc") : QString());
  if (account) {
    SF.sNameSrc->hide();
    SF.sNameDst->hide();
  }
  CollapseLine(b, SF.lNameSrc2, SF.LNameDst1);
  amb::bill::act::Split({SF.LNameDst1, SF.LNameDst2, SF.LNameDst3}, account ? Trimmed(t, "NameDst") : QString());
  CollapseLine(b, SF.LNameDst2, SF.LNameDst3);
  CollapseLine(b, SF.LNameDst3, SF.LPRD);
  CollapseLine(b, SF.LNamePay2, SF.LAddressPay);
  SF.FillSigners(t);
  // Everything below turns the invoice head into an account.
  if (!account) return;

  SF.LNote->hide();
  for (const char* n : {"lReplaceTitle", "Shape1", "lReplaceFrom", "Shape8"}) Child(b, n)->hide();
  SF.LDocName->SetCaption(QStringLiteral("СЧЕТ №"));
  // The same year test picks the caption here and the code below, and the two must stay in step:
  // 2013 prints ОКАТО, 2014 prints ОКТМО.
  SF.prLabel6->SetCaption(year > 2013 ? QStringLiteral("ИНН/КПП/ОКТМО продавца") : QStringLiteral("ИНН/КПП/ОКАТО продавца"));
  const int right = SF.EInnRec->x() + SF.EInnRec->width();
  // The seller's field starts 8 after the end of the measured caption and keeps its right edge.
  // With the caption at 10 and 200 wide, left is 218; a right edge of 700 then leaves a width of
  // 482. The caption has to be set first.
  const int left = SF.prLabel6->x() + QFontMetrics(SF.prLabel6->font()).horizontalAdvance(SF.prLabel6->Caption()) + 8;
  SF.EInnRec->setGeometry(left, SF.EInnRec->y(), right - left, SF.EInnRec->height());
  QString inn = SF.EInnRec->Caption();
  const QString code = Text(t, year > 2013 ? "OktmoRec" : "OkatoRec");
  if (!code.isEmpty()) inn += QLatin1Char('/') + code;
  SF.EInnRec->SetCaption(inn + QStringLiteral("    Расчетный счет  ") + Text(t, "AccountRec"));
  // Read before the loop, which moves this label too.
  const int shipper = SF.lNameSrc1->y();
  // Opens a gap of 16 for the bank line by pushing down the shipper line and everything below it.
  // Only direct children are moved, since nested widgets travel with their parent.
  for (QWidget* w : b->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->y() >= shipper) w->move(w->x(), w->y() + 16);
  b->resize(b->width(), b->height() + 16);
  // Created once and reused. Its position is set afterwards on every call, so being moved by the
  // loop above does no harm.
  if (!LBankRec) {
    LBankRec = Label(b, "LBankRec", 0, 0, 0, 0, QString(), SF.lNameSrc2->font().pixelSize(), true);
    LBankRec->setFont(SF.lNameSrc2->font());
    LBankRec->SetFrameType(SF.lNameSrc2->FrameType());
    LBankRec->SetTransparent(SF.lNameSrc2->Transparent());
    LBankRec->SetAutoSize(SF.lNameSrc2->AutoSize());
  }
  LBankRec->setGeometry(SF.lNameSrc2->x(), SF.EInnRec->y() + 16, SF.lNameSrc2->width(), SF.lNameSrc2->height());
  // Qt also reports as hidden a label that was never explicitly shown or hidden while its window
  // is not on screen. The second test counts such a label as present, so the bank line disappears
  // only with a shipper line hidden on purpose.
  LBankRec->setVisible(!SF.lNameSrc1->isHidden() || !SF.lNameSrc1->testAttribute(Qt::WA_WState_ExplicitShowHide));
  LBankRec->SetCaption(QStringLiteral("в  ") + Text(t, "NameBankRec"));
}

void TPSFFullVForm::DetailPPBeforePrint() {
  TDataSet* q = DetailQR.get();
  TPrintPanel* d = DetailPP;
  amb::bill::act::Split({LNom, LNom1, LNom2, LNom3}, FullVNameText(MTitle.get(), q));
  const double excise = Num(q, "Excise");
  lExcise->SetCaption(Zero(excise) ? QStringLiteral("без акциза") : FormatFloat(QStringLiteral("###0.00;; "), excise));
  const double quantity = Num(q, "Quantity");
  const double cost = Num(q, "Cost");
  const double base = Num(q, "SumBase");
  const double all = Num(q, "SumAll");
  const double tax = Num(q, "SumTax");
  const double rate = Num(q, "TaxRate");
  // A dash appears where the value is blank or zero, and the matching caption is emptied below so
  // the two never overlap.
  Child(d, "s1")->setVisible(Trimmed(q, "EdIzmShifr").isEmpty());
  Child(d, "s1a")->setVisible(Trimmed(q, "EdIzm").isEmpty());
  Child(d, "s2")->setVisible(Zero(quantity));
  Child(d, "s3")->setVisible(Zero(cost));
  Child(d, "s4")->setVisible(Zero(base));
  Child(d, "s8")->setVisible(Zero(all));
  // Excise, rate and tax in columns 6 to 8 always carry text, so they need no dash; columns 10 to
  // 12 stay empty boxes.
  for (const char* n : {"s5", "s6", "s7", "s9", "s10", "s11"}) Child(d, n)->hide();
  lQuantity->SetCaption(Zero(quantity) ? QString() : FormatFloat(QStringLiteral("0.##"), quantity));
  lCost->SetCaption(Zero(cost) ? QString() : FormatFloat(QStringLiteral("0.00"), cost));
  lSumBase->SetCaption(Zero(base) ? QString() : FormatFloat(QStringLiteral("0.00"), base));
  lSumAll->SetCaption(Zero(all) ? QString() : FormatFloat(QStringLiteral("0.00"), all));
  // A row without a rate shows 18%, but the test of the tax below has the last word. Rate 0 with
  // tax 180 prints 18%; rate 20 with tax 0 prints "без НДС".
  LTaxRate->SetCaption(Zero(rate) ? QStringLiteral("18%") : FormatFloat(QStringLiteral("0.##"), rate) + QLatin1Char('%'));
  lSumTax->SetCaption(FormatFloat(QStringLiteral("0.00"), tax));
  QFont f = LTaxRate->font();
  if (Zero(tax)) {
    // The longer wording takes the small size of the excise cell. The other branch must set the
    // normal size back, because the same labels serve every row.
    f.setPixelSize(lExcise->font().pixelSize());
    LTaxRate->SetCaption(QStringLiteral("без НДС"));
    lSumTax->SetCaption(QStringLiteral("без НДС"));
  } else {
    f.setPixelSize(lSumAll->font().pixelSize());
  }
  LTaxRate->setFont(f);
  QFont taxFont = lSumTax->font();
  taxFont.setPixelSize(LTaxRate->font().pixelSize());
  lSumTax->setFont(taxFont);
}

// Tells TitlePPBeforePrint that the document's end has been reached.
void TPSFFullVForm::FooterPPBeforePrint() { ++FooterCount; }
