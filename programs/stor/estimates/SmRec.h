#pragma once
#include "TableRec.h"

#include <functional>

// The records of the estimates tables. Each write of a record is one statement text, so its
// cascade and its own statement commit or fail together.

// Kinds of header: estimate, act, typical estimate.
enum : int { smEstimate = 1, smAct = 2, smTemplate = 3 };
// Agreement areas of the module's texts: contracts, estimates, acts.
enum : int { agrSmContract = 1, agrSmEstimate = 6, agrSmAct = 7 };

// A header; its delete takes the sections, the lines and the estimate and act texts with it.
// WriSum is kept by the database and never written through the record.
class TSmHdrRec : public TTableRec {
public:
  explicit TSmHdrRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;
};

// A section. A changed number moves the section's lines of its header with it; a delete
// takes them. Its counter looks only at the sections of the same header.
class TSmIssRec : public TTableRec {
public:
  explicit TSmIssRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;
  void GetExtraWhere(QString& Text) const override;
};

class TSmLsnRec : public TTableRec {
public:
  explicit TSmLsnRec(const QString& DatabaseName = QString());
};

class TSmLswRec : public TTableRec {
public:
  explicit TSmLswRec(const QString& DatabaseName = QString());
};

class TSmLstRec : public TTableRec {
public:
  explicit TSmLstRec(const QString& DatabaseName = QString());
};

// A contract of the module; its delete takes the contract's texts.
class TSmCntRec : public TTableRec {
public:
  explicit TSmCntRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;
};

class TSmTeachRec : public TTableRec {
public:
  explicit TSmTeachRec(const QString& DatabaseName = QString());
};

// Copies the sections and lines of the header SourceKey into the stored header Target, every
// value kept but the line keys, in one transaction. Nothing is done for a SourceKey of 0 or
// less. False when the copy failed (shown, or raised under RaiseRecordErrors): then nothing
// was copied.
bool CopyEstimateContent(TSmHdrRec& Target, int SourceKey);
// Inserts the new header Target and lets Fill give it its contents, in one transaction: when
// either fails neither stays, and the header's key is cleared again.
bool InsertHeaderWith(TSmHdrRec& Target, const std::function<bool()>& Fill);
