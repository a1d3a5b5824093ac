/*
 * Turns the user's rights from one rights group into flags and action sets that the accounting
 * windows can test. One object exists at a time, held by Instance(): EnsureBuhRights creates it,
 * FreeBuhRights destroys it, and BuhRights gives null outside that span. While it lives it is
 * subscribed to the rights notifications, and RightsLoaded passes each of them to LoadFromRights.
 */
#include "BuhRights.h"
#include "WindowActions.h"

#include <memory>

namespace {

const QString kGroup = QStringLiteral("Бухгалтерские проводки");
constexpr quint8 kGroupKind = 2;
constexpr quint8 kSetKind = 3;

std::unique_ptr<TBuhRights>& Instance() {
  static std::unique_ptr<TBuhRights> r;
  return r;
}

void RightsLoaded(void* Owner, TUsrRights& Rights) { static_cast<TBuhRights*>(Owner)->LoadFromRights(Rights); }

// A right of the same name but another kind counts as missing, so the readers below test one
// pointer and leave their field alone.
const TUsrRight* RightOfKind(const TUsrRights& Rights, const QString& Name, quint8 Kind) {
  const TUsrRight* r = Rights.FindRight(kGroup, Name);
  return r && r->Kind == Kind ? r : nullptr;
}

void ReadMember(const TUsrRights& Rights, const QString& Name, const QString& Member, bool& Field) {
  if (const TUsrRight* r = RightOfKind(Rights, Name, kSetKind)) Field = r->IsIn(Member);
}

void ReadLevel(const TUsrRights& Rights, const QString& Name, bool& Field) {
  if (const TUsrRight* r = RightOfKind(Rights, Name, kGroupKind)) Field = r->GetIntValue() != 0;
}

void ReadActions(const TUsrRights& Rights, const QString& Name, TActionSet& Field) {
  if (const TUsrRight* r = RightOfKind(Rights, Name, kSetKind)) Field = RightsToActions(*r);
}

}  // namespace

// These five actions hold as long as no matching right replaces them. The notifier keeps this
// address, so the object must stay where it is.
TBuhRights::TBuhRights() {
  PlanRights = EntryRights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  AddCurrentRightsNotify(&RightsLoaded, this);
}

// Needs the same function and owner pair as the constructor, or the notifier would go on calling a
// destroyed object.
TBuhRights::~TBuhRights() { RemoveCurrentRightsNotify(&RightsLoaded, this); }

void TBuhRights::LoadFromRights(TUsrRights& Rights) {
  const QString plan = QStringLiteral("План счетов");
  ReadActions(Rights, plan, PlanRights);
  ReadMember(Rights, QStringLiteral("Изменение остатков по счетам"), QStringLiteral("Изменение"), ChangeBalances);
  ReadMember(Rights, plan, QStringLiteral("Реорганизация"), Reorganize);
  ReadMember(Rights, plan, QStringLiteral("Смена"), ChangePlan);
  ReadLevel(Rights, QStringLiteral("Архив"), Archive);
  ReadActions(Rights, QStringLiteral("Проводки"), EntryRights);
  const QString filter = QStringLiteral("Фильтр проводок");
  ReadMember(Rights, filter, QStringLiteral("Прочие пользователи"), OtherUsers);
  ReadMember(Rights, filter, QStringLiteral("Прочие места"), OtherPlaces);
  ReadLevel(Rights, QStringLiteral("Рабочее место"), ChangePlace);
}

TActionSet RightsToActions(const TUsrRight& Right) {
  // Starts empty, so a right that is found but has only "Добавление" yields add and copy and takes
  // away view, change and delete.
  TActionSet set;
  if (Right.IsIn(QStringLiteral("Просмотр"))) set.set(actView);
  if (Right.IsIn(QStringLiteral("Добавление"))) {
    set.set(actAdd);
    set.set(actCopy);
  }
  if (Right.IsIn(QStringLiteral("Изменение"))) set.set(actChange);
  if (Right.IsIn(QStringLiteral("Удаление"))) set.set(actDelete);
  return set;
}

TBuhRights* BuhRights() { return Instance().get(); }

TBuhRights& EnsureBuhRights() {
  if (!Instance()) Instance() = std::make_unique<TBuhRights>();
  return *Instance();
}

void FreeBuhRights() { Instance().reset(); }
