/*
 * Keeps the section's access flags in step with the rights of the current database. Open
 * subscribes LoadRights to the rights object, and Close or the destructor ends the subscription,
 * so FRights is set only between the two. Callers reach the flags through CurrentZakSection, which
 * throws without a workstation, or FindZakSection, which turns an exception into nullptr.
 */
#include "ZakSection.h"
#include "LiveRights.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "CustomMainForm.h"

namespace {

const QString kGroup = QStringLiteral("Закупки");

}  // namespace

TZakSection::TZakSection() = default;

TZakSection::~TZakSection() {
  // The rights belong to the database, which may be gone before the section, so they are checked
  // before they are touched.
  if (RightsOfALiveDatabase(FRights)) FRights->RemoveNotify(RightsNotifyOf<TZakSection, &TZakSection::LoadRights>, this);
}

bool TZakSection::Open() {
  if (!TRecArmSection::Open()) return false;
  // A repeated Open without Close keeps the first subscription instead of adding a second.
  if (!FRights) {
    if (TAmbDatabase* db = CurrentDatabase()) {
      FRights = &db->Rights();
      // Called at once when the rights are loaded, and at every reload.
      FRights->AddNotify(RightsNotifyOf<TZakSection, &TZakSection::LoadRights>, this);
    }
  }
  if (MainFormHooks::AddRightGroup) MainFormHooks::AddRightGroup(kGroup);
  return true;
}

void TZakSection::Close() {
  if (FRights) FRights->RemoveNotify(RightsNotifyOf<TZakSection, &TZakSection::LoadRights>, this);
  FRights = nullptr;
  TRecArmSection::Close();
}

void TZakSection::LoadRights(TUsrRights& Rights) {
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Настройка")); r && r->GetAsString() == QStringLiteral("Да"))
    SettingFlag = true;
  // Emptied first, since a reload may lack a right that the previous load had.
  ZakRights.reset();
  ClaimRights.reset();
  // A missing right gives the empty set.
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Закупки"))) RightToAccessSet(r, ZakRights);
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Заявки"))) RightToAccessSet(r, ClaimRights);
}

TZakSection* CurrentZakSection() {
  TCustomArm* arm = CurrentArm();
  if (!arm) throw EAmbError(QStringLiteral("ZakSection"));
  // The framework raises its own error for a missing section.
  return dynamic_cast<TZakSection*>(arm->SectionByName(QStringLiteral("ZakSection")));
}

TZakSection* FindZakSection() {
  try {
    return CurrentZakSection();
  } catch (...) {
    return nullptr;
  }
}
