#pragma once
#include "UsrRights.h"

// The contract rights of the user, from the rights group "Договорная"; read again whenever the
// rights of the current database are reloaded.
class TAgrRights {
public:
  TAgrRights();
  ~TAgrRights();
  TAgrRights(const TAgrRights&) = delete;
  TAgrRights& operator=(const TAgrRights&) = delete;

  int LegalContractsLevel = 0;
  int IndividualContractsLevel = 0;
  int ClaimsLevel = 0;
  int LegalPaymentsLevel = 0;
  int IndividualPaymentsLevel = 0;
  int SettingsBits = 0;  // 1 general parameters, 2 payments, 4 parameter lines
  bool ObjectAddresses = false;
  bool FlatAddresses = false;
  bool ContractNumbers = false;

  void Load(TUsrRights& Rights);

  bool LegalContractsAbove(int N) const { return LegalContractsLevel > N; }
  bool IndividualContractsAbove(int N) const { return IndividualContractsLevel > N; }
  bool ClaimsAbove(int N) const { return ClaimsLevel > N; }
  bool LegalPaymentsAbove(int N) const { return LegalPaymentsLevel > N; }
  bool IndividualPaymentsAbove(int N) const { return IndividualPaymentsLevel > N; }
  bool SettingsAllowed(int Bits) const { return (SettingsBits & Bits) != 0; }
  // 0 object addresses, 1 flat addresses, 2 contract numbers.
  bool Allowed(int Index) const;

  // Window actions (1 add, 2 change, 3 delete, 4 view, 8 copy).
  TActionSet PaymentActionsByKind(int Kind) const;
  TActionSet ClaimActions() const;
  TActionSet IndividualPaymentActions() const;
};

// The program's contract rights; null until the workstation makes them.
TAgrRights* AgrRights();
TAgrRights& EnsureAgrRights();
void FreeAgrRights();
