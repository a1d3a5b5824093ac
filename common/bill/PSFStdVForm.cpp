/*
 * Prints documents two copies to a sheet from a band that takes its text from a one-row title
 * table in memory. The constructors declare the table's fields, open it and lay out the band once;
 * the caller then runs the preparation, fills and posts the row, and prints. The band's
 * BeforePrint handler moves the row into the labels, so values reach the paper only when the band
 * is printed. Without a preparation the settings are looked up by name and the copy count keeps
 * its default of one.
 */
#include "PSFStdVForm.h"

#include "ActBand.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "Firm.h"
#include "Image.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "ReportConfig.h"

#include <algorithm>

using namespace amb::setl::sf;

TRepCfg* PrepareVForm(const QString& Name, bool BlankMode, int& Copies) {
  TRepCfg* cfg = RepCfgList().CfgByName(Name);
  Copies = std::max(1, BlankMode ? cfg->BlankCount : cfg->DocCount);
  if (cfg->CountFromUser || BlankMode) {
    int asked = Copies;
    // A cancelled count leaves here before the printer is checked or turned to portrait. Copies
    // then already holds the configured number, so callers must test the returned pointer and not
    // the count.
    if (!AskCopyCount(cfg->Caption, asked)) return nullptr;
    Copies = std::max(1, asked);
  }
  if (PrinterUnavailable()) throw EAmbError(QStringLiteral("Принтер занят"));
  PreviewPrinter()->SetOrientation(QPageLayout::Portrait);
  return cfg;
}

void PrintCopiesTwoPerSheet(TRepCfg* Cfg, TPrForm* Form, TPrintPanel* Band, int Copies) {
  Form->LMargin = Cfg->LMargin;
  Form->TMargin = Cfg->TMargin;
  Form->BeforePrint();
  TPrinterPreview* printer = PreviewPrinter();
  const int top = LayoutUnitsToScreen(Form->TMargin);
  const int left = LayoutUnitsToScreen(Form->LMargin);
  printer->BeginDoc();
  try {
    // With three copies, copy 0 goes to the top of the first sheet, copy 1 below its cut line and
    // copy 2 to the top of a second sheet. The page is broken only before an even copy above 0, so
    // no empty sheet follows, and an odd last copy gets no cut line.
    for (int copy = 0; copy < std::max(1, Copies); ++copy) {
      if (copy % 2 == 0) {
        if (copy > 0) printer->NewPage();
        Band->PrintAt(top, left);
        continue;
      }
      const int lineY = DrawCutLine();
      // The cut line's position comes back in printer units while PrintAt is given screen units,
      // hence the conversion before the margin is added.
      Band->PrintAt(top + PrinterToScreenY(lineY), left);
    }
  } catch (...) {
    if (printer->GetPrinting()) printer->Abort();
    throw;
  }
  printer->EndDoc();
}

// Unlike PrintCopiesTwoPerSheet, this neither takes margins from a configuration nor calls the
// form's BeforePrint, so the caller must have set both up. Copies counts sheets here and is not
// raised to one: 0 opens and closes a job without printing a band.
void PrintBandPairs(TPrForm* Form, TPrintPanel* Upper, TPrintPanel* Lower, int Copies) {
  TPrinterPreview* printer = PreviewPrinter();
  const int top = LayoutUnitsToScreen(Form->TMargin);
  const int left = LayoutUnitsToScreen(Form->LMargin);
  printer->BeginDoc();
  try {
    for (int copy = 0; copy < Copies; ++copy) {
      if (copy > 0) printer->NewPage();
      Upper->PrintAt(top, left);
      const int lineY = DrawCutLine();
      Lower->PrintAt(top + PrinterToScreenY(lineY), left);
    }
  } catch (...) {
    printer->EndDoc();
    throw;
  }
  printer->EndDoc();
}

int FirmInnWidth() {
  const int w = RefInnWidth(CurrentDatabase()->RefList().FindOrCreate(kFirmRef));
  return w > 0 ? w : 15;
}

void AddTitleTailFields(TMTable* Title, bool WithEmployee) {
  auto text = [Title](const char* Name, int Size) { Title->CreateField(QString::fromLatin1(Name), ftString, Size); };
  // The mask's third section, a single space, is the one for zero, so a zero sum or rate prints as
  // a blank and not as 0.00.
  for (const char* f : {"BaseSum", "TaxSum", "AllSum", "TaxPaySum"})
    Title->CreateField(QString::fromLatin1(f), ftCurrency)->SetDisplayFormat(QStringLiteral("###0.00;; "));
  Title->CreateField(QStringLiteral("TaxRate"), ftFloat)->SetDisplayFormat(QStringLiteral("###0.##;; "));
  text("Boss", 80);
  text("GlBuh", 80);
  if (WithEmployee) text("EmpName", 100);
  text("Comm", 150);
  text("Fix", 250);
  for (const char* f : {"Dov1", "Dov2"}) text(f, 80);
  for (const char* f : {"Prikaz1", "Prikaz2"}) text(f, 100);
}

