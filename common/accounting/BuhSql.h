#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;
class TFldsRec;
class TTableRec;

// Text and statement builders over the accounts of the current chart. Account paths are
// dotted numbers ("101.11.2"); they hold digits, letters and dots.

// Mode 0: the flag is 0 or null; 1: it is set; otherwise empty.
QString FlagCondSql(int Mode, const QString& Field);
QString PlanIdCondSql(const QString& Field);
// The account itself or any path under it (Account + "." + more), at any depth. Written so
// that an index on Field (byte-wise order) serves it.
QString AccOrSubAccCondSql(const QString& Field, const QString& Account);
inline QString AccOrSubAccCondSqlOf(const QString& Account, const QString& Field) { return AccOrSubAccCondSql(Field, Account); }
// The same test against an SQL expression (another column): a range on Field, so that a join
// on it still uses the index.
QString AccOrSubAccCondSqlExpr(const QString& Field, const QString& Expr);
QString AccOrSubAccPatIndexCond(const QString& Prefix, const QString& Field, const QString& Account);
void AddAccOrSubAccPatIndexExpr(QStringList& Lines, const QString& Prefix, const QString& Field, const QString& Expr);
// Restricts a COSGU choice to the codes allowed for the account; empty without an account.
QString AllowedCosguCondSql(const QString& CodeColumn, const QString& PlanId, const QString& Account);

void DeleteZeroRowsSql(QStringList& Lines, bool Clear, const QString& Table, const QString& DbBegCol, const QString& CrBegCol,
                       const QString& DbOborCol, const QString& CrOborCol, const QString& DbEndCol, const QString& CrEndCol,
                       const QString& KeyField, const QString& KeyValue);
void AccountMarksSql(QStringList& Lines, const QString& Table, const QString& TypeSubCol, const QString& TypeBalanceCol,
                     const QString& SubMarkCol, const QString& BalanceTextCol);
// Cuts every path of Table with two dots or more to account and sub-account; PosField is a
// scratch integer column.
void CutPathToSubAccSql(TAmbQuery* Query, const QString& Table, const QString& Where, const QString& PathField,
                        const QString& PosField);
// The same statements, for a caller that sends them with others.
QStringList CutPathToSubAccLines(const QString& Table, const QString& Where, const QString& PathField, const QString& PosField);
// The expression that gives a path under OldAcc the prefix NewAcc.
QString ReplacePathPrefixExpr(const QString& Field, const QString& NewAcc, const QString& OldAcc);

// Whether the statement Lines selects any row; Query is left closed.
bool SelectsAnyRow(TAmbQuery* Query, const QStringList& Lines);
// One-row questions on the current chart.
bool AccountHasEntries(TAmbQuery* Query, const QString& Account);
bool PathTakenByOtherAccount(TAmbQuery* Query, const QString& Path, int Code);
bool HasSubAccounts(TAmbQuery* Query, const QString& Path);
bool AccountByCosgu(TAmbQuery* Query, const QString& Path);
// The name of account Path in the current chart; empty for an unknown path.
QString AccountNameOf(const QString& Path);
// Reads the account of Path into the record; for an unknown path prepares a new account.
bool ReadAccountByPath(TTableRec& PlanRec, const QString& Path);
void DefaultCosguForAccount(TAmbQuery* Query, const QString& PlanId, const QString& Account, QString& DebCOSGU, QString& CreCOSGU);

// Closing dates of the current chart: the latest (0 when none), and whether balances exist at Date.
TDateTime LastCloseDate(TAmbQuery* Query);
bool ChartHasBalancesAt(TAmbQuery* Query, TDateTime Date);

QString PathTwoLevels(const QString& Path);
QString AccSubAccOfPath(const QString& Path);
int PathLevelCount(const QString& Path);
// CBC, account and COSGU joined by "-"; a third path segment moves in front (a.b.c.d: c.a.b.d).
QString FullAccountText(const QString& CBC, const QString& Path, const QString& COSGU);
inline QString FullAccountTextByPath(const QString& Path, const QString& CBC, const QString& COSGU) {
  return FullAccountText(CBC, Path, COSGU);
}
QString CbcPPP(const QString& CBC);
QString CbcFKR(const QString& CBC);
QString CbcKCSR(const QString& CBC);
QString CbcKVR(const QString& CBC);
QString ChartKindName(int Year);

// Balance of an account by its type: 0 active, 1 passive, other active-passive.
void NetSaldo(Currency& Deb, Currency& Cre, int TypeBalance);
void NetRecordSaldo(TFldsRec& Rec, int TypeBalance);
