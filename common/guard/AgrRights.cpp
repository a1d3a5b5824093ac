/*
 * Turns the current user's rights in one group into levels, bits and flags, and derives window
 * actions from them. Creating the object registers it for rights notifications, and each one runs
 * Load, which refills the fields the other methods read. One shared instance is made on first
 * demand, and freeing it ends the registration.
 */
#include "AgrRights.h"

#include <memory>

namespace {

const QString kGroup = QStringLiteral("Договорная");
constexpr quint8 kBooleanKind = 1;
constexpr quint8 kSetKind = 3;

std::unique_ptr<TAgrRights>& Instance() {
  static std::unique_ptr<TAgrRights> r;
  return r;
}

// Owner is the pointer the constructor registered, so it has to be a TAgrRights.
void RightsLoaded(void* Owner, TUsrRights& Rights) { static_cast<TAgrRights*>(Owner)->Load(Rights); }

// A right missing from the group counts as level 0.
int LevelOf(const TUsrRights& Rights, const QString& Name) {
  const TUsrRight* r = Rights.FindRight(kGroup, Name);
  return r ? r->GetAsInteger() : 0;
}

TActionSet Set(std::initializer_list<int> Codes) {
  TActionSet s;
  for (int c : Codes) s.set(static_cast<size_t>(c));
  return s;
}

}  // namespace

TAgrRights::TAgrRights() { AddCurrentRightsNotify(&RightsLoaded, this); }

// Needs the same function and pointer as the constructor: a registration left behind would call
// Load on a destroyed object.
TAgrRights::~TAgrRights() { RemoveCurrentRightsNotify(&RightsLoaded, this); }

void TAgrRights::Load(TUsrRights& Rights) {
  LegalContractsLevel = LevelOf(Rights, QStringLiteral("Договоры с юр.лицами"));
  IndividualContractsLevel = LevelOf(Rights, QStringLiteral("Договоры с физ.лицами"));
  ClaimsLevel = LevelOf(Rights, QStringLiteral("Требования"));
  LegalPaymentsLevel = LevelOf(Rights, QStringLiteral("Платежи от юр.лиц"));
  IndividualPaymentsLevel = LevelOf(Rights, QStringLiteral("Платежи от физ.лиц"));

  // Cleared first, so a right that is gone or of another kind leaves 0. General parameters plus
  // parameter lines give 1 | 4 = 5: SettingsAllowed(2) is then false, SettingsAllowed(6) true.
  SettingsBits = 0;
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Настройка")); r && r->Kind == kSetKind) {
    if (r->IsIn(QStringLiteral("Общие параметры"))) SettingsBits |= 1;
    if (r->IsIn(QStringLiteral("Платежи"))) SettingsBits |= 2;
    if (r->IsIn(QStringLiteral("Строки параметров"))) SettingsBits |= 4;
  }
  ObjectAddresses = FlatAddresses = false;
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Изменение адреса")); r && r->Kind == kSetKind) {
    ObjectAddresses = r->IsIn(QStringLiteral("Объекты"));
    FlatAddresses = r->IsIn(QStringLiteral("Квартиры"));
  }
  ContractNumbers = false;
  if (const TUsrRight* r = Rights.FindRight(kGroup, QStringLiteral("Договоры (Изменение номера)")); r && r->Kind == kBooleanKind)
    ContractNumbers = r->GetAsBoolean();
}

bool TAgrRights::Allowed(int Index) const {
  switch (Index) {
    case 0: return ObjectAddresses;
    case 1: return FlatAddresses;
    case 2: return ContractNumbers;
    default: return false;
  }
}

// Levels add up: kind 1 at level 2 gives {1, 2, 4, 8}, and action 3 needs level 3. Kinds other
// than 1 and 2 get the empty set.
TActionSet TAgrRights::PaymentActionsByKind(int Kind) const {
  TActionSet s;
  const int level = Kind == 1 ? LegalPaymentsLevel : Kind == 2 ? IndividualPaymentsLevel : 0;
  if (Kind != 1 && Kind != 2) return s;
  if (level > 0) s |= Set({4});
  if (level > 1) s |= Set({1, 2, 8});
  if (level > 2) s |= Set({3});
  return s;
}

TActionSet TAgrRights::ClaimActions() const {
  TActionSet s;
  if (ClaimsLevel > 0) s |= Set({4});
  if (ClaimsLevel > 2) s |= Set({1});
  if (ClaimsLevel > 1) s |= Set({2, 3});
  return s;
}

TActionSet TAgrRights::IndividualPaymentActions() const {
  TActionSet s;
  if (IndividualPaymentsLevel > 0) s |= Set({4});
  if (IndividualPaymentsLevel > 1) s |= Set({1, 2, 3, 8});
  return s;
}

TAgrRights* AgrRights() { return Instance().get(); }

TAgrRights& EnsureAgrRights() {
  if (!Instance()) Instance() = std::make_unique<TAgrRights>();
  return *Instance();
}

// Pointers taken earlier from AgrRights() are invalid after this.
void FreeAgrRights() { Instance().reset(); }