// The data source is built from the table's pointer, which relies on MTitle being declared before
// MTitleDS: members are initialised in declaration order, whatever the order written here.
TTitleVForm::TTitleVForm() : MTitle(std::make_unique<TMTable>()), MTitleDS(std::make_unique<TDataSource>(MTitle.get())) {
  TitleQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetDatabaseName(CurrentDatabaseName());
}

// The inherited band outlives this class's members, so it must let go of the table before MTitle
// is destroyed.
TTitleVForm::~TTitleVForm() { TitlePP->SetQuery(nullptr); }

void TTitleVForm::ResetTitle() {
  MTitle->DeleteAllRecords();
  MTitle->Append();
}

bool TTitleVForm::Prepare() {
  // A cancelled count stores null here, dropping the configuration of an earlier preparation;
  // Cfg() then falls back to the lookup by name.
  FCfg = PrepareVForm(RepCfgName, BlankMode, Copies);
  return FCfg != nullptr;
}

TRepCfg* TTitleVForm::Cfg() const { return FCfg ? FCfg : RepCfgList().CfgByName(RepCfgName); }

TPSFStdVForm::TPSFStdVForm() {
  const int innWidth = FirmInnWidth();
  TMTable* t = MTitle.get();
  auto text = [&](const char* Name, int Size) { t->CreateField(QString::fromLatin1(Name), ftString, Size); };
  text("NumReg", 30);
  t->CreateField(QStringLiteral("DateReg"), ftDateTime);
  text("NumPay", 70);
  t->CreateField(QStringLiteral("DatePay"), ftDateTime);
  text("StrNumPay", 255);
  text("NameRec", 2048);
  for (const char* f : {"NamePay", "NameSrc", "NameDst", "AddressRec", "AddressPay"}) text(f, 250);
  text("InnRec", innWidth);
  text("InnPay", innWidth);
  text("KPPRec", 15);
  text("KPPPay", 15);
  text("OkatoRec", 15);
  text("OktmoRec", 15);
  text("OkatoPay", 15);
  text("OktmoPay", 15);
  text("NomName", 250);
  text("ExtCode", 50);
  text("Country", 30);
  AddTitleTailFields(t, true);
  // All fields must exist before the table is opened, and the row can be appended only after that.
  t->Open();
  ResetTitle();

  TitlePP->SetQuery(MTitle.get());
  TPrintPanel* b = TitlePP;
  int y = SF.BuildHead(b, MTitleDS.get(), 0, "EInnRec", "EInnPay");
  y = SF.BuildColumnHeads(b, y);
  y = SF.BuildSingleLine(b, y);
  y = SF.BuildFooter(b, MTitleDS.get(), y);
  b->resize(kWidth, y);
  RemoveAttorneyLines(b);
  PlaceDecreeHeading(b);
  auto image = [&](const char* Name, QWidget* Beside) {
    auto* i = new TImage(b);
    i->setObjectName(QString::fromLatin1(Name));
    // The picture is placed relative to the signature label: for a label at 100, 400 it covers 110
    // to 200 across and 370 to 415 down, so it overlaps the signature line.
    i->setGeometry(Beside->x() + 10, Beside->y() - 30, 90, 45);
    i->SetStretch(true);
    i->SetTransparent(true);
    i->hide();
    return i;
  };
  ImagePodpis = image("ImagePodpis", SF.lBoss);
  ImagePodpisBuh = image("ImagePodpisBuh", SF.lGlBuh);
  b->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };
  amb::bill::act::RestoreLayout(b);
}

void TPSFStdVForm::SetTaxed(bool Taxed) {
  FTaxed = Taxed;
  SF.LNoNDS->setVisible(!Taxed);
}

void TPSFStdVForm::TitlePPBeforePrint() {
  TDataSet* t = MTitle.get();
  t->First();
  TPrintPanel* b = TitlePP;
  amb::bill::act::RestoreLayout(b);
  SF.FillSides(b, t);
  amb::bill::act::Split({SF.lNameSrc1, SF.lNameSrc2}, amb::bill::act::Trimmed(t, "NameSrc"));
  amb::bill::act::Split({SF.LNameDst1, SF.LNameDst2, SF.LNameDst3}, amb::bill::act::Trimmed(t, "NameDst"));
  // The texts are split first, because only then is it known which continuation lines stay empty.
  // The calls go from the top down, each naming a line and the control that follows it.
  CollapseLine(b, SF.lNameSrc2, SF.LNameDst1);
  CollapseLine(b, SF.LNameDst2, SF.LNameDst3);
  CollapseLine(b, SF.LNameDst3, SF.LPRD);
  SF.FillSingleLine(b, t);
  SF.FillSigners(t);
}

void TPSFStdVForm::PrintTitle() {
  PrintCopiesTwoPerSheet(Cfg(), this, TitlePP, Copies);
}
