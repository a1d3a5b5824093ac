/*
 * Builds and prints a sheet with the account for payment above and the invoice of the same bill
 * below. Both panels read the single row of SFTable, while some of the account's labels and
 * SellerName are set from outside. The constructor creates the two layouts and keeps them as the
 * design; the BeforePrint handlers fill in the texts of the current bill. Prepare obtains the
 * configuration once, then PrintSheet applies the margins and prints the pair for each bill.
 */
#include "SchSfPrForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "PSFStdForm.h"
#include "PSFStdVForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "ReportConfig.h"
#include "SFActPrForm.h"
#include "SchBand.h"

using namespace amb::setl::sf;

namespace {

constexpr int kRow = 14;
constexpr int kCapW = 190;

// Initializing this constant runs the registration at program start, so no other code has to call
// it.
const bool kRegistered = [] {
  RegisterSchSfConfig();
  return true;
}();

}  // namespace

void RegisterSchSfConfig() { RegisterRepCfg(QStringLiteral("SchSf"), {.Caption = QStringLiteral("Счет и Счет-Фактура")}); }

TSchSfPrForm::TSchSfPrForm()
    : SFTable(std::make_unique<TMTable>()),
      SFDS(std::make_unique<TDataSource>(SFTable.get())),
      QTmp(std::make_unique<TAmbQuery>()),
      QDop(std::make_unique<TAmbQuery>()) {
  Orientation = 0;
  QTmp->SetDatabaseName(CurrentDatabaseName());
  QDop->SetDatabaseName(CurrentDatabaseName());
  CreateSFTableFields(SFTable.get(), false);
  // CreateSFTableFields leaves the table open, so it is closed again to add the two fields that
  // only this sheet has.
  SFTable->Close();
  SFTable->CreateField(QStringLiteral("OkatoRec"), ftString, 15);
  SFTable->CreateField(QStringLiteral("OktmoRec"), ftString, 11);
  SFTable->Open();
  SFTable->Append();
  SFTable->Post();
  TDataSource* d = SFDS.get();

  // ---- the account ----
  SchPP = new TPrintPanel(this);
  SchPP->setObjectName(QStringLiteral("SchPP"));
  SchPP->SetQuery(SFTable.get());
  TPrintPanel* b = SchPP;
  // Lays out the heading and also sets lsNumReg, lsDateReg and LsNoNDS, which SetTaxed and the
  // caller use later.
  int y = BuildSchHeading(b, "Ls", lsNumReg, lsDateReg, LsNoNDS);
  // The lambda captures y by reference, so each caption lands on the row that y has reached at the
  // time of the call.
  auto caption = [&](const char* Name, const QString& Text, int X = 0, int W = kCapW) { return SchCaption(b, y, Name, Text, X, W); };
  caption(nullptr, QStringLiteral("Продавец"));
  SchNameLines(b, y, lsNameRec, "lsNameRec", 2);
  caption("LsAdrRec", QStringLiteral("Адрес"));
  DBText(b, d, "LsAddressRec", "AddressRec", kCapW, y, kWidth - kCapW, kRow);
  y += kRow;
  // The row is packed by hand: ИНН 0 to 130, КПП 134 to 244, the LOkato pair 248 to 398 and the
  // account number 402 to 768. Widening one piece means shifting those to its right.
  caption(nullptr, QStringLiteral("ИНН"), 0, 30);
  DBText(b, d, "LsInnRec", "InnRec", 30, y, 100, kRow);
  caption(nullptr, QStringLiteral("КПП"), 134, 30);
  DBText(b, d, "LsKPPRec", "KPPRec", 164, y, 80, kRow);
  LOkato = caption("LOkato", QString(), 248, 50);
  prOkato = Label(b, "prOkato", 298, y, 100, kRow, QString(), kPx8, true);
  caption(nullptr, QStringLiteral("Расчетный счет №"), 402, 110);
  LAccount = Label(b, "LAccount", 512, y, 256, kRow, QString(), kPx8, true);
  y += kRow;
  caption(nullptr, QStringLiteral("в"), 0, 20);
  LBankName = Label(b, "LBankName", 20, y, kWidth - 20, kRow, QString(), kPx8, true);
  y += kRow;
  // The builders return their labels in these structures, and the members copied from them are
  // what SchPPBeforePrint fills for each bill.
  TSchParties parties;
  y = BuildSchParties(b, d, y, "Ls", parties);
  LsNameSrc = parties.NameSrc;
  LsNameDst = parties.NameDst;
  LsNamePay = parties.NamePay;
  // The address caption is stored on the first name line as the caption that comes next.
  // SchPPBeforePrint needs it when it collapses the second name line.
  lsNameRec.first()->setProperty("NextCaption", QVariant::fromValue<QObject*>(Child(b, "LsAdrRec")));

  TSchTable table;
  y = BuildSchTable(b, d, y, "Ls", table);
  LsNom = table.Nom;
  LsCountry = table.Country;
  LsExtCode = table.ExtCode;
  LsTaxRate = table.TaxRate;
  LsSumPropis = table.SumPropis;
  y += 24;
  y = BuildSchSigners(b, y, "lsBoss", "lsGlBuh", lsBoss, lsGlBuh);
  y += 14;
  Label(b, nullptr, 0, y, 150, 24, QStringLiteral("Индивидуальный предприниматель"));
  Label(b, nullptr, 150, y + 12, 80, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  Label(b, nullptr, 235, y + 12, 140, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  Label(b, nullptr, 395, y + 12, 370, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  y += 24;
  Label(b, nullptr, 150, y, 80, 10, QStringLiteral("(подпись)"), kPx6, false, taCenter);
  Label(b, nullptr, 235, y, 140, 10, QStringLiteral("(ф.и.о.)"), kPx6, false, taCenter);
  Label(b, nullptr, 395, y, 370, 20,
        QStringLiteral("(реквизиты свидетельства о государственной регистрации индивидуального предпринимателя)"), kPx6,
        false, taCenter);
  y += 22;
  // The official person's block, which setl does not print.
  const int block = y;
  QList<QWidget*> official;
  official << Label(b, "LsOfficial1", 0, y, 150, 12, QStringLiteral("Должностное лицо"));
  official << Label(b, "LsOfficial2", 395, y, 150, 12, QStringLiteral("Должностное лицо"));
  official << Label(b, nullptr, 150, y + 12, 80, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  official << Label(b, nullptr, 235, y + 12, 140, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  official << Label(b, nullptr, 520, y + 12, 80, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  official << Label(b, nullptr, 605, y + 12, 160, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom);
  official << Label(b, "LsDov1", 0, y + 26, 380, 12, QString());
  official << Label(b, "LsDov2", 395, y + 26, 370, 12, QString());
  official << Label(b, "lsDovPrikaz1", 0, y + 38, 380, 12, QString());
  official << Label(b, "lsDovPrikaz2", 395, y + 38, 370, 12, QString());
  y += 52;
  LComm = Label(b, "LComm", 0, y, kWidth, 12, QString());
  y += 12;
  LMP = Label(b, "LMP", 30, y, 60, 14, QStringLiteral("М.П."));
  QWidget* issued = Label(b, "LsIssued", 395, y, 120, 12, QStringLiteral("Выдал"));
  QWidget* issuedHint =
      Label(b, "LsIssuedHint", 395, y + 14, 370, 10, QStringLiteral("(подпись ответственного лица от продавца)"), kPx6, false,
            taCenter);
  // It gets its name after creation so that Child can find it for the move below.
  Label(b, nullptr, 520, y, 245, 12, QString(), kPx8, false, taLeftJustify, AmbFrBottom)->setObjectName(QStringLiteral("LsIssuedLine"));
  y += 26;
  b->resize(kWidth, y);
  for (QWidget* w : official) w->hide();
  // LMP stands at block + 64 (52 for the hidden block, 12 for LComm), so the step is 52. After the
  // move LComm is at block and LMP at block + 12, in the space the hidden labels left.
  const int step = LMP->y() - (block + 12);
  for (QWidget* w : {static_cast<QWidget*>(LMP), issued, issuedHint, Child(b, "LsIssuedLine"), static_cast<QWidget*>(LComm)})
    w->move(w->x(), w->y() - step);
  // The panel loses the same 52 pixels, otherwise the gap would reappear at its bottom edge.
  b->resize(kWidth, b->height() - step);
  b->BeforePrint = [this](TPrintPanel&) { SchPPBeforePrint(); };

  // ---- the invoice ----
  SFPP = new TPrintPanel(this);
  SFPP->setObjectName(QStringLiteral("SFPP"));
  SFPP->SetQuery(SFTable.get());
  y = SF.BuildHead(SFPP, d, 0, "ESFInnRec", "ESFInnPay");
  y = SF.BuildColumnHeads(SFPP, y);
  y = SF.BuildSingleLine(SFPP, y);
  y = SF.BuildFooter(SFPP, d, y);
  SFPP->resize(kWidth, y);
  RemoveAttorneyLines(SFPP);
  PlaceDecreeHeading(SFPP);
  SFPP->BeforePrint = [this](TPrintPanel&) { SFPPBeforePrint(); };
  // This comes after all moves and resizes, so the layout taken as the design already has the gap
  // closed.
  amb::bill::act::RestoreLayout(SFPP);
  amb::bill::act::RestoreLayout(SchPP);
}

// Both panels are child widgets and outlive the members, so they are detached from SFTable before
// it is destroyed.
TSchSfPrForm::~TSchSfPrForm() {
  SFPP->SetQuery(nullptr);
  SchPP->SetQuery(nullptr);
}

// The note about tax stands in both halves and is switched in both, so that the account and the
// invoice agree.
void TSchSfPrForm::SetTaxed(bool Taxed) {
  SF.LNoNDS->setVisible(!Taxed);
  LsNoNDS->setVisible(!Taxed);
}

// False means that no configuration was obtained. The result is kept in FCfg for the sheets that
// follow.
bool TSchSfPrForm::Prepare() {
  FCfg = PrepareVForm(ReportName, BlankMode, FCopies);
  return FCfg != nullptr;
}

void TSchSfPrForm::SFPPBeforePrint() {
  TDataSet* t = SFTable.get();
  t->First();
  SF.FillInvoice(SFPP, t);
}

void TSchSfPrForm::SchPPBeforePrint() {
  using amb::bill::act::Split;
  TDataSet* t = SFTable.get();
  t->First();
  TPrintPanel* b = SchPP;
  // The preceding bill may have collapsed a line, so each fill starts again from the design
  // positions.
  amb::bill::act::RestoreLayout(b);
  // The seller comes from SellerName and not from the row's NameRec, so the caller must set it for
  // the account.
  Split(lsNameRec, SellerName.trimmed());
  CollapseLine(b, lsNameRec[1], NextCaptionOf(lsNameRec[0]));
  FillSchParties(b, t, {LsNameSrc, LsNameDst, LsNamePay});
  FillSchTable(t, {LsNom, LsCountry, LsExtCode, LsTaxRate, LsSumPropis}, lsBoss, lsGlBuh);
  // A short country text is moved one line down: "A", "B", "", "" becomes "", "A", "B", "".
  // Copying goes from the bottom up, so no line is overwritten before it has been passed on.
  if (LsCountry[3]->Caption().isEmpty() && LsCountry[2]->Caption().isEmpty()) {
    LsCountry[2]->SetCaption(LsCountry[1]->Caption());
    LsCountry[1]->SetCaption(LsCountry[0]->Caption());
    LsCountry[0]->SetCaption(QString());
  }
}

void TSchSfPrForm::PrintSheet() {
  // Without a successful Prepare the configuration is taken by name, and FCopies keeps its initial
  // value of 1.
  TRepCfg* cfg = FCfg ? FCfg : RepCfgList().CfgByName(ReportName);
  LMargin = cfg->LMargin;
  TMargin = cfg->TMargin;
  BeforePrint();
  // The first band of the pair is the upper one, so the account is passed before the invoice.
  PrintBandPairs(this, SchPP, SFPP, FCopies);
}
