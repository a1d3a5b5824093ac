#pragma once
#include "AmbVariant.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class QWidget;
class TCustomRef;
class TDataSet;
class TAmbQuery;
class TFldsRec;
class TTableRec;

// Where a reference's keys are stored: the rows of the catalogue table AmbDepend for the
// reference's table and key column. The operations on TCustomRef (HasDependTable,
// HasDependencies, CreateDependTable, DropDependTable, FillDependTable) are declared in
// CustomRef.h and built in RefDepend.cpp.

// One catalogue row.
struct TRefDependItem {
  QString DstTbl;
  QString DstCol;
  QString DstWhere;  // an extra condition on the dependent table; may be empty
};

// The catalogue rows of the reference's table and key column (of the table alone when
// MatchColumn is false), in catalogue order; empty without a catalogue. Errors reach the caller.
std::vector<TRefDependItem> ReadRefDependItems(TCustomRef& Ref, bool MatchColumn = true);
// The rows of Items whose table and column the database has (names compared ignoring case).
std::vector<TRefDependItem> UsableRefDependItems(const std::vector<TRefDependItem>& Items, const QString& DatabaseName);
// Re-points OldKey to NewKey in every table of Items: one UPDATE per row on Q, inside the
// caller's transaction; each row's condition is bracketed, names are quoted, keys are
// literals. Step runs after each row. Errors raise.
void RepointRefKey(TAmbQuery& Q, const std::vector<TRefDependItem>& Items, const Variant& OldKey, const Variant& NewKey,
                   const std::function<void()>& Step = {});

// The usage lines of Rec's key (what the list "Запись используется" shows): per catalogue row
// that holds the key a header line "***** table.column" and a line per dependent row; at most
// one row per table when FirstOnly. A catalogue row whose statement fails is skipped.
QStringList RefUsageLines(TCustomRef& Ref, const TFldsRec& Rec, bool FirstOnly);

// Shows the usage of Rec's row: without catalogue rows "Нет зависимостей справочника!" and
// true (counted as used); with usage lines the list "Запись используется" and true; otherwise
// false (nothing shown: the menu items say "Использование записи не найдено" themselves, see
// ShowRowUsage).
bool ShowUsage(TCustomRef* Ref, TFldsRec* Rec, bool FirstOnly);
// The menu items "По одной" (FirstOnly) and "Все": ShowUsage, and "Использование записи не
// найдено" when nothing uses the row. Rec holds the current row, re-read by the caller.
void ShowRowUsage(TCustomRef& Ref, TFldsRec& Rec, bool FirstOnly);

// The keys of the reference's rows that nothing uses (through the temporary table of
// FillDependTable(false)); empty, silently, for a key that is neither integer nor GUID or a
// reference without catalogue rows.
std::vector<Variant> UnusedRefKeys(TCustomRef& Ref);
// Marking ("Отмечать неиспользуемые"): for each unused key the list is positioned on it by
// KeyField and SelectCurrent selects the row; the list position is restored afterwards and its
// controls are disabled meanwhile. Nothing when List lacks KeyField.
void MarkUnusedRows(TCustomRef& Ref, TDataSet& List, const QString& KeyField,
                    const std::function<void()>& SelectCurrent);

// Deleting one row for good; Rec holds the row (re-read by the caller). Refused (false) while
// ShowUsage says the row is used (the usage list has been shown); otherwise del becomes 2,
// Ref.BeforeWrite(Rec, 3) runs and Rec is updated (never a DELETE). Update errors raise.
bool DestroyRefRecord(TCustomRef& Ref, TTableRec& Rec);

// What the deletion loop needs of the list window.
struct TDestroyRowsSteps {
  std::function<int()> SelectedCount;              // rows selected now (re-read on every pass)
  std::function<void()> MakeFirstSelectedCurrent;  // the first selected row becomes current
  std::function<bool()> ReloadCurrentRecord;       // the current row into Rec; false: unreadable
  std::function<void()> UnselectCurrent;
  std::function<void()> ProcessMessages;           // may be empty
};
enum class TDestroyOutcome {
  Cancelled,      // the question was answered No: nothing happened
  Finished,       // every selected row (or the current one) is deleted for good
  Stopped,        // a used selected row stopped the loop; it and the rest stay selected
  CurrentRefused  // no selection, and the current row is used: nothing to reopen
};
// "Навсегда удалить отмеченные": asks "Отмеченные записи будут удалены навсегда!!! Удалять?"
// (No by default); then deletes the selected rows for good one by one from the first,
// stopping at the first used row, or the current row alone without a selection. The caller
// repositions and reopens the list unless the outcome is Cancelled or CurrentRefused.
TDestroyOutcome DestroyMarkedRows(TCustomRef& Ref, TTableRec& Rec, const TDestroyRowsSteps& Steps);

// Replaces OldKey by NewKey in every dependent table of the catalogue and marks Rec's row
// (which holds OldKey) deleted for good, in one transaction on the reference's connection: all
// or nothing. Each catalogue row's condition is bracketed, names are quoted, keys are literals.
// Equal keys are refused with "Запись на саму себя не меняем" (false); an empty key of either
// side is refused silently (false). A catalogue row whose
// table or column the database lacks is left out; any other failure rolls everything back and
// is raised again. A progress window follows the catalogue rows when ShowProgress.
bool ReplaceRefKey(TCustomRef& Ref, TTableRec& Rec, const Variant& OldKey, const Variant& NewKey,
                   bool ShowProgress = true);

// "Заменить во всех зависимых таблицах", the whole action: the window TFormReplaceSpr on the
// current row (ReloadCurrentRecord re-reads it into Rec; false ends), the checks and the
// question, then ReplaceRefKey. True after a replacement, when the caller positions the list
// on the row after the replaced one and reopens it. Database errors are raised after the
// rollback.
bool RunReplaceInAllTables(TCustomRef& Ref, TTableRec& Rec, const std::function<bool()>& ReloadCurrentRecord,
                           QWidget* Parent = nullptr);
