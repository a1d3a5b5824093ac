#include "FormRepCfgSF.h"

#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "PSFStdForm.h"
#include "TableRec.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QVBoxLayout>

namespace {

TFldCheckBox* Check(QWidget* Parent, const char* Name, const char* Field, const QString& Caption) {
  auto* c = new TFldCheckBox(Parent);
  c->setObjectName(QString::fromLatin1(Name));
  c->SetFieldName(QString::fromLatin1(Field));
  c->setText(Caption);
  return c;
}

bool Flag(TTableRec* Rec, const char* Field) { return Rec->FieldByName(QString::fromLatin1(Field))->GetAsInteger() != 0; }
void SetFlag(TTableRec* Rec, const char* Field, bool Value) {
  Rec->FieldByName(QString::fromLatin1(Field))->SetAsInteger(Value ? 1 : 0);
}

}  // namespace

TFormRepCfgSF::TFormRepCfgSF(QWidget* Parent) : TFormRepCfg(Parent) {
  auto* box = new QGroupBox(this);
  auto* layout = new QVBoxLayout(box);
  EPrintPril = Check(box, "EPrintPril", "PrintPril", QStringLiteral("Печатать приложение"));
  EPrintSrcUsl = Check(box, "EPrintSrcUsl", "PrintSrcUsl", QStringLiteral("Печатать грузоотправителя в услугах"));
  layout->addWidget(EPrintPril);
  layout->addWidget(EPrintSrcUsl);
  AddControl(box);
}

TRepCfgSF* TFormRepCfgSF::OptionsCfg() { return SFConfig(); }

void TFormRepCfgSF::DeclareFields(TTableRec* Rec) {
  TFormRepCfg::DeclareFields(Rec);
  Rec->DeclareFields({"PrintPril TINYINT", "PrintSrcUsl TINYINT"});
}

void TFormRepCfgSF::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfg::ReadFromCfg(Rec);
  if (TRepCfgSF* cfg = OptionsCfg()) {
    SetFlag(Rec, "PrintPril", cfg->PrintPril);
    SetFlag(Rec, "PrintSrcUsl", cfg->PrintSrcUsl);
  }
}

void TFormRepCfgSF::WriteToCfg(TTableRec* Rec) {
  TFormRepCfg::WriteToCfg(Rec);
  TRepCfgSF* cfg = OptionsCfg();
  if (!cfg) return;
  cfg->PrintPril = Flag(Rec, "PrintPril");
  cfg->PrintSrcUsl = Flag(Rec, "PrintSrcUsl");
  // Saved at once when they belong to another configuration than the one edited.
  if (cfg != Cfg()) cfg->Save();
}

TFormRepCfgShortSF::TFormRepCfgShortSF(QWidget* Parent) : TFormRepCfgSF(Parent) {
  auto* box = new QGroupBox(QStringLiteral("Номенклатура сокращенной печати"), this);
  auto* layout = new QVBoxLayout(box);
  EAskShortPrintNom = Check(box, "EAskShortPrintNom", "AskShortPrintNom", QStringLiteral("Запрашивать"));
  EShortPrintNom = new TFldEdit(box);
  EShortPrintNom->setObjectName(QStringLiteral("EShortPrintNom"));
  EShortPrintNom->SetFieldName(QStringLiteral("ShortPrintNom"));
  layout->addWidget(EAskShortPrintNom);
  layout->addWidget(EShortPrintNom);
  AddControl(box);
}

TRepCfgSF* TFormRepCfgShortSF::OptionsCfg() { return SFShortConfig(); }

void TFormRepCfgShortSF::DeclareFields(TTableRec* Rec) {
  TFormRepCfgSF::DeclareFields(Rec);
  Rec->DeclareFields({"AskShortPrintNom TINYINT", "ShortPrintNom VARCHAR(255)"});
}

void TFormRepCfgShortSF::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfgSF::ReadFromCfg(Rec);
  if (TRepCfgSF* cfg = OptionsCfg()) {
    SetFlag(Rec, "AskShortPrintNom", cfg->AskShortPrintNom);
    Rec->FieldByName(QStringLiteral("ShortPrintNom"))->SetAsString(cfg->ShortPrintNom);
  }
}

void TFormRepCfgShortSF::WriteToCfg(TTableRec* Rec) {
  TFormRepCfgSF::WriteToCfg(Rec);
  if (TRepCfgSF* cfg = OptionsCfg()) {
    cfg->AskShortPrintNom = Flag(Rec, "AskShortPrintNom");
    cfg->ShortPrintNom = Rec->FieldByName(QStringLiteral("ShortPrintNom"))->GetAsString();
  }
}
