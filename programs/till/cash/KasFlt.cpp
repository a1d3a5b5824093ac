/*
 * Turns the shared filter values and the cash section's settings into SQL conditions, and runs the
 * statements of the cash reports. The condition builders return text that starts with " AND " or
 * is empty, so a caller appends it to a WHERE that already holds a condition; KasAccCondition
 * alone returns a bare bracketed expression. Without a cash section the helpers fall back to
 * defaults instead of failing.
 */
#include "KasFlt.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRepParams.h"
#include "CouSection.h"
#include "KasSection.h"
#include "SqlUtils.h"
#include "Workplace.h"

// -1 switches the state condition off; 0 also takes orders with no state.
int KasFltStat = 0;
int KasFltFondStat = 0;
// When true, the centre must equal KasFltRegCode exactly, even if that is 0; when false,
// CouCondition decides what the code covers.
bool KasFltWithReg = false;
int KasFltRegCode = 0;

// The main book of the accounting reports reads the same set.
QList<int>& CurSrcFinSet() { return BuhRepSrcFin(); }

// The sources of finance are cleared for the accounting reports as well, since CurSrcFinSet
// returns their own list.
void ResetKasFlt() {
  KasFltStat = 0;
  KasFltFondStat = 0;
  KasFltWithReg = false;
  KasFltRegCode = 0;
  CurSrcFinSet().clear();
}

// An exception from KasSection counts as having no section, so callers test for null only.
TKasSection* KasOrNull() {
  try {
    return KasSection();
  } catch (const std::exception&) {
    return nullptr;
  }
}

namespace {

QString Col(const QString& Prefix, const char* Name) {
  return Prefix.isEmpty() ? QLatin1String(Name) : Prefix + QLatin1Char('.') + QLatin1String(Name);
}

// Budget code 0 and an empty set of sources mean no restriction, so they add no part.
QStringList BaseParts(const QString& Prefix) {
  QStringList parts;
  if (CurrentBudCode() != 0) parts << Col(Prefix, "BudCode") + QLatin1Char('=') + SqlIntLiteral(CurrentBudCode());
  if (!CurSrcFinSet().isEmpty()) parts << SrcFinSetCondition(CurSrcFinSet(), Col(Prefix, "SrcFin"));
  TKasSection* kas = KasOrNull();
  const QString places = PlaceListCondition(Col(Prefix, "Place"), kas ? kas->SettingText(QStringLiteral("FltPlaceKord")) : QString());
  if (!places.isEmpty()) parts << places;
  return parts;
}

// Column = Value with a missing value taken as 0. Not COALESCE(): the planner takes a filter on
// it for a handful of rows and joins a year of orders to their entries row by row.
QString ZeroOrValue(const QString& Column, int Value) {
  // The brackets keep the OR together once the part is joined with AND: 0 gives (d.Stat IS NULL OR
  // d.Stat=0), 2 gives d.Stat=2.
  if (Value == 0) return QLatin1Char('(') + Column + QStringLiteral(" IS NULL OR ") + Column + QStringLiteral("=0)");
  return Column + QLatin1Char('=') + SqlIntLiteral(Value);
}

QString StatePart(const QString& Prefix) {
  return KasFltStat == -1 ? QString() : ZeroOrValue(Col(Prefix, "Stat"), KasFltStat);
}

// Empty parts are dropped first, otherwise two ANDs would meet. BudCode=5 and Stat=1 give " AND
// BudCode=5 AND Stat=1".
QString Joined(QStringList Parts) {
  Parts.removeAll(QString());
  return Parts.isEmpty() ? QString() : QStringLiteral(" AND ") + Parts.join(QStringLiteral(" AND "));
}

}  // namespace

// Expr should already turn a missing centre into 0, as both callers here do, or an exact search
// for 0 would miss those orders.
QString KasCouCondition(const QString& Expr) {
  if (KasFltWithReg) return QStringLiteral(" AND ") + Expr + QLatin1Char('=') + SqlIntLiteral(KasFltRegCode);
  QString sql;
  CouCondition(QString(), KasFltRegCode, nullptr, sql, Expr);
  return sql.isEmpty() ? QString() : QStringLiteral(" AND (") + sql + QLatin1Char(')');
}

QString KasOrdCondition(const QString& Prefix, bool WithState) {
  QStringList parts = BaseParts(Prefix);
  if (WithState) {
    parts << StatePart(Prefix);
    if (kasrep::KasHasFondStat())
      parts << ZeroOrValue(Col(Prefix, "FondStat"), KasFltFondStat);
  }
  return Joined(parts) + KasCouCondition(QStringLiteral("COALESCE(") + Col(Prefix, "RegCode") + QStringLiteral(",0)"));
}

