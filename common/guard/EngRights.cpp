/*
 * Keeps two single objects with the current user's rights, one for technical data and one for
 * claims and suits, and refills them whenever the rights are loaded. Each constructor registers a
 * plain function with the object as owner, and the destructor removes the same pair, so a freed
 * object is no longer registered. After a Free call the next request makes a new object.
 */
#include "EngRights.h"

#include <memory>

namespace {

const QString kTechGroup = QStringLiteral("Техническая");
const QString kAgrGroup = QStringLiteral("Договорная");

// The notification hands back an untyped owner; the cast holds because each constructor registers
// its own this with the matching function.
void EngRightsLoaded(void* Owner, TUsrRights& Rights) { static_cast<TEngRights*>(Owner)->Load(Rights); }
void ClaimRightsLoaded(void* Owner, TUsrRights& Rights) { static_cast<TClaimRights*>(Owner)->Load(Rights); }

// Level is written only when the right is found, so its value before the call serves as the
// default.
void ReadLevel(const TUsrRights& Rights, const QString& Group, const QString& Name, int& Level) {
  if (const TUsrRight* r = Rights.FindRight(Group, Name)) Level = r->GetAsInteger();
}

}  // namespace

TEngRights::TEngRights() { AddCurrentRightsNotify(&EngRightsLoaded, this); }

TEngRights::~TEngRights() { RemoveCurrentRightsNotify(&EngRightsLoaded, this); }

void TEngRights::Load(TUsrRights& Rights) {
  ReadLevel(Rights, kTechGroup, QStringLiteral("Объекты"), ObjectsLevel);
  ReadLevel(Rights, kTechGroup, QStringLiteral("Квартиры"), FlatsLevel);
  ReadLevel(Rights, kTechGroup, QStringLiteral("Кросс"), CrossLevel);
  ReadLevel(Rights, kTechGroup, QStringLiteral("Ложные сработки"), FalseAlarmsLevel);

  // The act actions and the export flag follow the rights just loaded, never an earlier user's.
  InspectActions.reset();
  if (const TUsrRight* r = Rights.FindRight(kTechGroup, QStringLiteral("Акты обследований"))) {
    const int level = r->GetAsInteger();
    // The bits add up: level 2 gives 4, 10, 1, 8 and 2, and level 0 still gives 4 and 10 once the
    // right exists.
    InspectActions.set(4).set(10);
    if (level > 0) InspectActions.set(1).set(8);
    if (level > 1) InspectActions.set(2);
    if (level > 2) InspectActions.set(3);
  }
  ExportAllowed = false;
  if (const TUsrRight* r = Rights.FindRight(kTechGroup, QStringLiteral("Экспорт тех.объектов")))
    ExportAllowed = r->GetAsString().contains(QStringLiteral("Да"));
}

bool TEngRights::ObjectsAbove(int Kind, int Level) const {
  // The comparison is strict: level 2 is above 1 but not above 2.
  if (Kind == 1) return ObjectsLevel > Level;
  if (Kind == 2) return FlatsLevel > Level;
  return false;
}

TClaimRights::TClaimRights() { AddCurrentRightsNotify(&ClaimRightsLoaded, this); }

TClaimRights::~TClaimRights() { RemoveCurrentRightsNotify(&ClaimRightsLoaded, this); }

void TClaimRights::Load(TUsrRights& Rights) {
  // A right the user lacks gives full rights, never the level of an earlier user of the run.
  ClaimsLevel = SuitsLevel = 2;
  ReadLevel(Rights, kAgrGroup, QStringLiteral("Претензии"), ClaimsLevel);
  ReadLevel(Rights, kAgrGroup, QStringLiteral("Иски"), SuitsLevel);
}

namespace {

std::unique_ptr<TEngRights>& EngHolder() {
  static std::unique_ptr<TEngRights> r;
  return r;
}

std::unique_ptr<TClaimRights>& ClaimHolder() {
  static std::unique_ptr<TClaimRights> r;
  return r;
}

}  // namespace

TEngRights* EngRightsInstance() {
  if (!EngHolder()) EngHolder() = std::make_unique<TEngRights>();
  return EngHolder().get();
}

TClaimRights* ClaimRightsInstance() {
  if (!ClaimHolder()) ClaimHolder() = std::make_unique<TClaimRights>();
  return ClaimHolder().get();
}

void FreeEngRights() { EngHolder().reset(); }
void FreeClaimRights() { ClaimHolder().reset(); }
