#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;

// Changing account numbers everywhere at once. Accounts are named by their dotted path in many
// tables, never by a key, so a move, split, fold, delete or copy rewrites every table that names
// the account, in one transaction that holds the chart's lock exclusively (posting holds it
// shared): a half-done restructuring would leave entries naming accounts that are gone.
// Each routine works on the query it is given; the account tables and columns are taken only
// where they exist in the database.

// Merges the stock cards that a rewrite made duplicates; PlanCond restricts the cards ("Card."
// alias) to the chart. Filled with MergeDuplicateCards (StorCardRoutines.h); unset, nothing is
// merged.
extern std::function<void(TAmbQuery* Query, const QString& PlanCond)> MergeDuplicateCardsHook;

// "UPDATE" of Field in Table so that OldAcc and every path under it get the prefix NewAcc (or,
// Exact, become NewAcc itself). Where and the join condition restrict the rows (alias "Dst";
// JoinTable's alias is "Doc").
void ReplaceAccountPrefixSql(QStringList& Lines, const QString& Table, const QString& Field, const QString& NewAcc,
                             const QString& OldAcc, bool Exact, const QString& Where, const QString& JoinTable = QString(),
                             const QString& JoinCond = QString());
// Every table and column that names accounts, in a fixed order; the comma lists of CBC links
// come back sorted by account.
void ReplaceAccountEverywhere(TAmbQuery* Query, const QString& NewAcc, const QString& OldAcc, bool Exact);
// An entry of the chart, a stock card or an asset card names the account or a sub-account.
bool AccountUsedAnywhere(TAmbQuery* Query, const QString& Acc);
// The accounts, their sub-accounts and all their balances; references elsewhere stay.
void DeleteAccountRows(TAmbQuery* Query, const QStringList& Accounts);
bool AccountExists(TAmbQuery* Query, const QString& Path, bool& HasSubs);
bool AccountExists(TAmbQuery* Query, const QString& Path);

// The steps of a transfer; callers hold the transaction.
void AddSubAccount(TAmbQuery* Query, const QString& Acc, const QString& Sub);
void RenameAccount(TAmbQuery* Query, const QString& NewAcc, const QString& NewName, const QString& OldAcc);
void MoveBalances(TAmbQuery* Query, const QString& NewAcc, const QString& OldAcc);
void MoveSubAccounts(TAmbQuery* Query, const QString& NewAcc, const QString& OldAcc);
void DeleteAccountWithSubs(TAmbQuery* Query, const QString& Acc);
void MoveAccount(TAmbQuery* Query, const QString& NewAcc, const QString& NewName, const QString& OldAcc);

// Splits Acc into a parent with the first sub-account Sub: refused (EBuhException) when Acc is
// gone, has sub-accounts already or the path would be too long.
void AddSubAccountInTransaction(TAmbQuery* Query, const QString& Acc, const QString& Sub);
// The guarded transfer the windows call: a refusal is shown and answers false before anything
// changes; the move itself is one transaction. AskMerge asks before moving into an existing
// account. Also runs in the move's transaction, after it (a caller's record of the change commits
// with it or not at all).
bool TransferAccount(const QString& NewAcc, const QString& NewName, const QString& OldAcc, bool AskMerge,
                     const std::function<void(TAmbQuery* Query)>& Also = {});
// Folds the sub-accounts of Acc back into it: their balances summed per date, budget, CBC,
// COSGU and centre, every reference to them renamed to Acc.
void FoldSubAccounts(TAmbQuery* Query, const QString& Acc);
// Deletes Acc with its sub-accounts and balances unless something uses them (then false).
bool DeleteUnusedAccount(TAmbQuery* Query, const QString& Acc);

// Why the sub-accounts of Src cannot be copied under Dst (empty when they can); Field is 0 for
// the source, 1 for the target.
QString CopySubAccountsRefusal(TAmbQuery* Query, const QString& Src, const QString& Dst, int& Field);
// Copies the sub-account tree of Src under Dst (no balances, no COSGU permissions); the checks
// are repeated under the lock and a refusal raises EBuhException.
void CopySubAccounts(TAmbQuery* Query, const QString& Src, const QString& Dst);

// The number proposed for a new sub-account of Parent: one more than the largest whole number
// among the accounts at any depth below it (below 2147483647); 1 when there is none.
int NextSubAccountNumber(TAmbQuery* Query, const QString& Parent);
