#pragma once
#include "TableRec.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

// One posting rule of buhoperref: an operation template (billListBlc, BillTax, BillFee) or a
// balance account (orBillType, orPayType) for a reference row, a direction and, for tax and fee
// lines, the block type. Callers set the key fields after ClearValues and then call one
// operation; each runs on a query of its own on the accounting database. Table ids are
// written and compared lower case.
class tORrec : public TTableRec {
public:
  tORrec();

  // Strings empty, integers 0: a rule written from a cleared record has no second key.
  void ClearValues() override;

  int code() const;
  void set_code(int V);
  int flgdir() const;
  void set_flgdir(int V);
  int ref_id() const;
  void set_ref_id(int V);
  int dref_id() const;
  void set_dref_id(int V);
  QString account() const;
  void set_account(const QString& V);
  QString table_id() const;
  void set_table_id(const QString& V);
  QString dtable_id() const;
  void set_dtable_id(const QString& V);

  // The six identity columns of a template rule.
  void AddKeyWhere(QStringList& Lines) const;
  // The five identity columns of an account rule.
  void AddRuleWhere(QStringList& Lines) const;

  // True when a rule exists; code then takes its code (NULL as 0). Rows come by code, so
  // duplicates left from before the unique index read the same every time.
  bool Read() override;
  bool Insert() override;
  bool Update() override;
  bool Delete() override;
  // Writes Code as the rule's template; false when it was already stored and nothing was
  // written. One statement, so two workstations storing one rule leave one row.
  bool StoreCode(int Code);

  bool ReadAccount();
  bool InsertAccount();
  bool UpdateAccount();
  bool DeleteAccount();
  // As StoreCode for the account; letter case does not count as a difference. code stays NULL
  // on a new row.
  bool StoreAccount(const QString& Account);

private:
  void AddWhere(QStringList& Lines, bool WithAccount) const;
  bool Run(const QStringList& Lines, bool Open, QString* First = nullptr);
};
