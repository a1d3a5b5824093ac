/*
 * Builds the account for payment together with a sample payment order, fills both and prints the
 * title band once per copy. The constructor adds the sample's cells below what TPSchVForm put on
 * the band. TitlePPBeforePrint lets the base class fill its labels first, then fills the sample
 * from those labels, from the title row and from the shared payment parameters. PrintTitleCopies
 * needs the title row filled beforehand, because it reads it once and puts the same band on each
 * page. SchPlpPurpose composes the payment purpose from plain values and touches no form.
 */
#include "PSchPlpForm.h"

#include "ActBand.h"
#include "AmbError.h"
#include "DisplayFormats.h"
#include "Image.h"
#include "PrSchetPPForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "ReportConfig.h"
#include "SFInvoiceBand.h"
#include "SetlParameters.h"
#include "StrUtils.h"

#include <QtCore/QDate>

using namespace amb::setl::sf;

// Both hooks may stay unset. TitlePPBeforePrint tests each before the call and falls back to
// branch 0 and to a service text built from the account's own labels.
std::function<int()> SetlBranch;
std::function<QString()> ManualServiceName;

// Branch 21 is the first to read "филиал-21". Branch 0, used when no hook is set, goes to
// SchetPPBranchText like the others up to 20.
QString BranchPurposeText(int Branch) {
  if (Branch <= 20) return SchetPPBranchText(Branch);
  return QStringLiteral("филиал-") + QStringLiteral("%1").arg(Branch, 2, 10, QLatin1Char('0'));
}

// An empty income code or source drops out together with its caption, while the branch, service,
// number and sum are added in every case. Number 32 dated 5 March 2020 with an untaxed 1200.5 ends
// in ", по счету 32 от 05.03.2020г. Сумма 1200.50 без налога (НДС)".
QString SchPlpPurpose(const QString& IncomeCode, const QString& IncomeSource, int Branch, const QString& Service,
                      const QString& Number, TDateTime Date, Currency AllSum, bool Taxed) {
  QString t;
  if (!IncomeCode.isEmpty()) t = QStringLiteral("Код дохода ") + IncomeCode;
  if (!IncomeSource.isEmpty()) AppendDelimited(t, QStringLiteral(", "), QStringLiteral("источник дохода ") + IncomeSource);
  AppendDelimited(t, QStringLiteral(", "), BranchPurposeText(Branch));
  AppendDelimited(t, QStringLiteral(", "), Service);
  t += QStringLiteral(", по счету ") + Number;
  // A bill without a date reads "по счету 32", never "от г.".
  if (!Date.IsZero()) t += QStringLiteral(" от ") + Date.ToDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("г.");
  // Rounding comes before formatting and takes halves away from zero, so 10.005 is written as
  // 10.01.
  t += QStringLiteral(" Сумма ") + FormatCurr(QStringLiteral("0.00"), AllSum.Round(2, TRoundMode::HalfAway));
  return t + (Taxed ? QString() : QStringLiteral(" без налога (НДС)"));
}

