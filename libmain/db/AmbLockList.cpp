#include "AmbLockList.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include <QtCore/QSet>
#include <map>
#include <utility>

namespace {

bool SamePair(const TAmbLockItem& item, const QString& tableId, const QString& docId) {
  return item.TableId.compare(tableId, Qt::CaseInsensitive) == 0 && item.DocId.compare(docId, Qt::CaseInsensitive) == 0;
}

QString PairKey(const QString& tableId, const QString& docId) {
  return tableId.toLower() + QChar(1) + docId.toLower();
}

// A text[] value for a parameter: every element in double quotes.
QString PgTextArray(const QStringList& items) {
  QStringList quoted;
  for (QString s : items) {
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    quoted << QLatin1Char('"') + s + QLatin1Char('"');
  }
  return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

bool IsListed(const TAmbVirtualDatabase* db) {
  const TAmbDatabaseList& list = DatabaseList();
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i) == db) return true;
  return false;
}

// The caller's query serves the lock statements; its parameter switch is put back afterwards.
class TParamScope {
public:
  explicit TParamScope(TAmbQuery* q) : FQuery(q), FSaved(q->ParamCheck()) {
    FQuery->Close();
    FQuery->SetParamCheck(true);
  }
  ~TParamScope() {
    try {
      FQuery->Close();
      FQuery->SQL().Clear();
      FQuery->SetParamCheck(FSaved);
    } catch (...) {
    }
  }
  TParamScope(const TParamScope&) = delete;
  TParamScope& operator=(const TParamScope&) = delete;

private:
  TAmbQuery* FQuery;
  bool FSaved;
};

}  // namespace

int TAmbLockList::IndexOf(const QString& TableId, const QString& DocId) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SamePair(FItems[i], TableId, DocId)) return static_cast<int>(i);
  return -1;
}

void TAmbLockList::Add(const QString& TableId, const QString& DocId, TAmbVirtualDatabase* Database) {
  DropGone();
  if (IndexOf(TableId, DocId) >= 0) return;
  TAmbLockItem item;
  item.TableId = TableId;
  item.DocId = DocId;
  item.Database = Database;
  if (auto* amb = dynamic_cast<TAmbDatabase*>(Database)) {
    item.Spid = amb->Spid;
    item.LoginTime = amb->LoginTimeText;
    Watch(Database, amb->Spid, amb->LoginTimeText);
  }
  FItems.push_back(item);
}

void TAmbLockList::Remove(const QString& TableId, const QString& DocId) {
  std::erase_if(FItems, [&](const TAmbLockItem& i) { return SamePair(i, TableId, DocId); });
}

void TAmbLockList::Clear() { FItems.clear(); }

// Connections that are gone took their sessions, and so their locks, with them.
void TAmbLockList::DropGone() {
  std::erase_if(FItems, [](const TAmbLockItem& i) { return i.Database && !IsListed(i.Database); });
  std::erase_if(FWatches, [](const TWatch& w) { return !IsListed(w.Database); });
}

// The session-rebuilt callback is registered once per connection and session. A watch whose
// session differs from the connection's belongs to an object that was reopened without a
// reconnect, or to a new object at the same address: registering again is harmless, since the
// callback leaves locks alone that are already on the current session.
void TAmbLockList::Watch(TAmbVirtualDatabase* Database, int Spid, const QString& LoginTime) {
  for (const TWatch& w : FWatches)
    if (w.Database == Database && w.Spid == Spid && w.LoginTime == LoginTime) return;
  std::erase_if(FWatches, [Database](const TWatch& w) { return w.Database == Database; });
  FWatches.push_back({Database, Spid, LoginTime});
  Database->AddSessionRebuilt([](TAmbVirtualDatabase& db) { AmbLockList().SessionRebuilt(db); });
}

