/*
 * Keeps what bill-for-payment journals share: the permitted actions, the default workplace and
 * whether the table has SprCnt. Open subscribes ApplyRights to the database's rights and Close
 * ends the subscription.
 */
#include "BfpSection.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbIniFile.h"
#include "BfpRecords.h"
#include "LiveRights.h"
#include "ShellSettings.h"

TBfpSection::TBfpSection() = default;

TBfpSection::~TBfpSection() {
  // The database may already be gone at this point, so its rights object is checked before use.
  if (RightsOfALiveDatabase(FRights)) FRights->RemoveNotify(RightsNotifyOf<TBfpSection, &TBfpSection::ApplyRights>, this);
}

bool TBfpSection::Open() {
  if (!TCustomArmSection::Open()) return false;
  // A non-null FRights means already subscribed, so a repeated Open adds no second notification.
  if (!FRights)
    if (TAmbDatabase* db = CurrentDatabase()) {
      FRights = &db->Rights();
      FRights->AddNotify(RightsNotifyOf<TBfpSection, &TBfpSection::ApplyRights>, this);
    }
  if (TAmbIniFile* usr = ShellUserSettingsFile()) Workplace = usr->ReadString(kBfpSectionName, QStringLiteral("Workplace"), QString());
  return true;
}

void TBfpSection::Close() {
  if (FRights) FRights->RemoveNotify(RightsNotifyOf<TBfpSection, &TBfpSection::ApplyRights>, this);
  // Lets the next Open subscribe again and keeps the destructor from unsubscribing twice.
  FRights = nullptr;
  TCustomArmSection::Close();
}

void TBfpSection::ApplyRights(TUsrRights& UserRights) {
  const TUsrRight* r = UserRights.FindRight(QStringLiteral("Сметы"), QStringLiteral("Счета"));
  if (!r) return;
  if (r->IsIn(QStringLiteral("Просмотр"))) Rights.set(4);
  if (r->IsIn(QStringLiteral("Изменение")) || r->IsIn(QStringLiteral("Выставление")))
    for (size_t a : {1, 2, 3, 4, 8}) Rights.set(a);
}

bool TBfpSection::HasSprCnt() {
  // The optional separates "not asked yet" from a stored false, so the table is examined once.
  if (!FHasSprCnt) {
    TBfpBillRec rec(GetDatabaseName());
    FHasSprCnt = rec.FindField(QStringLiteral("SprCnt")) != nullptr;
  }
  return *FHasSprCnt;
}

void RegisterBfpSection() {
  // Names are compared without case; a repeated call registers nothing.
  for (const TRegSection& s : RegSections())
    if (s.Name.compare(kBfpSectionName, Qt::CaseInsensitive) == 0) return;
  RegisterArmSection(ArmSectionClass<TBfpSection>(), kBfpSectionName, QStringLiteral("Счета"));
}

TBfpSection* BfpSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Секция ") + kBfpSectionName + QStringLiteral(" не найдена"));
  return dynamic_cast<TBfpSection*>(arm->SectionByName(kBfpSectionName));
}