TPSchPlpForm::TPSchPlpForm() {
  constexpr TAmbFrameTypes box = AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight;
  TPrintPanel* b = TitlePP;
  // y is the running top edge of the next row. It starts 16 below the band's present height, so
  // the sample lands under whatever the base class laid out.
  int y = b->height() + 16;
  prLabel47 = Label(b, "prLabel47", 0, y, kWidth, 16, QStringLiteral("Образец заполнения платежного поручения"), kPx12, true, taCenter);
  y += 20;
  const int top = y;
  // Left: recipient's INN, KPP and name over its account; its bank; right: the codes.
  Label(b, "prLabel48", 0, y, 40, 14, QStringLiteral("ИНН"), kPx8, false, taLeftJustify, box);
  LInnNameRec = Label(b, "LInnNameRec", 40, y, 150, 14, QString(), kPx8, true, taLeftJustify, box);
  Label(b, "prLabel50", 190, y, 40, 14, QStringLiteral("КПП"), kPx8, false, taLeftJustify, box);
  LKppNamerec = Label(b, "LKppNamerec", 230, y, 150, 14, QString(), kPx8, true, taLeftJustify, box);
  // The account cells are 42 high to span the three rows on the left: 14 for INN and KPP, 12 for
  // the caption and 16 for the name.
  Label(b, "prLabel40", 380, y, 60, 42, QStringLiteral("Сч. №"), kPx8, false, taLeftJustify, box);
  lPlpAccountRec = Label(b, "lPlpAccountRec", 440, y, 328, 42, QString(), kPx8, true, taLeftJustify, box);
  y += 14;
  Label(b, "Label21", 0, y, 380, 12, QStringLiteral("Получатель"), kPx6, false, taLeftJustify, AmbFrLeft | AmbFrRight);
  y += 12;
  lNameRec = Label(b, "lNameRec", 0, y, 380, 16, QString(), kPx8, true, taLeftJustify, AmbFrLeft | AmbFrRight | AmbFrBottom);
  y += 16;
  Label(b, "Label31", 0, y, 380, 12, QStringLiteral("Банк получателя"), kPx6, false, taLeftJustify, AmbFrLeft | AmbFrRight);
  Label(b, "prLabel46", 380, y, 60, 14, QStringLiteral("БИК"), kPx8, false, taLeftJustify, box);
  lPlpMFORec = Label(b, "lPlpMFORec", 440, y, 328, 14, QString(), kPx8, true, taLeftJustify, box);
  y += 12;
  lPlpNameBankRec = Label(b, "lPlpNameBankRec", 0, y, 380, 28, QString(), kPx8, true, taLeftJustify, AmbFrLeft | AmbFrRight | AmbFrBottom);
  lPlpNameBankRec->SetWordWrap(true);
  // On the right the bank's 40 units are split 14 + 26 and on the left 12 + 28, so the offset of 2
  // makes both columns end level.
  Label(b, "prLabel45", 380, y + 2, 60, 26, QStringLiteral("Сч. №"), kPx8, false, taLeftJustify, box);
  lPlpKabankRec = Label(b, "lPlpKabankRec", 440, y + 2, 328, 26, QString(), kPx8, true, taLeftJustify, box);
  y += 28;
  // The budget requisites: income code, territory, basis, period, number, date, type.
  const int w = kWidth / 7;
  lBClasCode = Label(b, "lBClasCode", 0, y, 2 * w, 16, QString(), kPx8, true, taCenter, box);
  lMOBCode = Label(b, "lMOBCode", 2 * w, y, w, 16, QString(), kPx8, true, taCenter, box);
  Label(b, "lPayOsn", 3 * w, y, w / 2, 16, QStringLiteral("0"), kPx8, true, taCenter, box);
  lTaxPeriod = Label(b, "lTaxPeriod", 3 * w + w / 2, y, w + w / 2, 16, QString(), kPx8, true, taCenter, box);
  Label(b, "lTrbNum", 5 * w, y, w / 2, 16, QStringLiteral("0"), kPx8, true, taCenter, box);
  Label(b, "lTrbDate", 5 * w + w / 2, y, w, 16, QStringLiteral("0"), kPx8, true, taCenter, box);
  // The last cell takes what the integer divisions by 7 and 2 leave over, so the row ends exactly
  // at kWidth.
  Label(b, "lPayType", 6 * w + w / 2, y, kWidth - 6 * w - w / 2, 16, QStringLiteral("0"), kPx8, true, taCenter, box);
  y += 16;
  LFixPP = Label(b, "LFix", 0, y, kWidth, 40, QString(), kPx8, false, taLeftJustify, AmbFrLeft | AmbFrRight);
  LFixPP->SetWordWrap(true);
  y += 40;
  Label(b, "prLabel39", 0, y, kWidth, 12, QStringLiteral("Назначение платежа"), kPx6, false, taLeftJustify,
        AmbFrLeft | AmbFrRight | AmbFrBottom);
  y += 12;
  (void)top;
  // The images start hidden and are children of the band, which deletes them along with itself.
  auto image = [&](const char* Name, int X, int Y) {
    auto* i = new TImage(b);
    i->setObjectName(QString::fromLatin1(Name));
    i->setGeometry(X, Y, 110, 55);
    i->SetStretch(true);
    i->SetTransparent(true);
    i->hide();
    return i;
  };
  // Positions are taken from the inherited LBoss label, not from y, so the images follow that
  // label however tall the sample gets.
  const int sign = LBoss->y() - 30;
  ImageSealOnly = image("ImageSealOnly", 20, sign + 20);
  ImagePodpis = image("ImagePodpis", 150, sign);
  ImagePodpisBuh = image("ImagePodpisBuh", 520, sign);
  b->resize(kWidth, y + 4);
  // An invalid QVariant removes a dynamic property, so no DesignH set before the resize is left
  // when RestoreLayout runs.
  b->setProperty("DesignH", QVariant());
  amb::bill::act::RestoreLayout(b);
}

