/*
 * Holds the current settlement account of the statement windows and gives it out as a value, as
 * pieces of SQL and as a stored setting. Methods that touch the account first ask UsesAccCode
 * which schema is in force and then work with FAccCode or FAccount alone, so the other field means
 * nothing. The account is empty until LoadSettings or SetCurrentAccount has run.
 */
#include "BnkSection.h"

#include "AmbError.h"
#include "AmbSqlIniFile.h"
#include "BnkRec.h"
#include "BrsRef.h"
#include "FormIniBord.h"
#include "SqlUtils.h"

namespace {

const QString kSection = QStringLiteral("bankorder");
const QString kKeyCode = QStringLiteral("CurBordAccCode");
const QString kKeyText = QStringLiteral("curBordacc");

QString Qualify(const QString& Prefix, const QString& Name) {
  return Prefix.isEmpty() ? Name : Prefix + QLatin1Char('.') + Name;
}

}  // namespace

TBnkSection::TBnkSection() = default;
TBnkSection::~TBnkSection() = default;

bool TBnkSection::UsesAccCode() {
  // A record is opened only while FSchema is still -1; later calls answer from the field.
  if (FSchema < 0) {
    TBnkHRec rec(GetDatabaseName());
    FSchema = rec.FindField(QStringLiteral("AccCode")) ? 1 : 0;
  }
  return FSchema == 1;
}

QString TBnkSection::AccountFieldName() { return UsesAccCode() ? QStringLiteral("AccCode") : QStringLiteral("Account"); }

Variant TBnkSection::CurrentAccountValue() { return UsesAccCode() ? Variant(FAccCode) : Variant(FAccount); }

QString TBnkSection::CurrentAccountCondition(const QString& Prefix) {
  if (UsesAccCode()) return Qualify(Prefix, QStringLiteral("AccCode=")) + SqlIntLiteral(FAccCode);
  return Qualify(Prefix, QStringLiteral("Account=")) + SqlStrLiteral(FAccount);
}

QString TBnkSection::AccountJoin(const QString& Prefix, const QString& Alias) {
  // The older day row carries the number itself, so there is nothing to join. AccountExpr follows
  // the same choice, so a query should pass both the same Prefix and Alias.
  if (!UsesAccCode()) return {};
  TBrsRefClass* ref = BrsRef();
  return ref ? ref->GetJoin(Alias, Qualify(Prefix, QStringLiteral("AccCode"))) : QString();
}

QString TBnkSection::AccountExpr(const QString& Prefix, const QString& Alias) {
  return Qualify(UsesAccCode() ? Alias : Prefix, QStringLiteral("Account"));
}

Variant TBnkSection::CurrentAccountNumber() {
  if (!UsesAccCode()) return Variant(FAccount);
  TBrsRefClass* ref = BrsRef();
  // Key 0 stands for no account and gives an empty text without a search. ReadByCode moves the
  // shared reference to the found row.
  if (!ref || FAccCode == 0 || !ref->ReadByCode(Variant(FAccCode))) return Variant(QString());
  const TFldRec* f = ref->FieldByRole(RefRoleShifr);
  return Variant(f ? f->GetAsString() : QString());
}

void TBnkSection::SetCurrentAccount(const Variant& Value) {
  if (UsesAccCode())
    FAccCode = Value.IsNull() ? 0 : Value.ToInt();
  else
    FAccount = Value.IsNull() ? QString() : Value.ToString();
}

bool TBnkSection::LoadSettings() {
  TAmbSqlIniFile* s = SettingsStore();
  if (!s) return false;
  if (UsesAccCode()) {
    // A setting never stored reads as 0, the same as no account, and the result is false.
    FAccCode = s->ReadInteger(kSection, kKeyCode, 0);
    return FAccCode != 0;
  }
  FAccount = s->ReadString(kSection, kKeyText, QString());
  return !FAccount.isEmpty();
}

void TBnkSection::SaveSettings() {
  if (UsesAccCode())
    WriteSettingInteger(kSection, kKeyCode, FAccCode, 0);
  else
    WriteSettingString(kSection, kKeyText, FAccount, QString());
}

bool TBnkSection::EditSettings() { return EditBankSettings(); }

TBnkSection* BnkSection() {
  TVirtualArm* arm = CurrentVirtualArm();
  if (!arm) throw EAmbError(QStringLiteral("Нет рабочего места"));
  // The cast gives null for a missing section as well as for one of another class, so both end in
  // the same error.
  auto* s = dynamic_cast<TBnkSection*>(arm->SectionByName(QStringLiteral("BANK")));
  if (!s) throw EAmbError(QStringLiteral("Invalid class typecast"));
  return s;
}
