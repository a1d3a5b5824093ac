#include "RepCfgSchV.h"

#include "AmbSqlIniFile.h"

namespace {
const QString kName = QStringLiteral("Schet");
const QString kAskDateDoc = QStringLiteral("AskDateDoc");
}  // namespace

bool TRepCfgSchV::Load() {
  TRepCfgSchet::Load();
  if (TAmbSqlIniFile* ini = SettingsStore()) AskDateDoc = ini->ReadBool(Name(), kAskDateDoc, false);
  return true;
}

void TRepCfgSchV::Save() {
  TRepCfgSchet::Save();
  WriteSettingBool(Name(), kAskDateDoc, AskDateDoc, false);
}

TRepCfgSchV* RegisterRepCfgSchV() {
  TRepCfgList& list = RepCfgList();
  if (auto* own = dynamic_cast<TRepCfgSchV*>(list.FindCfg(kName))) return own;
  list.RemoveCfg(kName);
  auto* cfg = static_cast<TRepCfgSchV*>(list.AddCfg([] { return std::make_unique<TRepCfgSchV>(); }, kName));
  cfg->Caption = QStringLiteral("Счет");
  cfg->FormClass = [] { return std::make_unique<TprSchetForm>(); };
  cfg->EditFormClass = [] { return std::make_unique<TFormRepCfgSch>(); };
  if (SettingsStore()) cfg->Load();
  return cfg;
}
