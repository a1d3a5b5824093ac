#include "KassaArm.h"

#include "BilCashSections.h"
#include "BuhSection.h"
#include "Firm.h"
#include "GridOptions.h"
#include "KasSection.h"
#include "ReportConfig.h"
#include "RspSection.h"
#include "SessionSettings.h"

namespace {

bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

void SetTillOptions() {
  ProgramId = QStringLiteral("till");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
  VarFltSynchroDates = false;
}

void RegisterTillSections() {
  const struct {
    TArmSectionClass Class;
    QString Name, Caption;
  } sections[] = {
      {ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия")},
      {KasSectionClass(TKasVariant::Till), QStringLiteral("KASSA"), QStringLiteral("Касса")},
      {ArmSectionClass<TRspSection>(), QStringLiteral("RSP"), QStringLiteral("Подотчет")},
      {ArmSectionClass<TBilKasSection>(), QStringLiteral("Bil"), QStringLiteral("Платежи")},
  };
  for (const auto& s : sections)
    if (!Registered(s.Name)) RegisterArmSection(s.Class, s.Name, s.Caption);
}

void ApplyTillBaseAccount() {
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