// After a reconnect the old session is dead, so its locks would be free for anyone: move
// them to the new session. Locks that another session took over meanwhile are no longer ours.
void TAmbLockList::SessionRebuilt(TAmbVirtualDatabase& Database) {
  auto* amb = dynamic_cast<TAmbDatabase*>(&Database);
  if (!amb) return;
  for (TWatch& w : FWatches)
    if (w.Database == &Database) {
      w.Spid = amb->Spid;
      w.LoginTime = amb->LoginTimeText;
    }
  std::map<std::pair<int, QString>, std::vector<size_t>> bySession;
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TAmbLockItem& item = FItems[i];
    if (item.Database != &Database) continue;
    if (item.Spid == amb->Spid && item.LoginTime == amb->LoginTimeText) continue;
    bySession[{item.Spid, item.LoginTime}].push_back(i);
  }
  std::vector<bool> lost(FItems.size(), false);
  for (const auto& [session, indexes] : bySession) {
    TAmbQuery q;
    q.SetDatabaseName(Database.DatabaseName);
    if (q.Connection() != &Database) return;
    QStringList tables, docs;
    for (size_t i : indexes) {
      tables << FItems[i].TableId;
      docs << FItems[i].DocId;
    }
    QSet<QString> moved;
    try {
      q.SetParamCheck(true);
      q.SQL().Assign({QStringLiteral("SELECT TblId, DocID"),
                      QStringLiteral("FROM AmbRestampLocks(:Spid, :LoginTime, :TblIds, :DocIds)")});
      q.ParamByName(QStringLiteral("Spid")).Value = session.first;
      q.ParamByName(QStringLiteral("LoginTime")).Value = session.second;
      q.ParamByName(QStringLiteral("TblIds")).Value = PgTextArray(tables);
      q.ParamByName(QStringLiteral("DocIds")).Value = PgTextArray(docs);
      q.Open();
      for (q.First(); !q.Eof(); q.Next()) moved.insert(PairKey(q.Fields(0)->AsString(), q.Fields(1)->AsString()));
      q.Close();
    } catch (...) {
      // The connection failed again: the locks stay noted under their old session, and the
      // next reconnect tries again.
      continue;
    }
    for (size_t i : indexes) {
      TAmbLockItem& item = FItems[i];
      if (moved.contains(PairKey(item.TableId, item.DocId))) {
        item.Spid = amb->Spid;
        item.LoginTime = amb->LoginTimeText;
      } else {
        lost[i] = true;
      }
    }
  }
  std::vector<TAmbLockItem> kept;
  for (size_t i = 0; i < FItems.size(); ++i)
    if (!lost[i]) kept.push_back(std::move(FItems[i]));
  FItems = std::move(kept);
}

TAmbLockList& AmbLockList() {
  static TAmbLockList list;
  return list;
}

bool LockDoc(TAmbQuery* Query, const QString& TableId, const QString& DocId, TDateTime& LockDate, QString& ArmID,
             QString& UsrID, bool Lock, const QString& Comment) {
  LockDate = TDateTime();
  if (!Query) {
    TryRunQuery(Query, true);  // says that there is no query
    return true;
  }
  bool lockedByOther = true;
  bool answered = false;
  {
    TParamScope scope(Query);
    Query->SQL().Assign({QStringLiteral("SELECT IsLock, UsrID, ArmID, LockDate"),
                         QStringLiteral("FROM AmbLockDoc(:TblId, :DocId, :Comm, :Lock, :UsrID, :ArmID)")});
    Query->ParamByName(QStringLiteral("TblId")).Value = TableId;
    Query->ParamByName(QStringLiteral("DocId")).Value = DocId;
    Query->ParamByName(QStringLiteral("Comm")).Value = Comment;
    Query->ParamByName(QStringLiteral("Lock")).Value = Lock ? 1 : 0;
    Query->ParamByName(QStringLiteral("UsrID")).Value = UsrID;
    Query->ParamByName(QStringLiteral("ArmID")).Value = ArmID;
    if (TryRunQuery(Query, true)) {
      try {
        if (!Query->IsEmpty()) {
          lockedByOther = Query->FieldByName(QStringLiteral("IsLock"))->AsInteger() != 0;
          UsrID = Query->FieldByName(QStringLiteral("UsrID"))->AsString();
          ArmID = Query->FieldByName(QStringLiteral("ArmID"))->AsString();
          LockDate = Query->FieldByName(QStringLiteral("LockDate"))->AsDateTime();
          answered = true;
        }
      } catch (...) {
        lockedByOther = true;
      }
    }
  }
  if (!answered) {
    // No answer is no lock: the caller must not edit the document.
    UsrID.clear();
    ArmID.clear();
    return true;
  }
  if (!lockedByOther && Lock) AmbLockList().Add(TableId, DocId, Query->Connection());
  return lockedByOther;
}

void UnlockDoc(TAmbQuery* Query, const QString& TableId, const QString& DocId) {
  // Forgotten first: should the call lose the connection, the reconnect must not carry this
  // lock over to the new session.
  AmbLockList().Remove(TableId, DocId);
  if (!Query) return;
  TParamScope scope(Query);
  Query->SQL().Assign({QStringLiteral("SELECT AmbUnlockDoc(:TblId, :DocId)")});
  Query->ParamByName(QStringLiteral("TblId")).Value = TableId;
  Query->ParamByName(QStringLiteral("DocId")).Value = DocId;
  TryRunQuery(Query, false);
}

bool IsLockedHere(const QString& TableId, const QString& DocId) { return AmbLockList().IndexOf(TableId, DocId) >= 0; }
