/*
 * Supplies the users' reference and its record, along with helpers that turn a user code into
 * display text and check whether a login is taken. The helpers for text go through FindUser, which
 * loads the row into the one record shared by the cached reference, so each call replaces the row
 * read before. UserLoginUsed runs its own query and leaves that record alone.
 */
#include "UserRef.h"

#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "GridUsl.h"
#include "SqlUtils.h"
#include "RefRegList.h"

namespace {

TUslRef*& Cached() {
  static TUslRef* ref = nullptr;
  return ref;
}

// Shared by CreateOnCurrent and CreateRecord, so both make records with the same table, key and
// counter; only the database name differs.
std::unique_ptr<TUslRec> MakeRec(const QString& DatabaseName) {
  // The key is also the counter, taken under the counter lock of the record layer.
  return TCustomRef::CreateTableRec<TUslRec>(DatabaseName, QStringLiteral("UsrList"), QStringLiteral("UsrCode"),
                                             QStringLiteral("UsrCode"));
}

}  // namespace

std::unique_ptr<TUslRec> TUslRec::CreateOnCurrent() { return MakeRec(CurrentDatabaseName()); }

bool TUslRec::DoDelete() {
  QString key;
  GetKeyCondition(key);
  const TFldRec* code = FindField(QStringLiteral("UsrCode"));
  // Without a key condition or a UsrCode field the base delete runs, and the rights rows are not
  // touched here.
  if (key.isEmpty() || !code) return TTableRec::DoDelete();
  Query()->Close();
  // PostgreSQL runs the DELETE inside WITH even though r is never read. As one statement, the
  // rights and the user row go together or, on an error, both stay.
  Query()->SQL().Assign({QStringLiteral("WITH r AS (DELETE FROM UsrRights WHERE usr=") + SqlIntLiteral(code->GetAsInteger()) +
                             QLatin1Char(')'),
                         QStringLiteral("DELETE FROM ") + RecName(), QStringLiteral("WHERE ") + key});
  return RunSql(false);
}

TUslRef::TUslRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
  GridClass = &TGridUsl::staticMetaObject;
  EditFormClass = &TFormUsl::staticMetaObject;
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
  // The call also positions the shared record that is read below.
  if (!FindUser(UserCode)) return {};
  const TTableRec* rec = UserRef()->Record();
  const QString shortName = rec->FieldByName(QStringLiteral("shrname"))->GetAsString().trimmed();
  const QString fullName = rec->FieldByName(QStringLiteral("Comm"))->GetAsString().trimmed();
  // Short "abc" and full "Abc Def" give "(abc) Abc Def"; "abc" twice gives just "abc".
  if (shortName.isEmpty()) return fullName;
  if (shortName == fullName) return shortName;
  return QLatin1Char('(') + shortName + QStringLiteral(") ") + fullName;
}

bool UserLoginUsed(const QString& Login, int OwnCode) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The user's own row is left out by its code, so saving an unchanged login does not count as a
  // clash. Spaces around Login are cut before the comparison.
  q.SQL().Assign({QStringLiteral("SELECT COUNT(*) FROM UsrList"),
                  QStringLiteral("WHERE upper(UsrName)=upper(") + SqlStrLiteral(Login.trimmed()) +
                      QStringLiteral(") AND UsrCode<>") + SqlIntLiteral(OwnCode)});
  RunQuery(&q, true);
  const bool used = !q.Eof() && q.Fields(0)->AsInteger() > 0;
  q.Close();
  return used;
}

QString DateAndUserText(int UserCode, TDateTime Date) {
  // Collecting the parts first keeps the space out when the date or the user is missing; with
  // neither, the result is empty.
  QStringList parts;
  if (!Date.IsZero()) parts << DateTimeToStr(Date);
  const QString user = UserText(UserCode);
  if (!user.isEmpty()) parts << user;
  return parts.join(QLatin1Char(' '));
}

void ResetUserRefState() { Cached() = nullptr; }

namespace {

const bool GUserRegistered = [] {
  // Only when nobody described the users' list before.
  if (!RefRegList().FindByNumber(kUserRef))
    RegisterRefClass<TUslRef>(kUserRef, QStringLiteral("UsrList"), QStringLiteral("Пользователи"));
  return true;
}();

}  // namespace
