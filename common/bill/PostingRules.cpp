/*
 * Builds and runs the SQL that keeps posting rules in buhoperref, taking its values from the
 * fields of the current record. Two families of methods share the table: the template ones find a
 * row with the account as part of the key, while the account ones leave it out because the account
 * is the value they change. Both add their conditions through AddWhere and send the finished lines
 * through Run. The two Store methods rely on the table's unique index instead of reading before
 * they write.
 */
#include "PostingRules.h"

#include "AmbQuery.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "SqlUtils.h"

#include <memory>

namespace {

// ClearValues looks these names up with FindField and passes over one that the opened table lacks.
const char* const kIntFields[] = {"code", "flgdir", "ref_id", "dref_id"};
const char* const kStrFields[] = {"account", "table_id", "dtable_id"};

// Lower-case table ids of the rule kinds that the unique index covers.
const QString kRuleIndexTarget = QStringLiteral(
    "ON CONFLICT (table_id,ref_id,flgdir,dtable_id,dref_id) "
    "WHERE table_id IN ('billlistblc','billtax','billfee','orbilltype','orpaytype')");

}  // namespace

// The database and table names come before Reopen, which needs them, and ClearValues comes last
// because it works on the fields.
tORrec::tORrec() {
  SetDatabaseName(BuhDatabaseName());
  SetRecName(QStringLiteral("buhoperref"));
  Reopen();
  ClearValues();
}

// The conditions in AddWhere compare with "=", which never matches NULL in SQL, so unset keys must
// hold 0 or an empty string to be found again.
void tORrec::ClearValues() {
  TTableRec::ClearValues();
  for (const char* name : kIntFields)
    if (TFldRec* f = FindField(QLatin1String(name))) f->SetAsInteger(0);
  for (const char* name : kStrFields)
    if (TFldRec* f = FindField(QLatin1String(name))) f->SetAsString(QString());
}

int tORrec::code() const { return FieldByName(QStringLiteral("code"))->GetAsInteger(); }
void tORrec::set_code(int V) { FieldByName(QStringLiteral("code"))->SetAsInteger(V); }
int tORrec::flgdir() const { return FieldByName(QStringLiteral("flgdir"))->GetAsInteger(); }
void tORrec::set_flgdir(int V) { FieldByName(QStringLiteral("flgdir"))->SetAsInteger(V); }
int tORrec::ref_id() const { return FieldByName(QStringLiteral("ref_id"))->GetAsInteger(); }
void tORrec::set_ref_id(int V) { FieldByName(QStringLiteral("ref_id"))->SetAsInteger(V); }
int tORrec::dref_id() const { return FieldByName(QStringLiteral("dref_id"))->GetAsInteger(); }
void tORrec::set_dref_id(int V) { FieldByName(QStringLiteral("dref_id"))->SetAsInteger(V); }
QString tORrec::account() const { return FieldByName(QStringLiteral("account"))->GetAsString(); }
void tORrec::set_account(const QString& V) { FieldByName(QStringLiteral("account"))->SetAsString(V); }
QString tORrec::table_id() const { return FieldByName(QStringLiteral("table_id"))->GetAsString(); }
// Lower case is required by the predicate in kRuleIndexTarget: "BillTax" is kept as "billtax",
// which the index covers.
void tORrec::set_table_id(const QString& V) { FieldByName(QStringLiteral("table_id"))->SetAsString(V.toLower()); }
QString tORrec::dtable_id() const { return FieldByName(QStringLiteral("dtable_id"))->GetAsString(); }
void tORrec::set_dtable_id(const QString& V) { FieldByName(QStringLiteral("dtable_id"))->SetAsString(V.toLower()); }

// The first condition opens with "where " and the others with "and ", so ref_id 5 becomes the line
// "and ref_id=5". Lines must not hold a where clause already.
void tORrec::AddWhere(QStringList& Lines, bool WithAccount) const {
  QStringList conds;
  conds << QStringLiteral("table_id=") + SqlStrLiteral(table_id().toLower()) << QStringLiteral("ref_id=") + SqlIntLiteral(ref_id());
  if (WithAccount) conds << QStringLiteral("account=") + SqlStrLiteral(account());
  conds << QStringLiteral("flgdir=") + SqlIntLiteral(flgdir()) << QStringLiteral("dtable_id=") + SqlStrLiteral(dtable_id().toLower())
        << QStringLiteral("dref_id=") + SqlIntLiteral(dref_id());
  for (int i = 0; i < conds.size(); ++i) Lines << (i == 0 ? QStringLiteral("where ") : QStringLiteral("and ")) + conds[i];
}

void tORrec::AddKeyWhere(QStringList& Lines) const { AddWhere(Lines, true); }
void tORrec::AddRuleWhere(QStringList& Lines) const { AddWhere(Lines, false); }

// With Open the result tells whether a row came back, and First takes its first column; without a
// row First is left alone. Without Open the result is true once the statement has run, even if it
// touched no row.
bool tORrec::Run(const QStringList& Lines, bool Open, QString* First) {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(DatabaseName());
  RunQueryLines(q.get(), Open, Lines);
  if (!Open) return true;
  const bool found = !q->Eof();
  if (found && First) *First = q->Fields(0)->AsString();
  q->Close();
  return found;
}

// When no rule matches, code keeps the value it had before the call.
bool tORrec::Read() {
  QStringList l{QStringLiteral("select code from buhoperref")};
  AddKeyWhere(l);
  l << QStringLiteral("order by code");
  QString first;
  if (!Run(l, true, &first)) return false;
  set_code(first.toInt());
  return true;
}

