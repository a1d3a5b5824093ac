/*
 * Records, for rows about to be written, either their former contents as JSON or the bare fact
 * that they were inserted, and later turns those entries into SQL that restores them. The noting
 * methods share one list, in which the first entry for a database, table and key wins, so every
 * one of them checks Holds before appending. TakeBack walks that list from the end and empties it
 * once the statements have run. Which journal receives notes is decided by a per-thread stack that
 * TWriteJournalScope pushes to and pops from.
 */
#include "WriteJournal.h"

#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

namespace {

// Holds plain pointers and owns nothing, so a journal must outlive the scope that pushed it.
thread_local std::vector<TWriteJournal*> gJournals;

// "#Name" tables live for the session only: nothing of theirs needs taking back.
bool Journaled(const QString& Table, const QString& Key) {
  return !Table.isEmpty() && !Key.isEmpty() && !Table.startsWith(QLatin1Char('#'));
}

// A record's one key field still NULL names no row of its own (a trigger gives it later): the
// row is noted once its key is known.
bool NamesOneRow(const QString& KeyCondition) {
  // "ID IS NULL" is refused, while "A=1 AND B IS NULL" passes because the other part still narrows
  // the row.
  return !KeyCondition.endsWith(QLatin1String(" IS NULL")) || KeyCondition.contains(QLatin1String(" AND "));
}

QString Quoted(const QString& Name) { return QLatin1Char('"') + QString(Name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// Column=value written as records write their key conditions, so the same row is one entry.
QString KeyOf(const QString& Column, const QString& Value) {
  // With column ID, the value 15 gives ID=15, while A7 goes through SqlStrLiteral.
  bool number = false;
  Value.toLongLong(&number);
  return Column + QLatin1Char('=') + (number ? Value : SqlStrLiteral(Value));
}

}  // namespace

TWriteJournal* TWriteJournal::Active() { return gJournals.empty() ? nullptr : gJournals.back(); }

// Keys are compared as exact text, so one row spelled in two ways makes two entries; only the
// table name ignores case.
bool TWriteJournal::Holds(const QString& Database, const QString& Table, const QString& Key) const {
  for (const TEntry& e : FEntries)
    if (e.Key == Key && e.Database == Database && e.Table.compare(Table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool TWriteJournal::HoldsInsert(const QString& Database, const QString& Table, const QString& KeyCondition) const {
  for (const TEntry& e : FEntries)
    if (!e.Existed && e.Key == KeyCondition && e.Database == Database && e.Table.compare(Table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void TWriteJournal::NoteBefore(const QString& Database, const QString& Table, const QString& KeyCondition) {
  // A row this journal saw inserted keeps that entry when it is changed later, so taking back
  // deletes it instead of restoring a halfway state.
  if (!Journaled(Table, KeyCondition) || !NamesOneRow(KeyCondition) || Holds(Database, Table, KeyCondition)) return;
  TAmbQuery q;
  q.SetDatabaseName(Database);
  RunQueryLines(&q, true, {QStringLiteral("SELECT row_to_json(t)::text FROM ") + Table + QStringLiteral(" t WHERE ") + KeyCondition});
  if (q.IsEmpty()) return;
  FEntries.push_back({Database, Table, KeyCondition, true, q.Fields(0)->AsString()});
  q.Close();
}

void TWriteJournal::NoteInserted(const QString& Database, const QString& Table, const QString& KeyCondition) {
  if (!Journaled(Table, KeyCondition) || !NamesOneRow(KeyCondition) || Holds(Database, Table, KeyCondition)) return;
  FEntries.push_back({Database, Table, KeyCondition, false, QString()});
}

void TWriteJournal::NoteRowsBefore(const QString& Database, const QString& Table, const QString& KeyColumn, const QString& Condition) {
  if (!Journaled(Table, Condition)) return;
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.AllResults = true;
  RunQueryLines(&q, true, {QStringLiteral("SELECT t.") + KeyColumn + QStringLiteral("::text, row_to_json(t)::text FROM ") + Table +
                               QStringLiteral(" t WHERE ") + Condition});
  for (q.First(); !q.Eof(); q.Next()) {
    const QString key = KeyOf(KeyColumn, q.Fields(0)->AsString());
    if (!Holds(Database, Table, key)) FEntries.push_back({Database, Table, key, true, q.Fields(1)->AsString()});
  }
  q.Close();
}

void TWriteJournal::NoteRowsInserted(const QString& Database, const QString& Table, const QString& KeyColumn, const QString& Condition) {
  if (!Journaled(Table, Condition)) return;
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.AllResults = true;
  RunQueryLines(&q, true, {QStringLiteral("SELECT t.") + KeyColumn + QStringLiteral("::text FROM ") + Table + QStringLiteral(" t WHERE ") + Condition});
  // Rows noted earlier are skipped, but any other row Condition selects is recorded as new and
  // will be deleted by TakeBack, so Condition must not reach unnoted rows that were there before.
  for (q.First(); !q.Eof(); q.Next()) NoteInserted(Database, Table, KeyOf(KeyColumn, q.Fields(0)->AsString()));
  q.Close();
}

void TWriteJournal::MoveTo(TWriteJournal& Outer) {
  // The outer entry is the older one and wins: a row inserted under Outer and changed under this
  // journal stays an insert there.
  for (TEntry& e : FEntries)
    if (!Outer.Holds(e.Database, e.Table, e.Key)) Outer.FEntries.push_back(std::move(e));
  FEntries.clear();
}

void TWriteJournal::TakeBack(const QString& Database) {
  if (FEntries.empty()) return;
  QStringList lines;
  // Backwards, a child row inserted after its parent is deleted first, so a foreign key between
  // them still holds.
  for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it) {
    if (!it->Existed) {
      lines << QStringLiteral("DELETE FROM ") + it->Table + QStringLiteral(" WHERE ") + it->Key + QLatin1Char(';');
      continue;
    }
    const QString row = QStringLiteral("json_populate_record(NULL::") + it->Table + QLatin1Char(',') + SqlStrLiteral(it->Row) +
                        QStringLiteral("::json)");
    QStringList columns;
    // Only the column names are taken from the parsed JSON; the values reach the server as the
    // stored text, so no number is rounded through a double. The order of the keys is harmless
    // because the same list stands on both sides of the UPDATE.
    for (const QString& c : QJsonDocument::fromJson(it->Row.toUtf8()).object().keys()) columns << Quoted(c);
    const QString list = columns.join(QLatin1Char(','));
    // The row as it was, whether it was changed or removed meanwhile.
    lines << QStringLiteral("UPDATE ") + it->Table + QStringLiteral(" SET (") + list + QStringLiteral(")=(SELECT ") + list +
                 QStringLiteral(" FROM ") + row + QStringLiteral(") WHERE ") + it->Key + QLatin1Char(';');
    // If the row is still there, the UPDATE restores it and NOT EXISTS stops this INSERT; if it
    // was removed, the UPDATE matches nothing and this puts it back.
    lines << QStringLiteral("INSERT INTO ") + it->Table + QStringLiteral(" SELECT * FROM ") + row +
                 QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + it->Table + QStringLiteral(" WHERE ") + it->Key + QStringLiteral(");");
  }
  TAmbQuery q;
  q.SetDatabaseName(Database);
  RunInTransaction(&q, [&] { RunQueryLines(&q, false, lines); }, TTxJoin::Savepoint);
  FEntries.clear();
}

TWriteJournalScope::TWriteJournalScope(TWriteJournal* Journal) {
  // A null Journal pushes nothing, so writes go on being noted into the enclosing scope's journal,
  // if there is one.
  if (!Journal) return;
  gJournals.push_back(Journal);
  FPushed = true;
}

TWriteJournalScope::~TWriteJournalScope() {
  // Pops whatever is on top, so scopes must end in reverse order of opening, on the thread that
  // opened them.
  if (FPushed) gJournals.pop_back();
}
