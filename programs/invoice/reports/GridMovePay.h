#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class TAmbQuery;
class TFltDate;
class TFltSelect;

// The statements of payments and requirements of the "Ведомости" menu. Each refresh fills a
// result table (and, where a statement needs one, the work table tmp_q1) on the window's
// connection, numbers its rows with row_number() in the order the statement reads, opens the
// list over it in that order and drops the tables on every path; the list keeps its rows. The
// index on n, filled as the rows go in in that order, lets the list read them without sorting.
class TGridPayStatement : public TGridToolBar {
  Q_OBJECT
public:
  explicit TGridPayStatement(QWidget* Parent, const QString& Title, const QString& ResultTable);
  ~TGridPayStatement() override;

  static QString WorkTable() { return QStringLiteral("tmp_q1"); }
  QString ResultTable() const { return FResultTable; }
  // The bill section's document kind: 1 incoming invoices, else outgoing.
  static int DocKind();

  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void AfterReopen() override;

  TFltDate* FltDateReg = nullptr;

protected:
  // Fills the result table; a work table it makes is dropped by the caller.
  virtual void Fill() = 0;
  void Exec(const QStringList& Lines);
  // The filter's condition, the direction on Alias + ".FlgDir" and the workplaces on Alias + ".Place".
  QString StatementWhere(const QString& Alias, bool PayPlaces);
  std::unique_ptr<TAmbQuery> QTmp;
  QString FTitle;
  QString FResultTable;

private:
  TTempTableBuild FTmpBuild;
};

// The filter of the two payment statements: the payer and consignee (recipient and consignor
// for kind 1) over the payment and its type.
class TGridPayCorStatement : public TGridPayStatement {
  Q_OBJECT
public:
  TGridPayCorStatement(QWidget* Parent, const QString& Title, const QString& ResultTable, const QString& DateColumn);

  bool EditFilter() override;
  void GetWhere(QString& Text) override;

  TFltSelect* FltCodePay = nullptr;
  TFltSelect* FltCodeRec = nullptr;
  TFltSelect* FltPayCodeType = nullptr;

protected:
  void PointSides();
};

// "Движение средств за период": payments as income, their allocations to invoices as expense.
class TGridMovePay : public TGridPayCorStatement {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMovePay(QWidget* Parent = nullptr);

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;

protected:
  void Fill() override;
};

// "Расшифровка остатков по оплате": per correspondent the part of its payments not yet allocated
// or reversed.
class TGridRestPay : public TGridPayCorStatement {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRestPay(QWidget* Parent = nullptr);

  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;

protected:
  void Fill() override;
};

// The filter of the two invoice statements.
class TGridBillStatement : public TGridPayStatement {
  Q_OBJECT
public:
  TGridBillStatement(QWidget* Parent, const QString& Title, const QString& ResultTable);

  void GetWhere(QString& Text) override;
};

// "Реестр": per invoice a heading row, the nomenclature lines of each of its blocks with the
// block's total, and the grand total of the blocks, read straight from one numbered statement.
class TGridReestr : public TGridBillStatement {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridReestr(QWidget* Parent = nullptr);

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  // The heading rows of invoices, drawn in bold.
  static bool IsHeadingRow(const QString& NumTrb);
  // The rows in reading order, numbered: the list's query.
  QString RowsStatement();

protected:
  void Fill() override;
};

// "Расшифровка оплаты требований": per invoice its sums and the payments allocated to it.
class TGridPayOfBill : public TGridBillStatement {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayOfBill(QWidget* Parent = nullptr);

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;

protected:
  void Fill() override;
};
