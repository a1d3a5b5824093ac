/*
 * Sets up the chiefacc workstation: program-wide options, the command line switch and the sections
 * of a session. The message and procurement sections come through ChiefaccHooks, so their layers
 * must fill the hooks before OpenSession runs.
 */
#include "ChiefaccArm.h"

#include "BuhSection.h"
#include "Firm.h"
#include "GridOptions.h"
#include "HeadRight.h"
#include "ProgramStart.h"
#include "SessionSettings.h"

namespace ChiefaccHooks {
std::function<void()> RegisterMesSection;
std::function<void()> RegisterZakSection;
std::function<void()> ShowPendingMessages;
std::function<TMesAvailability()> MesAvailability;
std::function<void()> OpenMessageList;
std::function<void()> OpenSystemMessages;
}  // namespace ChiefaccHooks

// A function-local static is built on the first call, so the options can be used from any start-up
// code.
TChiefaccMesOptions& ChiefaccMesOptions() {
  static TChiefaccMesOptions options;
  return options;
}

void SetChiefaccOptions() {
  ProgramId = QStringLiteral("chiefacc");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
  GlbGridCellTips = true;
  ChiefaccMesOptions().AskOnNew = false;
  ChiefaccMesOptions().NewFirst = true;
}

bool HasAmbrelSwitch(const QStringList& Arguments) {
  // Argument 0 is the program itself. One leading sign is removed, so "/ambrel" matches but
  // "--ambrel" does not.
  for (int i = 1; i < Arguments.size(); ++i) {
    QString a = Arguments.at(i).trimmed();
    if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1Char('-'))) a = a.mid(1).trimmed();
    if (a.compare(QLatin1String("Ambrel"), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

TChiefaccArm::TChiefaccArm(QObject* Owner) : TCustomArm(Owner), FRights(new THeadRight(this)) {
  // Date periods of filters are not synchronised unless the user's settings say so.
  VarFltSynchroDates = false;
}

TChiefaccArm::~TChiefaccArm() = default;

bool TChiefaccArm::OpenSession() {
  if (!TCustomArm::OpenSession()) return false;
  // Each registration is guarded by name, so opening a session again adds no second section. Empty
  // hooks are tested because calling one would throw.
  if (!ArmSectionRegistered(QStringLiteral("Бухгалтерия")))
    RegisterArmSection(ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия"));
  if (ChiefaccHooks::RegisterMesSection && !ArmSectionRegistered(QStringLiteral("MesSection"))) ChiefaccHooks::RegisterMesSection();
  if (ChiefaccHooks::RegisterZakSection && !ArmSectionRegistered(QStringLiteral("ZakSection"))) ChiefaccHooks::RegisterZakSection();
  return true;
}

bool TChiefaccArm::LoadSectionSettings() {
  const bool result = TCustomArm::LoadSectionSettings();
  // The legal entity is loaded only once the base class has its settings.
  if (result) LoadCurrentFirmCode();
  return result;
}
