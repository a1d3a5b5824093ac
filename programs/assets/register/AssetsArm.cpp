/*
 * Builds the assets workstation by extending the start steps of TCustomArm. Sections and the
 * rights object are put in place before the base step runs, while references, program objects and
 * the start itself run the base step first and stop when it fails. The grid styles live from
 * InitProgramObjects until the destructor. Start ends by loading the asset settings, whose result
 * decides whether the start succeeds.
 */
#include "AssetsArm.h"

#include "AssetsSettings.h"
#include "BuhSection.h"
#include "Firm.h"
#include "GridOptions.h"
#include "MfGridStyles.h"
#include "MfRight.h"
#include "MfSection.h"
#include "SessionSettings.h"
#include "XLReportPoints.h"

namespace {

// Compares without regard to letter case, so "assets" counts as "Assets" already being there.
bool Registered(const QString& Name) {
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

QString AssetsTitle() { return QStringLiteral("Основные средства"); }
QString AssetsTitleGenitive() { return QStringLiteral("основных средств"); }

void SetAssetsOptions() {
  ProgramId = QStringLiteral("cassets");
  CheckVersionOnStart = true;
  GlbGridMultiSelect = true;
}

void RegisterAssetsSections() {
  const struct {
    TArmSectionClass Class;
    QString Name, Caption;
  } sections[] = {
      {ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия")},
      {ArmSectionClass<TMfSection>(), QStringLiteral("Assets"), AssetsTitle()},
      {ArmSectionClass<TMFBilSection>(), QStringLiteral("Bil"), QStringLiteral("Платежи")},
  };
  // The array order is the registration order; a name already present keeps its earlier class and
  // caption.
  for (const auto& s : sections)
    if (!Registered(s.Name)) RegisterArmSection(s.Class, s.Name, s.Caption);
}

TAssetsArm::TAssetsArm(QObject* Owner) : TCustomArm(Owner) { SetTitle(AssetsTitle()); }

TAssetsArm::~TAssetsArm() { FreeAssetsGridStyles(); }

void TAssetsArm::CreateSections() {
  RegisterAssetsSections();
  TCustomArm::CreateSections();
}

bool TAssetsArm::LoadRights() {
  // Created only while AssetsRights is null, so a repeated call keeps the existing object.
  if (!AssetsRights) new TMfRight(this);
  return TCustomArm::LoadRights();
}

bool TAssetsArm::InitReferences() {
  if (!TCustomArm::InitReferences()) return false;
  DetectFirmRefTables();
  return true;
}

bool TAssetsArm::InitProgramObjects() {
  if (!TCustomArm::InitProgramObjects()) return false;
  CreateAssetsGridStyles();
  // A null result only skips the report point; the step still succeeds.
  if (TXLReportPointData* points = XLReportPoints()) {
    TXLReportPointItem* point = points->RegisterPoint(QStringLiteral("MainMenuPoint"), QStringLiteral("Отчеты в главном меню"),
                                                      false, {QStringLiteral("Предприятие"), QStringLiteral("Рабочее_место")});
    point->Comment = QStringList{QStringLiteral("Это точка вызова для общих отчетов.")};
    // The lookup names must match those passed to RegisterPoint, otherwise the parameter silently
    // stays without its comment.
    if (TXLPointParamItem* p = point->ParamDefs.FindParam(QStringLiteral("Предприятие")))
      p->Comment = QStringLiteral("Текущее предприятие");
    if (TXLPointParamItem* p = point->ParamDefs.FindParam(QStringLiteral("Рабочее_место")))
      p->Comment = QStringLiteral("Рабочее место");
  }
  return true;
}

bool TAssetsArm::Start() {
  if (!TCustomArm::Start()) return false;
  return LoadAssetsSettings();
}
