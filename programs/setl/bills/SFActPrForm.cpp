/*
 * Builds and prints a sheet of two bands: an invoice panel bound to the one-row in-memory SFTable,
 * and an act band borrowed from a TPrActPsForm that this form owns. The constructor lays out both
 * bands once, and PrintSheet runs the act's query and hands the pair to PrintBandPairs. The texts
 * are filled by the bands' BeforePrint handlers, so the table row, ActKey and the phrases must be
 * set before PrintSheet is called.
 */
#include "SFActPrForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Firm.h"
#include "PSFStdVForm.h"
#include "PrActPsForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "ReportConfig.h"

using namespace amb::setl::sf;

// Fields are added while the table is closed, and it is open again on return. A caller that needs
// further fields closes it, adds them and reopens it, as TSchSfPrForm does.
void CreateSFTableFields(TMTable* Table, bool WithEmpName) {
  const int inn = FirmInnWidth();
  const QString money = QStringLiteral("###0.00;; ");
  Table->Close();
  auto text = [&](const char* Name, int Size) { Table->CreateField(QString::fromLatin1(Name), ftString, Size); };
  text("NumReg", 30);
  Table->CreateField(QStringLiteral("DateReg"), ftDateTime);
  text("NameRec", 2048);
  for (const char* f : {"NamePay", "NameSrc", "NameDst", "AddressRec", "AddressPay"}) text(f, 250);
  text("InnRec", inn);
  text("InnPay", inn);
  text("Comm", 150);
  for (const char* f : {"BaseSum", "TaxSum", "AllSum", "TaxPaySum"})
    Table->CreateField(QString::fromLatin1(f), ftCurrency)->SetDisplayFormat(money);
  Table->CreateField(QStringLiteral("TaxRate"), ftFloat)->SetDisplayFormat(QStringLiteral("###0.##;; "));
  text("Boss", 80);
  text("GlBuh", 80);
  text("Fix", 100);
  text("NumPay", 10);
  Table->CreateField(QStringLiteral("DatePay"), ftDate);
  text("Country", 30);
  text("NomName", 250);
  text("ExtCode", 50);
  text("KPPRec", 15);
  text("KPPPay", 15);
  text("StrNumPay", 255);
  if (WithEmpName) text("EmpName", 100);
  text("Dov1", 80);
  text("Dov2", 80);
  text("Prikaz1", 100);
  text("Prikaz2", 100);
  Table->Open();
}

TSFActPrForm::TSFActPrForm()
    : SFTable(std::make_unique<TMTable>()),
      SFDS(std::make_unique<TDataSource>(SFTable.get())),
      QTmp(std::make_unique<TAmbQuery>()),
      QDop(std::make_unique<TAmbQuery>()),
      FAct(std::make_unique<TPrActPsForm>()) {
  Orientation = 0;
  QTmp->SetDatabaseName(CurrentDatabaseName());
  QDop->SetDatabaseName(CurrentDatabaseName());
  // The act's band, its texts set from "SFAct" as the act itself sets them.
  FAct->OnInvoiceSheet = true;
  // These three point into FAct's title band and are not copies, so they are valid only while FAct
  // lives.
  ActPP = FAct->TitlePP;
  ActQR = FAct->TitleQR.get();
  ActDS = FAct->TitleDS.get();
  // The contract line: the words right-justified, then the number and date as fields.
  TprLabel* cnt = FAct->lCntName;
  // The words end at x = 430 and the number takes 434 to 544, "от" 546 to 566 and the date from
  // 568, so the pieces read as one line whatever the length of the words.
  cnt->setGeometry(0, cnt->y(), 430, cnt->height());
  cnt->SetAlignment(taRightJustify);
  QFont f = cnt->font();
  auto* num = DBText(ActPP, ActDS, "NumDem", "NumDem", 434, cnt->y(), 110, cnt->height(), taLeftJustify, f.pixelSize());
  num->setFont(f);
  auto* from = Label(ActPP, "lCntFrom", 546, cnt->y(), 20, cnt->height(), QStringLiteral("от"));
  from->setFont(f);
  auto* date = DBText(ActPP, ActDS, "DateDem", "DateDem", 568, cnt->y(), 120, cnt->height(), taLeftJustify, f.pixelSize());
  date->setFont(f);
  // The act's own handler is saved before it is replaced. In the reverse order FActFill would hold
  // the new handler, and ActPPBeforePrint would call itself without end.
  FActFill = ActPP->BeforePrint;
  ActPP->BeforePrint = [this](TPrintPanel&) { ActPPBeforePrint(); };

  CreateSFTableFields(SFTable.get(), true);
  // The single row is made here, and both the panel and SFPPBeforePrint rely on it being there.
  SFTable->Append();
  SFTable->Post();

  SFPP = new TPrintPanel(this);
  SFPP->setObjectName(QStringLiteral("SFPP"));
  SFPP->SetQuery(SFTable.get());
  TDataSource* d = SFDS.get();
  // Each builder returns the y at which the next part starts, so the order of these calls is the
  // order on paper.
  int y = SF.BuildHead(SFPP, d, 0, "ESFInnRec", "ESFInnPay");
  y = SF.BuildColumnHeads(SFPP, y);
  y = SF.BuildSingleLine(SFPP, y);
  y = SF.BuildFooter(SFPP, d, y);
  lEmpSF = Label(SFPP, "lEmpSF", 0, y, kWidth, 14, QStringLiteral("Инспектор: "));
  SFPP->resize(kWidth, y + 16);
  RemoveAttorneyLines(SFPP);
  PlaceDecreeHeading(SFPP);
  SFPP->BeforePrint = [this](TPrintPanel&) { SFPPBeforePrint(); };
  // The design every sheet starts from.
  amb::bill::act::RestoreLayout(SFPP);
  amb::bill::act::RestoreLayout(ActPP);
}