// The state is applied here unconditionally; a caller that needs the fund flag has to add it
// itself.
QString SoCondition(const QString& Prefix) {
  QStringList parts = BaseParts(Prefix);
  parts << StatePart(Prefix);
  return Joined(parts) + KasCouCondition(QStringLiteral("COALESCE(") + Col(Prefix, "RegCode") + QStringLiteral(",0)"));
}

QString KasAccCondition(const QString& Field) {
  TKasSection* kas = KasOrNull();
  const QStringList items = (kas ? kas->SettingText(QStringLiteral("KOAccounts")) : QString()).split(QLatin1Char(','));
  QStringList alts;
  // For example "50*" accepts 50 and 50.1 but not 501, because the dot is part of the pattern.
  // Items are joined with OR.
  for (QString v : items) {
    v = v.trimmed();
    // A star asks for the sub-accounts on its side; the account itself is a stored code, so
    // its own % and _ match only themselves.
    const bool left = v.startsWith(QLatin1Char('*'));
    // Removed before the right side is tested, so a lone "*" counts once, ends up empty and is
    // skipped.
    if (left) v.remove(0, 1);
    const bool right = v.endsWith(QLatin1Char('*'));
    if (right) v.chop(1);
    // Trimmed again for a blank between the star and the code.
    v = v.trimmed();
    if (v.isEmpty()) continue;
    const QString esc = SqlLikeEscape(v, TLikeMode::Literal);
    QStringList one{Field + QLatin1Char('=') + SqlStrLiteral(v)};
    if (right) one << SqlLikeCond(Field, esc + QStringLiteral(".%"));
    if (left) one << SqlLikeCond(Field, QStringLiteral("%.") + esc);
    if (left && right) one << SqlLikeCond(Field, QStringLiteral("%.") + esc + QStringLiteral(".%"));
    alts << QLatin1Char('(') + one.join(QStringLiteral(" OR ")) + QLatin1Char(')');
  }
  // No cash account configured: no entry counts.
  if (alts.isEmpty()) return QStringLiteral("1=0");
  return QLatin1Char('(') + alts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

namespace kasrep {

// Closes the query on both sides, so it is free for the next statement.
void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
  Query->Close();
}

// A single statement covers all the tables, and IF EXISTS allows for a build that stopped before
// creating each of them.
void DropQuiet(TAmbQuery* Query, const QStringList& Tables) {
  try {
    Query->Close();
    RunQueryLines(Query, false, {QStringLiteral("DROP TABLE IF EXISTS ") + Tables.join(QLatin1Char(','))});
  } catch (...) {
    // The tables die with the session anyway; the error that counts is the one being raised.
  }
}

void WithWorkTables(TAmbQuery* Query, const QStringList& Tables, const std::function<void()>& Run) {
  try {
    Run();
  } catch (...) {
    // DropQuiet lets no exception out, so the rethrow below still carries the error from Run.
    DropQuiet(Query, Tables);
    throw;
  }
  DropQuiet(Query, Tables);
}

// No row and a NULL in the first field both give an empty string. The value is copied before the
// query closes.
QString Scalar(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, true, Lines);
  const QString s = Query->IsEmpty() || Query->Fields(0)->IsNull() ? QString() : Query->Fields(0)->AsString();
  Query->Close();
  return s;
}

QString CashDatabaseName() {
  TKasSection* kas = KasOrNull();
  return kas && !kas->GetDatabaseName().isEmpty() ? kas->GetDatabaseName() : CurrentDatabaseName();
}

// Work tables use this type for the correspondent's name; a missing or non-positive length gives
// VARCHAR(255).
QString KorrNameType() {
  TKasSection* kas = KasOrNull();
  const int n = kas && kas->KorrTextLength() > 0 ? kas->KorrTextLength() : 255;
  return QStringLiteral("VARCHAR(") + QString::number(n) + QLatin1Char(')');
}

bool KasHasFondStat() { return HasFondStat(); }

// Without a section the column is assumed to exist, as in KassOstHasCBC.
bool KassOstHasFondStat() {
  TKasSection* kas = KasOrNull();
  return kas ? kas->KassOstHasFondStat() : true;
}

bool KassOstHasCBC() {
  TKasSection* kas = KasOrNull();
  return kas ? kas->KassOstHasCbc() : true;
}

}  // namespace kasrep