// The base call has to come first: INN, KPP, account, service lines and number are read back from
// the captions of inherited labels, not from the title row.
void TPSchPlpForm::TitlePPBeforePrint() {
  TPSchVForm::TitlePPBeforePrint();
  TDataSet* t = MTitle.get();
  using amb::bill::act::Trimmed;
  LInnNameRec->SetCaption(LInnRec->Caption());
  LKppNamerec->SetCaption(LKPPRec->Caption());
  lNameRec->SetCaption(Trimmed(t, "NameRec"));
  lPlpAccountRec->SetCaption(LAccountRec->Caption());
  lPlpNameBankRec->SetCaption(Trimmed(t, "NameBankRec1"));
  lPlpMFORec->SetCaption(Trimmed(t, "MFORec"));
  lPlpKabankRec->SetCaption(Trimmed(t, "KabankRec"));
  const TPltTrebPorAddPP& params = PltTrebPorAddPP();
  const QString manual = ManualServiceName ? ManualServiceName() : QString();
  QString service;
  // A manual name serves the purpose text and also goes to the account's own LNom lines. Otherwise
  // the four captions are lower-cased and joined with no separator between them.
  if (!manual.isEmpty()) {
    service = manual;
    amb::bill::act::Split({LNom, LNom1, LNom2, LNom3}, manual);
  } else {
    service = QStringLiteral("Оплата ") + LNom->Caption().toLower() + LNom1->Caption().toLower() +
              LNom2->Caption().toLower() + LNom3->Caption().toLower();
  }
  LFixPP->SetCaption(SchPlpPurpose(params.IncomeCode.trimmed(), params.IncomeSource.trimmed(), SetlBranch ? SetlBranch() : 0,
                                   service, lNumReg->Caption(), ReferenceDate(), amb::bill::act::Money(t, "AllSum"), IsTaxed()));
  lBClasCode->SetCaption(params.IncomeCode.trimmed());
  const TDateTime reg = amb::bill::act::Date(t, "DateReg");
  // A bill registered in March 2020 gives "МС.03.2020"; without a date only the prefix stays.
  lTaxPeriod->SetCaption(QStringLiteral("МС.") + (reg.IsZero() ? QString() : reg.ToDate().toString(QStringLiteral("MM.yyyy"))));
  const TDateTime ref = ReferenceDate();
  // OKTMO codes replaced OKATO in payment orders from 2014, so a reference date in 2013, or none
  // at all, still takes OkatoRec.
  lMOBCode->SetCaption(Trimmed(t, !ref.IsZero() && ref.ToDate().year() >= 2014 ? "OktmoRec" : "OkatoRec"));
}

bool TPSchPlpForm::PrintTitleCopies() {
  LastError.clear();
  TRepCfg* cfg = Cfg();
  LMargin = cfg->LMargin;
  TMargin = cfg->TMargin;
  TPrinterPreview* printer = PreviewPrinter();
  const int top = LayoutUnitsToScreen(TMargin);
  const int left = LayoutUnitsToScreen(LMargin);
  try {
    // The labels are filled before BeginDoc, so an error while filling them comes before this
    // method has opened a document.
    TitlePPBeforePrint();
    BeforePrint();
    printer->BeginDoc();
    // Copies of 0 or less still print one page. The page break comes before each further copy, so
    // 3 copies make 2 breaks and no blank page at the end.
    for (int copy = 0; copy < std::max(1, Copies); ++copy) {
      if (copy > 0) printer->NewPage();
      TitlePP->PrintAt(top, left);
    }
  } catch (const EAbort&) {
    // EAbort passes on to the caller with LastError left empty, while the handler below turns
    // other standard exceptions into LastError and a false result.
    if (printer->GetPrinting()) printer->Abort();
    throw;
  } catch (const std::exception& e) {
    if (printer->GetPrinting()) printer->Abort();
    LastError = QString::fromUtf8(e.what());
    return false;
  }
  if (printer->GetPrinting()) printer->EndDoc();
  return true;
}
