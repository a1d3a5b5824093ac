#pragma once
#include "AmbDateTime.h"
#include <QtCore/QString>
#include <vector>

class TAmbQuery;
class TAmbVirtualDatabase;

// One document lock this program holds: the table and the document key as text. The lock
// belongs to the server session it was taken on; Spid and LoginTime name that session, so the
// lock can be moved to the new session after a reconnect.
class TAmbLockItem {
public:
  QString TableId;
  QString DocId;
  TAmbVirtualDatabase* Database = nullptr;  // compared only: the connection may be gone
  int Spid = 0;
  QString LoginTime;  // the server's backend start, as text for the server to compare
};

// The locks this program holds, one entry per table and key (compared ignoring case).
// The locks of a connection survive its reconnects: the list moves them to the new session.
class TAmbLockList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TAmbLockItem& Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  int IndexOf(const QString& TableId, const QString& DocId) const;
  // Adds the pair for the connection's current session unless it is there already.
  void Add(const QString& TableId, const QString& DocId, TAmbVirtualDatabase* Database);
  void Remove(const QString& TableId, const QString& DocId);
  void Clear();

private:
  void Watch(TAmbVirtualDatabase* Database, int Spid, const QString& LoginTime);
  void SessionRebuilt(TAmbVirtualDatabase& Database);
  void DropGone();

  struct TWatch {
    TAmbVirtualDatabase* Database;
    int Spid;
    QString LoginTime;
  };
  std::vector<TAmbLockItem> FItems;
  std::vector<TWatch> FWatches;
};

// The program's one lock list.
TAmbLockList& AmbLockList();

// Runs AmbLockDoc on Query's connection. True when the document is locked by another holder
// (then UsrID, ArmID and LockDate describe that holder), and also when the call failed (the
// failure is shown): a document is never edited without its lock. False when the caller now
// holds the lock (Lock) or nobody else does; a lock taken is added to the lock list.
bool LockDoc(TAmbQuery* Query, const QString& TableId, const QString& DocId, TDateTime& LockDate, QString& ArmID,
             QString& UsrID, bool Lock, const QString& Comment);
// Releases the caller's own lock of the document (another session's lock stays) and forgets it.
void UnlockDoc(TAmbQuery* Query, const QString& TableId, const QString& DocId);
// This program already holds the lock.
bool IsLockedHere(const QString& TableId, const QString& DocId);
