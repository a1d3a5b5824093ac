/*
 * Keeps the print settings of the inventory statement in two objects that live for the whole run,
 * one plain and one backed by the settings store.
 */
#include "InventoryPrintState.h"

#include "AmbSqlIniFile.h"

#include <memory>

namespace {
const QString kSection = QStringLiteral("MfRepSect");

std::unique_ptr<TMfInvTitRepCfg>& TitHolder() {
  static std::unique_ptr<TMfInvTitRepCfg> h;
  return h;
}
}  // namespace

TInventoryPrintState& InventoryPrintState() {
  static TInventoryPrintState s;
  return s;
}

TMfInvTitRepCfg::TMfInvTitRepCfg() {
  TAmbIniFile* ini = SettingsStore();
  for (const QString& k : {QStringLiteral("Osn"), QStringLiteral("Mesto"), QStringLiteral("Nalich")})
    FValues.insert(k, ini ? ini->ReadString(kSection, k, QString()) : QString());
}

void TMfInvTitRepCfg::Store(const QString& Key, const QString& V) {
  // A change of letter case alone is dropped from memory too: with "Order" held, setting "ORDER"
  // leaves "Order" in both places.
  if (Value(Key).compare(V, Qt::CaseInsensitive) == 0) return;
  FValues.insert(Key, V);
  if (TAmbIniFile* ini = SettingsStore()) ini->WriteString(kSection, Key, V);
}

TMfInvTitRepCfg* MfInvTitRepCfg() {
  if (!TitHolder()) TitHolder() = std::make_unique<TMfInvTitRepCfg>();
  return TitHolder().get();
}

void FreeMfInvTitRepCfg() { TitHolder().reset(); }
