#pragma once
#include <QtCore/QString>
#include <vector>

// What a document window stored since it opened: the rows its records inserted, and the rows
// they changed or removed as they were before. Leaving the document unsaved takes it all back
// in one transaction, the last write first, so the database is as it was when the window opened.
// Records note their writes into the journal of the innermost open scope (TWriteJournalScope).
class TWriteJournal {
public:
  bool IsEmpty() const { return FEntries.empty(); }
  void Clear() { FEntries.clear(); }
  // A row about to be changed or removed: its state now (only the first write of it counts).
  void NoteBefore(const QString& Database, const QString& Table, const QString& KeyCondition);
  // A row just inserted.
  void NoteInserted(const QString& Database, const QString& Table, const QString& KeyCondition);
  // Rows a statement of one's own is about to change or remove: each row Condition selects in
  // Table, keyed by KeyColumn (rows already noted keep their first note).
  void NoteRowsBefore(const QString& Database, const QString& Table, const QString& KeyColumn, const QString& Condition);
  // Rows a statement of one's own has just inserted: each row Condition selects that the journal
  // does not hold yet.
  void NoteRowsInserted(const QString& Database, const QString& Table, const QString& KeyColumn, const QString& Condition);
  // The journal noted this row's insert.
  bool HoldsInsert(const QString& Database, const QString& Table, const QString& KeyCondition) const;
  // A window saved inside another one: what it stored is now the outer window's to take back.
  void MoveTo(TWriteJournal& Outer);
  // Every write taken back, in one transaction (the caller's when one is open). Failures raise
  // and leave the journal as it was.
  void TakeBack(const QString& Database);

  // The journal writes are noted into now; nullptr when none is open.
  static TWriteJournal* Active();

private:
  friend class TWriteJournalScope;
  struct TEntry {
    QString Database, Table, Key;
    bool Existed = false;
    QString Row;  // the row as JSON when it existed
  };
  bool Holds(const QString& Database, const QString& Table, const QString& Key) const;
  std::vector<TEntry> FEntries;
};

// Opens Journal for the writes made while it lives; scopes nest, the innermost wins.
class TWriteJournalScope {
public:
  explicit TWriteJournalScope(TWriteJournal* Journal);
  ~TWriteJournalScope();
  TWriteJournalScope(const TWriteJournalScope&) = delete;
  TWriteJournalScope& operator=(const TWriteJournalScope&) = delete;

private:
  bool FPushed = false;
};
