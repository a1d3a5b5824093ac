#pragma once
#include "Currency.h"
#include "GridTools.h"

class QLabel;
class TAmbQuery;

// The totals line of an advance documents or reports list.
QString RspTotalsText(int Count, const Currency& SumIn, const Currency& SumOut);
// The totals of a list read from the open Query's count, income and expense (in that order),
// into SumIn and SumOut; the query is closed and the totals line returned.
QString ReadRspTotals(TAmbQuery& Query, Currency& SumIn, Currency& SumOut);

// A list of the advance documents or reports: a totals line under the grid (the count, the
// income and the expense), the centre and the source of financing by name, and a title that
// names the current budget, which "Бюджет" (NBud) changes. The lists read the current database
// through the filter engine and keep their columns.
class TGridRspList : public TGridTools {
  Q_OBJECT
public:
  ~TGridRspList() override;

  Currency SumIn;
  Currency SumOut;
  QLabel* LTotals = nullptr;
  QAction* NBud = nullptr;

  QString TotalsText() const { return FTotalsText; }
  virtual QString ListCaption() = 0;
  void NBudClick();

  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

protected:
  explicit TGridRspList(QWidget* Parent);
  // Puts the totals line under what the list holds so far.
  void AddTotalsLabel();
  // Selection and refresh are not these lists' commands.
  void DropSelectAndRefresh();
  // Ends Sql with the list's order and makes it the list's statement.
  void AssignOrdered(QStringList& Sql);
  // Reads the totals from the open Totals query, shows them, and opens the list.
  void OpenWithTotals(TAmbQuery& Totals);

private:
  QString FTotalsText;
};