// Members are destroyed before the base class removes its child widgets, so SFTable goes while
// SFPP still exists. The panel has to let go of the table first.
TSFActPrForm::~TSFActPrForm() { SFPP->SetQuery(nullptr); }

void TSFActPrForm::SetTaxed(bool Taxed) { SF.LNoNDS->setVisible(!Taxed); }

bool TSFActPrForm::Prepare() {
  FCfg = PrepareVForm(ReportName, BlankMode, FCopies);
  return FCfg != nullptr;
}

void TSFActPrForm::SFPPBeforePrint() {
  TDataSet* t = SFTable.get();
  t->First();
  SF.FillInvoice(SFPP, t);
  // The configuration is looked up under the fixed name "SFAct", whatever ReportName says. If it
  // is absent or of another type, the cast gives null and the inspector's line is hidden.
  auto* act = dynamic_cast<TRepCfgActPS*>(RepCfgList().FindCfg(QStringLiteral("SFAct")));
  if (act && act->PrEmpAct && t->FindField(QStringLiteral("EmpName"))) {
    lEmpSF->SetCaption(QStringLiteral("Инспектор: ") + amb::bill::act::Trimmed(t, "EmpName"));
    lEmpSF->show();
  } else {
    lEmpSF->hide();
  }
}

void TSFActPrForm::ActPPBeforePrint() {
  // The options are copied at each print because the caller may change them between bills, and
  // they must reach FAct before FActFill builds the texts from them.
  FAct->TakeFromHere = TakeFromHere;
  FAct->FirstPhrase = FirstPhrase;
  FAct->SecondPhrase = SecondPhrase;
  FAct->ActComm = ActComm;
  FActFill(*ActPP);
  // Without the employee the band is cut 2 pixels below LPrim: with LPrim at y 300 and 14 high it
  // becomes 316 high. It is measured after the fill, so it follows LPrim's final position.
  if (!ActPSCfg()->PrEmpAct)
    ActPP->resize(ActPP->width(), FAct->LPrim->y() + FAct->LPrim->height() + 2);
}

void TSFActPrForm::PrintSheet() {
  TRepCfg* cfg = FCfg ? FCfg : RepCfgList().CfgByName(ReportName);
  LMargin = cfg->LMargin;
  TMargin = cfg->TMargin;
  BeforePrint();
  // The act's row first: a failing query leaves no half-printed sheet.
  QStringList sql;
  FAct->BillKey = ActKey;
  BuildActBillSql(sql, ActKey);
  ActQR->Close();
  ActQR->SQL().Assign(sql);
  RunQuery(ActQR, true);
  if (TField* f = ActQR->FindField(QStringLiteral("DateDem"))) f->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));

  // The query stays open while the bands print, since the act's fields read from it, and is closed
  // on both the normal and the failing path.
  try {
    PrintBandPairs(this, SFPP, ActPP, FCopies);
  } catch (...) {
    ActQR->Close();
    throw;
  }
  ActQR->Close();
}
