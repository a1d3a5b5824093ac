/*
 * Adds the AskDateDoc setting to the bill configuration and to its settings window. Load and Save
 * keep it in the settings store under the configuration's name, ReadFromCfg and WriteToCfg carry
 * it between configuration and check box, and RegisterRepCfgSchV puts both classes into the shared
 * list.
 */
#include "RepCfgSchV.h"

#include "AmbSqlIniFile.h"

#include <QtWidgets/QCheckBox>

namespace {
const QString kName = QStringLiteral("Schet");
const QString kAskDateDoc = QStringLiteral("AskDateDoc");
}  // namespace

bool TRepCfgSchV::Load() {
  TRepCfgSchet::Load();
  // Without a settings store the flag keeps the value it already had.
  if (TAmbSqlIniFile* ini = SettingsStore()) AskDateDoc = ini->ReadBool(Name(), kAskDateDoc, false);
  return true;
}

void TRepCfgSchV::Save() {
  TRepCfgSchet::Save();
  WriteSettingBool(Name(), kAskDateDoc, AskDateDoc, false);
}

TFormRepCfgSchV::TFormRepCfgSchV(QWidget* Parent) : TFormRepCfgSch(Parent) {
  EAskDateDoc = new QCheckBox(QStringLiteral("запрашивать дату документа"), this);
  EAskDateDoc->setObjectName(QStringLiteral("EAskDateDoc"));
  AddControl(EAskDateDoc);
}

void TFormRepCfgSchV::ReadFromCfg(TTableRec* Rec) {
  TFormRepCfgSch::ReadFromCfg(Rec);
  if (auto* cfg = dynamic_cast<TRepCfgSchV*>(Cfg())) EAskDateDoc->setChecked(cfg->AskDateDoc);
}

void TFormRepCfgSchV::WriteToCfg(TTableRec* Rec) {
  TFormRepCfgSch::WriteToCfg(Rec);
  if (auto* cfg = dynamic_cast<TRepCfgSchV*>(Cfg())) cfg->AskDateDoc = EAskDateDoc->isChecked();
}

TRepCfgSchV* RegisterRepCfgSchV() {
  TRepCfgList& list = RepCfgList();
  // A repeated call returns the configuration registered earlier; the name is cleared only when it
  // does not hold a TRepCfgSchV.
  if (auto* own = dynamic_cast<TRepCfgSchV*>(list.FindCfg(kName))) return own;
  list.RemoveCfg(kName);
  return RegisterRepCfg<TRepCfgSchV>(kName, {.Caption = QStringLiteral("Счет"),
                                             .FormClass = [] { return std::make_unique<TprSchetForm>(); },
                                             .EditFormClass = [] { return std::make_unique<TFormRepCfgSchV>(); }});
}
