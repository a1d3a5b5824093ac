/*
 * Lays out and prints an invoice for payment, two copies to a sheet, on the same one-row title
 * table and printing loop as the VAT invoice. The constructor creates the fields and the labels,
 * leaving most labels empty; the BeforePrint handler fills them from the row. One reference date
 * decides both the date printed and which territory code is shown. Printing errors are turned into
 * a false result and a stored message, except for an abort, which goes on to the caller.
 */
#include "PSchVForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "Firm.h"
#include "PSFStdForm.h"
#include "PSFStdVForm.h"
#include "PrintPanel.h"
#include "ReportConfig.h"
#include "SchBand.h"
#include "SFInvoiceBand.h"

#include <QtCore/QDate>

using namespace amb::setl::sf;
using amb::bill::act::Split;
using amb::bill::act::Trimmed;

namespace {

// Both the height of a text line and the step by which y moves down in the constructor, so
// changing it shifts everything below.
constexpr int kRow = 14;
constexpr int kCapW = 190;

}  // namespace

QString TerritoryCaption(TDateTime Date) {
  // An empty date is tested first and gives ОКТМО. Otherwise 31.12.2013 gives ОКАТО and 01.01.2014
  // gives ОКТМО.
  return !Date.IsZero() && Date.ToDate().year() < 2014 ? QStringLiteral("ОКАТО") : QStringLiteral("ОКТМО");
}

TPSchVForm::TPSchVForm() {
  const int innWidth = FirmInnWidth();
  TMTable* t = MTitle.get();
  auto text = [&](const char* Name, int Size) { t->CreateField(QString::fromLatin1(Name), ftString, Size); };
  text("NumReg", 30);
  t->CreateField(QStringLiteral("DateReg"), ftDateTime);
  text("NumPay", 30);
  t->CreateField(QStringLiteral("DatePay"), ftDateTime);
  text("NumTrb", 30);
  t->CreateField(QStringLiteral("DateTrb"), ftDateTime);
  text("NumDem", 30);
  t->CreateField(QStringLiteral("DateDem"), ftDateTime);
  text("NameRec", 2048);
  for (const char* f : {"NamePay", "NameSrc", "NameDst", "AddressRec", "AddressPay", "NameBankRec", "NameBankRec1"}) text(f, 250);
  text("InnRec", innWidth);
  text("InnPay", innWidth);
  for (const char* f : {"KPPRec", "KPPPay", "OkatoRec", "OktmoRec", "OkatoPay", "OktmoPay"}) text(f, 15);
  text("AccountRec", 30);
  text("MFORec", 20);
  text("KabankRec", 30);
  text("NomName", 250);
  text("NomPeriod", 250);
  text("ExtCode", 50);
  text("Country", 30);
  AddTitleTailFields(t, false);
  t->Open();
  ResetTitle();

  TDataSource* d = MTitleDS.get();
  TitlePP->SetQuery(MTitle.get());
  TPrintPanel* b = TitlePP;
  int y = BuildSchHeading(b, "L", lNumReg, lDateReg, LNoNDS);
  // y is captured by reference, so a caption lands on the line that is current when the lambda is
  // called, not the one current here.
  auto caption = [&](const char* Name, const QString& Text, int X = 0, int W = kCapW) { return SchCaption(b, y, Name, Text, X, W); };
  caption(nullptr, QStringLiteral("Продавец"));
  SchNameLines(b, y, LNameRec, "LNameRec", 2);
  caption("LAdrRec", QStringLiteral("Адрес"));
  DBText(b, d, "LAddressRec", "AddressRec", kCapW, y, kWidth - kCapW, kRow);
  y += kRow;
  caption(nullptr, QStringLiteral("ИНН"), 0, 30);
  LInnRec = Label(b, "LInnRec", 30, y, 100, kRow, QString(), kPx8, true);
  caption(nullptr, QStringLiteral("КПП"), 134, 30);
  LKPPRec = Label(b, "LKPPRec", 164, y, 80, kRow, QString(), kPx8, true);
  // The caption stays empty because it depends on the reference date, which is known only at print
  // time. The cells of this line abut closely: this one ends at 298, where the code begins, and
  // the code ends at 398, before the account caption at 402.
  LOkato = caption("LOkato", QString(), 248, 50);
  prOkato = Label(b, "prOkato", 298, y, 100, kRow, QString(), kPx8, true);
  caption(nullptr, QStringLiteral("Расчетный счет №"), 402, 110);
  LAccountRec = Label(b, "LAccountRec", 512, y, 256, kRow, QString(), kPx8, true);
  y += kRow;
  caption(nullptr, QStringLiteral("в"), 0, 20);
  LBankRec = Label(b, "LBankRec", 20, y, kWidth - 20, kRow, QString(), kPx8, true);
  y += kRow;
  TSchParties parties;
  y = BuildSchParties(b, d, y, "L", parties);
  LNameSrc = parties.NameSrc;
  LNameDst = parties.NameDst;
  LNamePay = parties.NamePay;
  // The first name line remembers the address caption as the control below it, and the print
  // handler passes that to CollapseLine. The caption is found by its object name, so it must
  // already exist as LAdrRec.
  LNameRec.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(Child(b, "LAdrRec")));

  TSchTable table;
  y = BuildSchTable(b, d, y, "L", table);
  LNom = table.Nom[0];
  LNom1 = table.Nom[1];
  LNom2 = table.Nom[2];
  LNom3 = table.Nom[3];
  LCountry = table.Country;
  LExtCode = table.ExtCode;
  LTaxRate = table.TaxRate;
  LSumPropis = table.SumPropis;
  y += 20;
  LFix = Label(b, "LFix", 0, y, kWidth, 24, QString(), kPx8);
  LFix->SetWordWrap(true);
  y += 28;
  y = BuildSchSigners(b, y, "LBoss", "LGlBuh", LBoss, LGlBuh);
  y += 16;
  Label(b, "LMP", 30, y, 60, 14, QStringLiteral("М.П."));
  Label(b, "LIssued", 395, y, 120, 12, QStringLiteral("Выдал"));
  Label(b, nullptr, 520, y, 245, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  Label(b, nullptr, 395, y + 14, 370, 10, QStringLiteral("(подпись ответственного лица от продавца)"), kPx6, false, taCenter);
  y += 28;
  LComm = Label(b, "LComm", 0, y, kWidth, 24, QString());
  LComm->SetWordWrap(true);
  y += 26;
  // The band's height is the sum of the steps above, so a line added to the layout must also
  // advance y.
  b->resize(kWidth, y);
  b->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };
  amb::bill::act::RestoreLayout(b);
}

