/*
 * Sets up the cashier's workstation by extending the start-up steps of TArmDB. CreateSections
 * registers till's sections before the base class's own CreateSections runs and fills in the base
 * account afterwards. The two Init overrides do their extra step only when the base step has
 * succeeded, and pass its failure on.
 */
#include "KassaArm.h"

#include "BilCashSections.h"
#include "BuhSection.h"
#include "Firm.h"
#include "GridOptions.h"
#include "KasSection.h"
#include "ReportConfig.h"
#include "RspSection.h"
#include "SessionSettings.h"

void SetTillOptions() {
  ProgramId = QStringLiteral("till");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
  VarFltSynchroDates = false;
}

void RegisterTillSections() {
  RegisterArmSectionsOnce({
      {ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия")},
      {KasSectionClass(TKasVariant::Till), QStringLiteral("KASSA"), QStringLiteral("Касса")},
      {ArmSectionClass<TRspSection>(), QStringLiteral("RSP"), QStringLiteral("Подотчет")},
      {ArmSectionClass<TBilKasSection>(), QStringLiteral("Bil"), QStringLiteral("Платежи")},
  });
}

void ApplyTillBaseAccount() {
  // An account already chosen is kept. One made only of blanks counts as empty, because the text
  // is trimmed before the test.
  if (BuhState().CurBaseAcc.trimmed().isEmpty()) BuhState().CurBaseAcc = CashBaseAccount();
}

TKassaArm::TKassaArm(QObject* Owner) : TArmDB(Owner) {
  ArmTitle = QStringLiteral("Касса");
  SetTitle(ArmTitle);
  ArmLabel = QStringLiteral("KASSA");
}

TKassaArm::~TKassaArm() = default;

void TKassaArm::CreateSections() {
  RegisterTillSections();
  TArmDB::CreateSections();
  ApplyTillBaseAccount();
}

bool TKassaArm::InitReferences() {
  if (!TArmDB::InitReferences()) return false;
  DetectFirmRefTables();
  return true;
}

bool TKassaArm::InitProgramObjects() {
  if (!TArmDB::InitProgramObjects()) return false;
  RepCfgBlankCountVisible = false;
  return true;
}
