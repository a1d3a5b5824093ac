#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

#include <QtCore/QList>

class TAmbQuery;
class TCustomFltDate;
class TFltField;

// The cash desk's account: its issues and returns stand in columns of their own in No 3.
inline const QString kRspCashAccount = QStringLiteral("201.04");

// The entries of the documents in tmp_RspTableDoc on BaseAcc or its sub-accounts, into
// tmp_RspTablePrv: IsCre 0 where the base account is debited (the person's debt grows), 1 where
// it is credited; the corresponding account cut to account and sub-account.
void CollectEntries(TAmbQuery* Query, const QString& BaseAcc);

// Journal-order No 3: per accountable person the opening balance, the period's entries on the
// base account by corresponding account (the cash desk's in "Выд.из кассы" and "Возвр.в
// кассу"), the closing balance, and the row "ИТОГО"; persons without any amount are left out.
// Its filter is the report period and the centre.
class TGridRspZho : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspZho(QWidget* Parent = nullptr);
  ~TGridRspZho() override;

  // One account column: its side, its account and its field ("acc<n>").
  struct TAccColumn {
    int IsCre = 0;
    QString Acc;
    QString Field;
  };

  TCustomFltDate* FltBeg = nullptr;
  TCustomFltDate* FltEnd = nullptr;
  TFltField* FltCou = nullptr;
  bool ByBudget = false;

  TDateTime PeriodStart() const;
  TDateTime PeriodEnd() const;
  const QList<TAccColumn>& Accounts() const { return FAccounts; }
  // The workplace and centre condition of the cards (Prefix empty) or documents, led by "AND ".
  QString CardCondition(const QString& Prefix) const;
  static QStringList WorkTables();

  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

private:
  void BuildTables(TAmbQuery* Q);
  QList<TAccColumn> FAccounts;
};

// Journal-order No 7 under Title: the filter dialog, then per person the balances split into
// debit and credit and the period's entries on the base account by corresponding account, shown
// in a plain grid; nothing when the dialog is cancelled.
void RunJournalOrder7(const QString& Title);
