#pragma once
#include "FormFltRspMisRep.h"
#include "GridPrint.h"

#include <QtCore/QStringList>
#include <memory>

class TAccGetText;
class TprLabel;

// The statements that fill Table with the journal-order's rows for Options over the advance
// reports of Budget (0: every budget): the opening balance, turnover and closing balance of each
// report by its documents and by its entries on account 208, its entries, the grand total and,
// when asked, the totals by account pair. Table exists empty before the first statement.
QStringList RspMisRepStatements(const QString& Table, const TRspMisRepOptions& Options, int Budget);
// The condition "the account is 208 or one of its sub-accounts" on Expr.
QString RspAccount208Cond(const QString& Expr);

// "Журнал-ордер" over the advance reports: one line per report (or per its entry), the grand
// total and the account totals; its working table lives for one build.
class TGridRspMisRep : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspMisRep(QWidget* Parent = nullptr);
  ~TGridRspMisRep() override;

  TprLabel* LIsp;
  TprLabel* LProv;

  // The working table.
  QString WorkTable() const;
  void BuildTable();
  void UpdateCaption();

  void PrepareQuery() override;
  void BuildQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  bool EditFilter() override;
  void AfterReopen() override;
  void BeforePrintGrid() override;

private:
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};
