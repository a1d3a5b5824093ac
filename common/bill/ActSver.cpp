/*
 * Keeps four yes/no settings in memory in front of the settings store. The public functions reach
 * them by fixed index, so the order of the Settings array must match the indexes used below. An
 * empty Value means not read yet; Read fills it on first use, and Write goes through Read to
 * compare.
 */
#include "ActSver.h"

#include "AmbSqlIniFile.h"

#include <QtCore/QString>
#include <optional>

namespace {

struct TSetting {
  const char* Key;
  bool Default;
  std::optional<bool> Value;
};

TSetting Settings[] = {
    {"ClientVisible", true, {}},
    {"InnKppVisible", true, {}},
    {"RecVisible", false, {}},
    {"EmpVisible", false, {}},
};

const QString kSection = QStringLiteral("ActSver");

bool Read(TSetting& S) {
  if (!S.Value) {
    TAmbSqlIniFile* store = SettingsStore();
    // Without a store the default is kept as if it had been read, so a store that appears later is
    // consulted only after ForgetActSverSettings.
    S.Value = store ? store->ReadBool(kSection, QString::fromLatin1(S.Key), S.Default) : S.Default;
  }
  return *S.Value;
}

void Write(TSetting& S, bool Value) {
  if (Read(S) == Value) return;
  S.Value = Value;
  if (TAmbSqlIniFile* store = SettingsStore()) store->WriteBoolUnlessDefault(kSection, QString::fromLatin1(S.Key), Value, S.Default);
}

}  // namespace

bool ActSverClientVisible() { return Read(Settings[0]); }
bool ActSverInnKppVisible() { return Read(Settings[1]); }
bool ActSverRecVisible() { return Read(Settings[2]); }
bool ActSverEmpVisible() { return Read(Settings[3]); }
void SetActSverClientVisible(bool Value) { Write(Settings[0], Value); }
void SetActSverInnKppVisible(bool Value) { Write(Settings[1], Value); }
void SetActSverRecVisible(bool Value) { Write(Settings[2], Value); }
void SetActSverEmpVisible(bool Value) { Write(Settings[3], Value); }

void ForgetActSverSettings() {
  for (TSetting& s : Settings) s.Value.reset();
}
