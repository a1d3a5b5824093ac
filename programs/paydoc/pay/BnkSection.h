#pragma once
#include "AmbVariant.h"
#include "CustomArm.h"

#include <QtCore/QString>

// The workstation section "BANK" ("Банк"): the current settlement account of the statement
// windows and which of two schemas the statement days use. The newer one keeps the account's
// key (BANKHORDER.AccCode, a row of BANKACC), the older the account number (Account).
class TBnkSection : public TCustomArmSection {
public:
  TBnkSection();
  ~TBnkSection() override;

  // Asked of the statement day table once per section.
  bool UsesAccCode();
  QString AccountFieldName();
  // The current key (integer) or account text.
  Variant CurrentAccountValue();
  // "<Prefix>.AccCode=<key>" or "<Prefix>.Account='<text>'" (no point without a prefix).
  QString CurrentAccountCondition(const QString& Prefix);
  // The settlement account reference joined under Alias on <Prefix>.AccCode; empty in the
  // older schema.
  QString AccountJoin(const QString& Prefix, const QString& Alias);
  // The expression of the account number: <Alias>.Account, or <Prefix>.Account in the older
  // schema.
  QString AccountExpr(const QString& Prefix, const QString& Alias);
  // The account number of the current account.
  Variant CurrentAccountNumber();
  void SetCurrentAccount(const Variant& Value);

  // True only when an account is set.
  bool LoadSettings() override;
  void SaveSettings() override;
  bool EditSettings() override;

private:
  int FAccCode = 0;
  QString FAccount;
  int FSchema = -1;  // -1 not asked yet, 0 older, 1 newer
};

// The current workstation's section "BANK"; a missing one raises the workstation's error.
TBnkSection* BnkSection();