// There is no conflict clause here, so a second row with the same indexed key is refused by the
// database; StoreCode is the call that accepts an existing rule.
bool tORrec::Insert() {
  Run({QStringLiteral("insert into buhoperref"), QStringLiteral("(code,account,flgdir,ref_id,table_id,dref_id,dtable_id) values("),
       SqlIntLiteral(code()) + QLatin1Char(','), SqlStrLiteral(account()) + QLatin1Char(','), SqlIntLiteral(flgdir()) + QLatin1Char(','),
       SqlIntLiteral(ref_id()) + QLatin1Char(','), SqlStrLiteral(table_id()) + QLatin1Char(','), SqlIntLiteral(dref_id()) + QLatin1Char(','),
       SqlStrLiteral(dtable_id()) + QLatin1Char(')')},
      false);
  return true;
}

// The account is part of the condition, so this changes the code alone. True does not mean that a
// row matched.
bool tORrec::Update() {
  QStringList l{QStringLiteral("update buhoperref"), QStringLiteral("set code=") + SqlIntLiteral(code())};
  AddKeyWhere(l);
  return Run(l, false);
}

bool tORrec::Delete() {
  QStringList l{QStringLiteral("delete from buhoperref")};
  AddKeyWhere(l);
  return Run(l, false);
}

// The record takes Code even when nothing is written. With 7 stored under the same account,
// StoreCode(7) returns false and StoreCode(8) updates the row and returns true. "is distinct from"
// also counts a NULL code as different from 7. table_id must be one of the kinds in
// kRuleIndexTarget; a row of another kind meets no conflict and is inserted each time.
bool tORrec::StoreCode(int Code) {
  set_code(Code);
  // Inserted or changed rows come back; an unchanged rule returns none.
  return Run({QStringLiteral("insert into buhoperref (code,account,flgdir,ref_id,table_id,dref_id,dtable_id)"),
              QStringLiteral("values (") + SqlIntLiteral(Code) + QLatin1Char(',') + SqlStrLiteral(account()) + QLatin1Char(',') +
                  SqlIntLiteral(flgdir()) + QLatin1Char(',') + SqlIntLiteral(ref_id()) + QLatin1Char(',') + SqlStrLiteral(table_id()) +
                  QLatin1Char(',') + SqlIntLiteral(dref_id()) + QLatin1Char(',') + SqlStrLiteral(dtable_id()) + QLatin1Char(')'),
              kRuleIndexTarget,
              QStringLiteral("do update set code=excluded.code, account=excluded.account"),
              QStringLiteral("where buhoperref.code is distinct from excluded.code"),
              QStringLiteral("or buhoperref.account is distinct from excluded.account"), QStringLiteral("returning 1")},
             true);
}

// Rows without a code come first, then the lowest account, so the choice is steady when several
// rows share the key.
bool tORrec::ReadAccount() {
  QStringList l{QStringLiteral("select account from buhoperref")};
  AddRuleWhere(l);
  l << QStringLiteral("order by code nulls first, account");
  QString first;
  if (!Run(l, true, &first)) return false;
  set_account(first);
  return true;
}

// The code column is left out, so the record's own code is not stored.
bool tORrec::InsertAccount() {
  Run({QStringLiteral("insert into buhoperref"), QStringLiteral("(account,flgdir,ref_id,table_id,dref_id,dtable_id) values("),
       SqlStrLiteral(account()) + QLatin1Char(','), SqlIntLiteral(flgdir()) + QLatin1Char(','), SqlIntLiteral(ref_id()) + QLatin1Char(','),
       SqlStrLiteral(table_id()) + QLatin1Char(','), SqlIntLiteral(dref_id()) + QLatin1Char(','), SqlStrLiteral(dtable_id()) + QLatin1Char(')')},
      false);
  return true;
}

// Sets the account on all rows that share the five key columns, whatever account they held.
bool tORrec::UpdateAccount() {
  QStringList l{QStringLiteral("update buhoperref"), QStringLiteral("set account=") + SqlStrLiteral(account())};
  AddRuleWhere(l);
  return Run(l, false);
}

// Removes the rows under the key whatever their account or code.
bool tORrec::DeleteAccount() {
  QStringList l{QStringLiteral("delete from buhoperref")};
  AddRuleWhere(l);
  return Run(l, false);
}

// If "60.A" is stored and the caller passes "60.a", the statement returns no row, ReadAccount puts
// "60.A" back into the record and the result is false.
bool tORrec::StoreAccount(const QString& Account) {
  QString stored = account();
  set_account(Account);
  const bool wrote = Run({QStringLiteral("insert into buhoperref (account,flgdir,ref_id,table_id,dref_id,dtable_id)"),
                          QStringLiteral("values (") + SqlStrLiteral(Account) + QLatin1Char(',') + SqlIntLiteral(flgdir()) + QLatin1Char(',') +
                              SqlIntLiteral(ref_id()) + QLatin1Char(',') + SqlStrLiteral(table_id()) + QLatin1Char(',') +
                              SqlIntLiteral(dref_id()) + QLatin1Char(',') + SqlStrLiteral(dtable_id()) + QLatin1Char(')'),
                          kRuleIndexTarget, QStringLiteral("do update set account=excluded.account"),
                          QStringLiteral("where lower(coalesce(buhoperref.account,''))<>lower(excluded.account)"),
                          QStringLiteral("returning 1")},
                         true);
  // Unchanged: the record keeps the stored text, not the caller's spelling.
  if (!wrote && ReadAccount()) return false;
  // Reached without a write when the rule could not be read back either; the record then returns
  // to the account it held before the call.
  if (!wrote) set_account(stored);
  return wrote;
}
