/*
 * Configures the tender workstation. SetTenderOptions fills process-wide globals, the constructor
 * uses one text as both title and database name, and CreateSections registers the sections before
 * handing over to the base class. LoadSectionSettings then adds the current firm code and the
 * support mail address to what the base class loads.
 */
#include "ZakArm.h"

#include "AboutBox.h"
#include "AliasFile.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "BuhSection.h"
#include "ChildFormAvto.h"
#include "Firm.h"
#include "FormSQLcall.h"
#include "GridOptions.h"
#include "PaySection.h"
#include "ProgramStart.h"
#include "SessionSettings.h"
#include "StrUtils.h"
#include "XLObject.h"
#include "ZakSection.h"

const QString TenderTitle = QStringLiteral("Тендер");
const QString TenderSupportMailKey = QStringLiteral("SupportMail");

void SetTenderOptions() {
  // Added only when missing, so a second call leaves the list alone: an empty list becomes
  // "LocalAliases" and "X" becomes "X;LocalAliases".
  if (!TokenInList(ProgramSwitches, QStringLiteral(";"), QStringLiteral("LocalAliases")))
    ProgramSwitches = ProgramSwitches.isEmpty() ? QStringLiteral("LocalAliases") : ProgramSwitches + QStringLiteral(";LocalAliases");
  GlbGridMultiSelect = true;
  GlbEditButtonsRight = true;
  // The grid print defaults tender wants ("Totals.Enabled" off, "DrawingType" 3) are the
  // framework's own.
  GlbGridSaveReport = false;
  GlbGridFileMenu = false;
  FindTypeCompDefault = 1;
  GlbGridCellTips = true;
  XLReportSwitches::HideAccessPage = true;
  ProgramId = TenderTitle;
  CheckVersionOnStart = true;
}

TZakArm::TZakArm(QObject* Owner) : TCustomArm(Owner) {
  SetTitle(TenderTitle);
  SetDatabaseName(TenderTitle);
  // Date periods of filters are not synchronised unless the user's settings say so.
  VarFltSynchroDates = false;
}

TZakArm::~TZakArm() = default;

void TZakArm::CreateSections() {
  const struct {
    TArmSectionClass Class;
    QString Name, Caption;
  } sections[] = {
      {ArmSectionClass<TBuhSection>(), QStringLiteral("Бухгалтерия"), QStringLiteral("Бухгалтерия")},
      {ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection"), QStringLiteral("Закупки")},
      {ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil"), QStringLiteral("Платежи")},
      {ArmSectionClass<TPaySection>(), QStringLiteral("Pay"), QStringLiteral("Бланкорий")},
  };
  // A name that is already registered is skipped, so running this again does not register a
  // section twice.
  for (const auto& s : sections)
    if (!ArmSectionRegistered(s.Name)) RegisterArmSection(s.Class, s.Name, s.Caption);
  TCustomArm::CreateSections();
}

bool TZakArm::LoadSectionSettings() {
  const bool result = TCustomArm::LoadSectionSettings();
  if (result) LoadCurrentFirmCode();
  // Runs even when the base load returned false. A missing key clears both addresses, while a
  // missing store leaves both as they were.
  if (TAmbSqlIniFile* store = SettingsStore()) {
    const QString mail = store->ReadString(QStringLiteral("boot"), TenderSupportMailKey, QString()).trimmed();
    AboutSupportMail = mail;
    SupportMailAddress = mail;
  }
  return result;
}
