#pragma once
#include "GridTools.h"

class QAction;
class QLineEdit;
class TFltAccSelect;
class TFltDate;
class TFltField;
class TFltSelect;
class TFltSelectValue;
class TFltWrpPlace;

// "Проводки по счетам": every invoice that passes the filter, then its entries and those of its
// blocks and tax lines summed by account pair, user and journal. The entry filters act on the
// entries only; with any of them on, invoices without a matching entry drop out.
class TGridBilProv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilProv(QWidget* Parent = nullptr);
  ~TGridBilProv() override;

  TFltSelectValue* FltDir = nullptr;
  TFltWrpPlace* FltPlace = nullptr;
  TFltDate* FltDateReg = nullptr;
  TFltField* FltUser = nullptr;
  TFltSelect* FltZho = nullptr;
  TFltAccSelect* FltDeb = nullptr;
  TFltAccSelect* FltCre = nullptr;
  QAction* BtnProv = nullptr;
  QLineEdit* eSumPrv = nullptr;

  QString RowsTable() const { return FTabl; }
  // The workplaces of the section "Bil"; with Direction also its direction (the filter off for
  // both directions).
  void ApplySectionFilters(bool Direction);
  // "Итого проводок" over the listed entries.
  void ShowEntryTotals();

  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  bool ExecuteAction(int Action) override;

private:
  bool InvoiceRowAt(int Row);
  QString FTabl;
};
