#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "TableRec.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

// Records of the accountable persons' tables. The card and the document stamp their author on
// insert and again only when a save changes something; a delete takes the entries of the
// documents it removes in the same transaction.

// Source kinds of advance documents, stored lower case.
inline const QString kRspOwnTable = QStringLiteral("rspdoc");
inline const QString kRspKOrderTable = QStringLiteral("korder");
inline const QString kRspStorDocTable = QStringLiteral("stordoc");

// A card of an accountable person (one per person, or per person and budget).
class TRspCardRec : public TTableRec {
public:
  explicit TRspCardRec(const QString& DatabaseName = QString());
  ~TRspCardRec() override;
  bool Read() override;
  bool Insert() override;
  bool Update() override;
  // The person's documents (of the card's budget when cards are kept per budget), their
  // entries and the card, in one transaction.
  bool Delete() override;
  void ClearValues() override;

private:
  std::unique_ptr<TFldsRec> FCopy;
};

// An advance document. An own one (table id "rspdoc") takes its key into CodeDoc after the
// insert; the record writes it with its next update.
class TRspDocRec : public TTableRec {
public:
  explicit TRspDocRec(const QString& DatabaseName = QString());
  ~TRspDocRec() override;
  bool Read() override;
  bool Insert() override;
  bool Update() override;
  void ClearValues() override;
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoDelete() override;

private:
  std::unique_ptr<TFldsRec> FCopy;
};

// An advance report. Deleting it releases its documents (they belong to no report again) in
// the delete's own batch, so that none is left naming a report that is gone.
class TRspMisRec : public TTableRec {
public:
  explicit TRspMisRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoDelete() override;
};

// A template of issue statements and one of its columns.
class TRspTmpVedHdrRec : public TTableRec {
public:
  explicit TRspTmpVedHdrRec(const QString& DatabaseName = QString());
};

// A new column's number: while AutoNumber is set and NN still holds PresetNN (what the window
// showed), the insert takes 1 + the template's highest number under the template's lock, in the
// insert's transaction, so two users adding at once get two numbers.
class TRspTmpVedColRec : public TTableRec {
public:
  explicit TRspTmpVedColRec(const QString& DatabaseName = QString());
  bool AutoNumber = false;
  int PresetNN = 0;
  void GetValueLiteral(const TFldRec* Field, QString& Text) override;
  void GetReturningList(QString& Text) const override;

protected:
  bool DoInsert() override;

private:
  bool FNumbering = false;
};

// The values of a source document's advance document.
struct TLinkedRspDoc {
  int NumDoc = 0;
  QString Comm;
  TDateTime DateReg;
  Currency SumDoc;
  int FlgDir = 0;
  int CodeType = 0;
  int CodeEmp = 0;
  QString SourceTable;
  int SourceKey = 0;
  int BudCode = 0;
  int Reg = 0;
};

// Appends the statement that makes the source document's advance document exist with these
// values: one row per source, however many writers store it at once. Place and Shuser are the
// writer's. The caller runs the lines inside its own transaction.
void UpsertLinkedRspDoc(QStringList& Sql, const TLinkedRspDoc& Doc, const QString& Place, const QString& Login);
// Appends the deletion of the source document's advance document.
void DeleteLinkedRspDoc(QStringList& Sql, const QString& SourceTable, int SourceKey);