void TPSchVForm::SetTaxed(bool Taxed) {
  FTaxed = Taxed;
  LNoNDS->setVisible(!Taxed);
}

TDateTime TPSchVForm::ReferenceDate() const {
  // DocDate replaces the registration date for printing only; the row keeps its own. With a
  // DateReg in 2013 and a DocDate in 2014 the invoice shows the later date and the ОКТМО code.
  return AskDateDoc ? DocDate : amb::bill::act::Date(MTitle.get(), "DateReg");
}

void TPSchVForm::TitlePPBeforePrint() {
  TDataSet* t = MTitle.get();
  t->First();
  TPrintPanel* b = TitlePP;
  amb::bill::act::RestoreLayout(b);
  lNumReg->SetCaption(Trimmed(t, "NumReg"));
  lDateReg->SetCaption(InvoiceDateText(ReferenceDate()));
  Split(LNameRec, Trimmed(t, "NameRec"));
  CollapseLine(b, LNameRec[1], NextCaptionOf(LNameRec[0]));
  LInnRec->SetCaption(Trimmed(t, "InnRec"));
  LKPPRec->SetCaption(Trimmed(t, "KPPRec"));
  LAccountRec->SetCaption(Trimmed(t, "AccountRec"));
  LBankRec->SetCaption(Trimmed(t, "NameBankRec"));
  // Caption and field are chosen from the same date, so the printed number always belongs to the
  // code named before it.
  const bool oktmo = TerritoryCaption(ReferenceDate()) == QStringLiteral("ОКТМО");
  LOkato->SetCaption(TerritoryCaption(ReferenceDate()));
  prOkato->SetCaption(Trimmed(t, oktmo ? "OktmoRec" : "OkatoRec"));
  FillSchParties(b, t, {LNameSrc, LNameDst, LNamePay});
  // The braced values are matched by position and not by name, so the four name labels and the
  // cells after them must keep this order.
  FillSchTable(t, {{LNom, LNom1, LNom2, LNom3}, LCountry, LExtCode, LTaxRate, LSumPropis}, LBoss, LGlBuh);
  LFix->SetCaption(Trimmed(t, "Fix"));
  // The text comes from the form's Comm, not from the title field of that name. The replacement
  // works on a copy, so "a$$b" prints on two lines while Comm keeps its marks for the next print.
  LComm->SetCaption(QString(Comm).replace(QStringLiteral("$$"), QStringLiteral("\r\n")));
}

bool TPSchVForm::PrintTitleCopies() {
  LastError.clear();
  try {
    // The count and settings are those left by Prepare(). The loop has already closed or aborted
    // the job when an error arrives here.
    PrintCopiesTwoPerSheet(Cfg(), this, TitlePP, Copies);
  } catch (const EAbort&) {
    // EAbort is caught ahead of the general handler so that it is not recorded in LastError as a
    // printing error.
    throw;
  } catch (const std::exception& e) {
    LastError = QString::fromUtf8(e.what());
    return false;
  }
  return true;
}
