#include "UserRef.h"

#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "RefRegList.h"

namespace {

TUslRef*& Cached() {
  static TUslRef* ref = nullptr;
  return ref;
}

std::unique_ptr<TUslRec> MakeRec(const QString& DatabaseName) {
  // The key is also the counter, taken under the counter lock of the record layer.
  return TCustomRef::CreateTableRec<TUslRec>(DatabaseName, QStringLiteral("UsrList"), QStringLiteral("UsrCode"),
                                             QStringLiteral("UsrCode"));
}

}  // namespace

std::unique_ptr<TUslRec> TUslRec::CreateOnCurrent() { return MakeRec(CurrentDatabaseName()); }

TUslRef::TUslRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TUslRef::CreateRecord() { return MakeRec(GetDatabaseName()); }

void TUslRef::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("shrname"));
  MapField(RefRoleName, QStringLiteral("Comm"));
  MapField(RefRoleDel, QStringLiteral("del"));
  SetAlias(QStringLiteral("Usl"));
}

TUslRef* UserRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kUserRef); }

bool FindUser(int UserCode) {
  TUslRef* ref = UserRef();
  return ref && ref->Record() && ref->ReadByCode(Variant(UserCode));
}

QString UserText(int UserCode) {
  if (!FindUser(UserCode)) return {};
  const TTableRec* rec = UserRef()->Record();
  const QString shortName = rec->FieldByName(QStringLiteral("shrname"))->GetAsString().trimmed();
  const QString fullName = rec->FieldByName(QStringLiteral("Comm"))->GetAsString().trimmed();
  if (shortName.isEmpty()) return fullName;
  if (shortName == fullName) return shortName;
  return QLatin1Char('(') + shortName + QStringLiteral(") ") + fullName;
}

QString DateAndUserText(int UserCode, TDateTime Date) {
  QStringList parts;
  if (!Date.IsZero()) parts << DateTimeToStr(Date);
  const QString user = UserText(UserCode);
  if (!user.isEmpty()) parts << user;
  return parts.join(QLatin1Char(' '));
}

void ResetUserRefState() { Cached() = nullptr; }

namespace {

const bool GUserRegistered = [] {
  RegisterRefClass<TUslRef>(kUserRef, QStringLiteral("UsrList"), QStringLiteral("Пользователи"));
  return true;
}();

}  // namespace
