#pragma once
#include "TableRec.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

struct TKasNumbering;

// Records of the cash desk's tables. A cash order is always written together with what hangs
// on it: a new order with its link to the source document, a changed one with its advance
// document, a deleted one with its payments, entries, advance document and links, each in one
// transaction.

inline const QString kKasOrdTable = QStringLiteral("korder");
// The link table's name of a cash order (kept lower case, as the link table keeps its names).
QString KasOrdLinkName();

// A cash order.
class TKasOrdRec : public TTableRec {
public:
  explicit TKasOrdRec(const QString& DatabaseName = QString());
  ~TKasOrdRec() override;

  // The document a new order is made from (SrcId 0: none) and that document's header.
  QString SrcTbl;
  int SrcId = 0;
  QString SrcHTbl;
  int SrcHId = 0;
  // The next update brings the order's advance document in step; cleared by Read, ClearValues
  // and by building the update.
  bool SyncAdvanceDoc = false;
  // When set, the order is numbered inside the save's transaction under its series' lock, so
  // that two cashiers storing at once never share a number.
  const TKasNumbering* NumberOnSave = nullptr;
  // The next update also gives the order's entries its number and dates; cleared by the update.
  bool SyncEntries = false;
  // Runs inside the save's transaction after the order's row is written; raising rolls the
  // whole save back.
  std::function<void(TKasOrdRec&)> InSaveTransaction;

  bool Read() override;
  bool Insert() override;
  bool Update() override;
  void ClearValues() override;
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
  bool DoDelete() override;
  void NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) override;

private:
  void Snapshot();
  bool FNotingAdvanceDoc = false;
  void AssignNumber();
  std::unique_ptr<TFldsRec> FCopy;
};

// A cash balance at the beginning of a day.
// Saving one replaces any other balance of its day and key (place, budget, source, centre, code,
// operation code, fund flag) in the same transaction; the table's unique index keeps it so
// when two workstations save at once.
class TKasOstRec : public TTableRec {
public:
  explicit TKasOstRec(const QString& DatabaseName = QString());

protected:
  bool DoInsert() override;
  bool DoUpdate() override;

private:
  // Deletes the other balances of the row's key; Id 0 matches every one.
  void DeleteOthers(int Id);
};

// A line of a cash order by budget classification code.
class TKasCBCRec : public TTableRec {
public:
  explicit TKasCBCRec(const QString& DatabaseName = QString());
};

// An operation by budget classification code (reference 308).
class TKasCBCOperRec : public TTableRec {
public:
  explicit TKasCBCOperRec(const QString& DatabaseName = QString());
};

// Appends the deletion of every payment of the payment group (nothing for group 0).
void AddDelPayGroupSql(QStringList& Sql, int KeyGroup);
