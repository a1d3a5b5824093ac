#pragma once
#include "AmbVariant.h"
#include "CorrectRef.h"

#include <QtCore/QStringList>
#include <functional>
#include <vector>

class TAmbQuery;
class TCustomRef;

// The maintenance commands of the legal entities' list, without their windows: the move to
// individuals, the usage check, the removal of unused rows and the change of bank requisites.

// The columns that decide a move to individuals: Blocking (columns that only legal entities
// use, and the agreements' correspondent) and Repoint (columns shared with individuals; DstWhere
// is the individuals' condition, ExtWhere the legal entities').
struct TMoveDepends {
  std::vector<TDependItem> Blocking;
  std::vector<TDependItem> Repoint;
};
TMoveDepends ReadMoveDependencies(TCustomRef& Ref);

// The individuals' condition as assignments: every whole word AND becomes ",".
QString ConditionAsAssignments(const QString& Where);

// Rows of Item's table holding Key (with its condition); the count of a blocking column.
int DependCount(TCustomRef& Ref, const TDependItem& Item, const Variant& Key);

// What one move did.
struct TMoveResult {
  bool Moved = false;
  int NewKey = 0;
  QStringList Lines;  // "Таблица: … Поле: … Встречается: … раз(а)" per blocking column in use
};
// Moves legal entity Key to a new individual when no blocking column uses it: the Flat row,
// the re-pointing with the individuals' kind values, the removal and the log, in one
// transaction. A failure leaves everything as it was and is raised.
TMoveResult MoveFirmToFlat(TCustomRef& Ref, const TMoveDepends& Depends, const Variant& Key);

// The usage check: the dependencies of the reference's table kept in Depends, the keys in the
// temporary table #TmpCheck (in batches of at most 101 rows; Batches tells how many ran) with
// one counter per dependency and their sum CntAll. False (nothing made) without dependencies.
bool BuildUsageCheck(TCustomRef& Ref, const std::vector<Variant>& Keys, std::vector<TDependItem>& Depends, int* Batches = nullptr);
void DropUsageCheck(TCustomRef& Ref);
// The report of the used rows: per row its name, a rule, one line per non-zero counter, a rule
// and an empty line; Count takes the number of used rows.
QStringList UsageReport(TCustomRef& Ref, const std::vector<TDependItem>& Depends, int& Count);
// The number of checked rows that nothing uses.
int UnusedCount(TCustomRef& Ref);

// Removes the rows for good, each logged as "Удален", in one transaction; nothing for none.
void RemoveRefRows(TCustomRef& Ref, const std::vector<Variant>& Keys);

// The banks of the rows: per bank name the largest BIC and correspondent account.
struct TBankOfRows {
  QString NameBank, MFO, Kabank;
};
std::vector<TBankOfRows> BanksOfRows(TCustomRef& Ref, const std::vector<Variant>& Keys);
// Writes the three values into every row of Keys (an empty value empties the column); nothing
// for an empty key list.
void ChangeRowsBank(TCustomRef& Ref, const std::vector<Variant>& Keys, const QString& NameBank, const QString& MFO,
                    const QString& Kabank);
