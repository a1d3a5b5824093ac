#pragma once
#include "GridTools.h"

#include <QtCore/QList>

// The entries of a set of documents as a chess-table of accounts: a row per account and a money
// column per account on each side, every cell the sum of the entries between the row's account
// and the column's account, and the row "ИТОГО". Accounts are cut to account and sub-account.
// The opener hands it the temporary table that lists the documents and names its table id and
// document key columns; the window's own work tables live only while it opens.
class TGridBuhPrvOb : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBuhPrvOb(QWidget* Parent = nullptr);
  ~TGridBuhPrvOb() override;

  // One column: its number in "fld<n>", the side (0 debit, 1 credit) and the account.
  struct TAccColumn {
    int Id = 0;
    int No = 0;
    QString Acc;
  };

  QString SourceTable;
  QString SourceTableColumn;
  QString SourceDocColumn;
  const QList<TAccColumn>& Accounts() const { return FAccounts; }

  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;

  static QStringList WorkTables();

private:
  void BuildTables();
  QList<TAccColumn> FAccounts;
};
