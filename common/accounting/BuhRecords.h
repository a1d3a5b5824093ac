#pragma once
#include "LogRecCustom.h"
#include "TableRec.h"

#include <QtCore/QString>
#include <memory>

// Records of the accounting tables. Each opens on the accounting section's database unless a
// database is named, and stamps the current chart (and where the table has them the
// workplace and the user) into the rows it writes.

// An entry of BUHPROV. An entry without a document points to itself; a save that changes
// nothing keeps its author and change time.
class TProvRec : public TLogRecCustom {
public:
  explicit TProvRec(const QString& DatabaseName = QString());
  ~TProvRec() override;
  void ClearValues() override;
  // The columns and values with which an insert would write this entry (user, chart, place,
  // table ids, header, change stamps), so that a document's entries go in one statement; the
  // record's values are completed as an insert completes them.
  void InsertColumns(QStringList& Names, QStringList& Values);

protected:
  bool DoRead() override;
  bool DoInsert() override;
  bool DoUpdate() override;
  void AfterBuildSql(int Kind, QStringList& Lines) override;

private:
  void CompleteForInsert();
  void SaveSnapshot();
  bool ChangedSinceSnapshot() const;
  std::unique_ptr<TFldsRec> FSaved;
  bool FSelfDoc = false;  // the insert being built points the entry to itself
};

// An account of a chart; deleting it deletes its opening balances of the same chart.
class TPlanRec : public TTableRec {
public:
  explicit TPlanRec(const QString& DatabaseName = QString());
  void ClearValues() override;
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoRead() override;
  bool DoInsert() override;
  bool DoUpdate() override;
};

// Opening balances; keyed by Id, or by chart, account, date and budget where the table has no Id.
class TBuhOstRec : public TTableRec {
public:
  explicit TBuhOstRec(const QString& DatabaseName = QString());
  void ClearValues() override;
};

class TBuhCOSGURec : public TTableRec {
public:
  explicit TBuhCOSGURec(const QString& DatabaseName = QString());
};

class TBuhCOSGUByPlanRec : public TTableRec {
public:
  explicit TBuhCOSGUByPlanRec(const QString& DatabaseName = QString());
  void ClearValues() override;
};

// A journal of operations.
class TZhoRec : public TTableRec {
public:
  explicit TZhoRec(const QString& DatabaseName = QString());
  void ClearValues() override;
};

// A journal-order or statement of a workplace.
class TOrvRec : public TTableRec {
public:
  explicit TOrvRec(const QString& DatabaseName = QString());
};

// An operation template; deleting it deletes its lines.
class THboRec : public TTableRec {
public:
  explicit THboRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
};

// A line of an operation template.
class TDboRec : public TTableRec {
public:
  explicit TDboRec(const QString& DatabaseName = QString());
  void ClearValues() override;

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
};

// An allowed entry.
class TPrvRuleRec : public TTableRec {
public:
  explicit TPrvRuleRec(const QString& DatabaseName = QString());
  void ClearValues() override;
};

// An invalid entry: carries who marked it and when.
class TPrvInvalidRec : public TLogRecCustom {
public:
  explicit TPrvInvalidRec(const QString& DatabaseName = QString());
  void ClearValues() override;
};

// A document of a typical operation; its entries (made by the database from its template)
// take the own centre when they have none.
class TBODTableRec : public TTableRec {
public:
  explicit TBODTableRec(const QString& DatabaseName = QString());

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
};

// A budget obligation. An update with RePost set (and the obligation not deleted) posts its
// entries again from its operation templates; an obligation marked deleted loses its
// entries. Either happens in the update's own batch.
class TBuhBOHdrRec : public TTableRec {
public:
  explicit TBuhBOHdrRec(const QString& DatabaseName = QString());
  bool RePost = false;
  void BuildSql(int Kind, QStringList& Lines) override;
  // The statements that replace the obligation's entries of the open periods.
  void PostEntries(QStringList& Lines);

protected:
  void NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) override;

private:
  bool FEntriesNoted = false;
  void PostStep(QStringList& Lines, const QString& Column, const QString& Amount, const QString& DateField, bool Referenced);
};

// A limits document (limits of budget obligations, budget allocations). An update with RePost
// set posts the document's entries again in the update's own batch; a delete takes them.
class TBuhRbsHdrRec : public TTableRec {
public:
  explicit TBuhRbsHdrRec(const QString& DatabaseName = QString());
  bool RePost = false;
  void BuildSql(int Kind, QStringList& Lines) override;
  // The statements that replace the document's entries.
  void PostEntries(QStringList& Lines);

protected:
  void NoteOwnWrites(TWriteJournal& Journal, int Action, bool After) override;

private:
  bool FEntriesNoted = false;
};

// A line of a limits document.
class TBuhRbsLstRec : public TTableRec {
public:
  explicit TBuhRbsLstRec(const QString& DatabaseName = QString());
};

// Table ids of the records that post entries, as the entries hold them.
inline QString AmbContractTableId() { return QStringLiteral("ambcontract"); }
inline QString AmbContractLstTableId() { return QStringLiteral("ambcontractlst"); }
inline QString BuhRbsHdrTableId() { return QStringLiteral("buhrbshdr"); }
inline QString BuhRbsLstTableId() { return QStringLiteral("buhrbslst"); }
