/*
 * Sets the program-wide options and defines the workstation object that registers its sections and
 * runs the start. The overridden steps lean on the base class: the reference, section and start
 * steps do their own work only after the inherited step has succeeded, and a false from it ends
 * the step at once. The mode word goes first into ProgramSwitches and from there, in the
 * constructor, into the workstation's own Switches.
 */
#include "RspArm.h"

#include "AliasFile.h"
#include "BilCashSections.h"
#include "BuhSection.h"
#include "Employee.h"
#include "Firm.h"
#include "GridOptions.h"
#include "KasSection.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "SessionSettings.h"
#include "StrUtils.h"

const QString AdvanceTitle = QStringLiteral("Подотчетные лица");
const QString AdvanceCustomerMode = QStringLiteral("Olvar");

void SetAdvanceOptions() {
  ProgramId = QStringLiteral("advance");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
  GlbEmpWhoseTypeMode = 2;
  // The word is added once: "A;B" becomes "A;B;Olvar", an empty list becomes "Olvar" without a
  // leading separator, and a second call changes nothing.
  if (!TokenInList(ProgramSwitches, QStringLiteral(";"), AdvanceCustomerMode))
    ProgramSwitches = ProgramSwitches.isEmpty() ? AdvanceCustomerMode : ProgramSwitches + QLatin1Char(';') + AdvanceCustomerMode;
  GlbControlEnterAsTab = true;
  GlbControlSelectOnClick = true;
}

TRspArm::TRspArm(QObject* Owner) : TCustomArm(Owner) {
  ArmTitle = AdvanceTitle;
  SetTitle(AdvanceTitle);
  // The employee windows ask the workstation's switches for the customer mode.
  if (TokenInList(ProgramSwitches, QStringLiteral(";"), AdvanceCustomerMode) && !HasSwitch(AdvanceCustomerMode))
    Switches << AdvanceCustomerMode;
}

TRspArm::~TRspArm() = default;

// Null when the current workstation is of another type or there is none, so callers have to test
// the result.
TRspArm* RspArm() { return dynamic_cast<TRspArm*>(CurrentArm()); }

void TRspArm::CreateSections() {
  // Registration comes before the inherited call so that the four sections are known when it
  // creates them.
  RegisterArmSectionsOnce({
      {KasSectionClass(TKasVariant::Advance), QStringLiteral("KASSA"), QStringLiteral("Касса")},
      {ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия")},
      {ArmSectionClass<TRspSection>(), QStringLiteral("RSP"), QStringLiteral("Подотчет")},
      {ArmSectionClass<TBilRspSection>(), QStringLiteral("Bil"), QStringLiteral("Платежи")},
  });
  TCustomArm::CreateSections();
}

bool TRspArm::InitReferences() {
  if (!TCustomArm::InitReferences()) return false;
  DetectFirmRefTables();
  return true;
}

bool TRspArm::OpenSections() {
  if (!TCustomArm::OpenSections()) return false;
  // The accounting section reads its base account when it opens; advance's own default
  // stands where the settings gave none.
  TBuhState& s = BuhState();
  // Only an empty base account triggers the default, and then ReportAccount is overwritten too,
  // keeping both on the same account.
  if (s.CurBaseAcc.isEmpty()) {
    s.CurBaseAcc = AdvanceBaseAccount();
    s.ReportAccount = AdvanceBaseAccount();
  }
  return true;
}

// The short circuit keeps the advance settings from being loaded or asked for when the inherited
// start has failed.
bool TRspArm::Start() { return TCustomArm::Start() && RspSettings().LoadOrConfigure(); }
