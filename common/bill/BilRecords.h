#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "LogRecCustom.h"
#include "TableRec.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;

// The records through which every program writes invoices (bill with its blocks and lines) and
// payments (pay with their allocations to invoices). A delete never removes a document's rows
// by itself: it removes the entries of the document and of its lines and hands the rest to the
// database's own routine, all in one transaction, so an entry is never left without its
// document nor a document without its entries.

// An invoice. A new one without a recipient takes the consignor, one without a consignee the
// payer (a side whose kind or code is 0 counts as none).
class TBilRec : public TTableRec {
public:
  explicit TBilRec(const QString& DatabaseName = QString());
  bool Insert() override;
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoDelete() override;
};

// A block of an invoice; its delete takes the block's lines with it, never the invoice. With
// RecalcBillOnWrite its write also works out the invoice's sums in the same transaction, as a
// line's does.
class TBlcRec : public TTableRec {
public:
  explicit TBlcRec(const QString& DatabaseName = QString());
  bool RecalcBillOnWrite = false;
  void BuildSql(int Kind, QStringList& Lines) override;
  void AfterBuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoDelete() override;
};

// A line of an invoice. With RecalcBillOnWrite its write also recalculates the invoice's sums
// in the same transaction, so a workstation lost between the two cannot leave sums that
// disagree with the lines.
class TBillLineRec : public TTableRec {
public:
  bool RecalcBillOnWrite = false;
  bool Read() override;
  bool Insert() override;
  bool Update() override;
  bool Delete() override;
  void BeforeInsertSql(QStringList& Lines) override;
  void AfterBuildSql(int Kind, QStringList& Lines) override;

private:
  // A new line of a known block has its block's and invoice's sums written before the insert.
  bool SumsBeforeInsert() const;
  // The invoice and block of the line with key FStoredKey as last read or written: the block a
  // change or a delete takes the line out of.
  void NoteStored();
  int FStoredKey = 0;
  int FStoredBill = 0;
  int FStoredBlock = 0;
};

// A nomenclature line (no entries of its own).
class TLsnRec : public TBillLineRec {
public:
  explicit TLsnRec(const QString& DatabaseName = QString());
};

// A fee line; its delete removes its entries in the same transaction.
class TLsfRec : public TBillLineRec {
public:
  explicit TLsfRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoDelete() override;
};

// A tax line; its delete removes its entries in the same transaction.
class TLstRec : public TBillLineRec {
public:
  explicit TLstRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoDelete() override;
};

// A payment. One stored without a group (KeyGroup 0) becomes its own group in the insert's
// transaction, and the record takes its new key into KeyGroup.
class TPayRec : public TTableRec {
public:
  explicit TPayRec(const QString& DatabaseName = QString());
  bool Insert() override;
  void BuildSql(int Kind, QStringList& Lines) override;
  void AfterBuildSql(int Kind, QStringList& Lines) override;

  // Statements an update runs after the payment's own, in its transaction (the edit window's
  // entries that follow a changed number or date).
  QStringList UpdateTail;

  // Statements that go with an insert (Kind 1) or a delete (Kind 3) in its transaction, such as
  // the link of a payment made from another document; Key is the payment's key as SQL text
  // (for an insert NewKeySql()).
  std::function<QStringList(int Kind, const QString& Key)> WriteTail;
  // The key of the payment just inserted, within the insert's transaction.
  static QString NewKeySql();

protected:
  bool DoDelete() override;
};

// An allocation of a payment to an invoice: written and removed by the database's routines,
// which keep the allocated sums of both documents; a change moves those sums in its own
// transaction.
class TLspRec : public TTableRec {
public:
  explicit TLspRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
  bool DoDelete() override;

private:
  int FOldPay = 0;
  int FOldBill = 0;
};

// An invoice correction; who changed it and when are stamped on every write.
class TBilFixRec : public TLogRecCustom {
public:
  explicit TBilFixRec(const QString& DatabaseName = QString());

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
};

// Statement lines of the database's invoice routines, one line each.
void AddDeleteBillSql(QStringList& Sql, int KeyBill);
void AddDelPaySql(QStringList& Sql, int KeyPay);
void AddAddListPaySql(QStringList& Sql, int KeyBill, int KeyPay, Currency SumPay, TDateTime DatePay);
void AddDelListPaySql(QStringList& Sql, int KeyLsp);
void AddCalcBillSql(QStringList& Sql, int KeyBill);

// The registration number after the last whole-number one of direction FlgDir of the own centre
// (OwnKey, the bill itself, left out): "1" when there is none. False, with "Максимальный номер в
// базе строковый!", when the last one is too large to count on.
bool NextBillRegNumber(int FlgDir, int OwnKey, QString& Number);

// Lets the database recompute the stored sums of the invoice from its lines; failures raise.
void RecalcBill(TAmbQuery* Query, int KeyBill);
