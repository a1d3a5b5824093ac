#pragma once
#include "GridTools.h"
#include "PrForm.h"

#include <memory>

class QLineEdit;
class TAmbQuery;
class TFltBits;
class TFltField;
class TFltPeriod;
class TFltSelect;
class TFltCou;
class TFltWrpPlace;
class TprLabel;

// "Оборотная ведомость за ...": per correspondent the balance of its invoices and payments at the
// start of the period, accrued and paid within it and the balance at its end, each balance split
// into debit and credit. Invoices count in their accrual month, payments in their registration
// month. The rows live in a table of this window's own (kept while the window is open); each
// refresh refills it through work tables dropped on every path.
class TGridObByNach : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridObByNach(QWidget* Parent = nullptr);
  ~TGridObByNach() override;

  TFltPeriod* FltPeriod = nullptr;
  TFltField* FltBil = nullptr;
  TFltSelect* FltBilCodeType = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;
  TFltField* FltPay = nullptr;
  TFltSelect* FltPayCodeType = nullptr;
  TFltWrpPlace* FltPayPlace = nullptr;
  TFltSelect* FltCodePay = nullptr;
  TFltBits* FltSrcFin = nullptr;
  TFltCou* FltCou = nullptr;

  QWidget* PnlSum = nullptr;
  QLineEdit* Edit[6] = {};

  // This window's table of rows.
  QString OborotTable() const;
  static QStringList WorkTables();
  // The first day of the first month and the last day of the last month of the period.
  QDate DateBeg() const;
  QDate DateEnd() const;
  // "Март 2024г." or "период с января 2024г. по Март 2024г."
  QString PeriodCaption() const;
  // The main window's opening: the section's workplaces.
  void ApplySectionFilters();
  void BtnChangeClick();

  bool EditFilter() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void AfterReopen() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  bool ExecuteRecordAction(int Action) override;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  int DocKind() const;
  QString Condition(bool Bills, bool InPeriod);
  void Fill();
  void DropOborot();
  std::unique_ptr<TAmbQuery> QTmp;
  int FSuffix = 0;
  bool FBuilding = false;
};

// The printed statement, landscape: the balances at the first days of the period and of the
// month after it, the running totals under "Итого:" and the page numbers "- n -".
class TPrObByNach : public TPrDetailForm {
public:
  TPrObByNach();
  ~TPrObByNach() override;

  QDate DateBeg;
  QDate DateEnd;
  // The money format of the figures and totals.
  QString TotalsFormat = QStringLiteral("#,##0.00");
  TprLabel* Tit = nullptr;
  TprLabel* When = nullptr;
  TprLabel* BegDate = nullptr;
  TprLabel* CurDate = nullptr;
  TprLabel* EndDate = nullptr;
  TprLabel* PgNb = nullptr;
  TprLabel* FootPgNb = nullptr;

  // The rows of Table in the order Order.
  void SetRows(const QString& Table, const QString& Order);
  // The titles the dates give.
  void TitlePPBeforePrint();

private:
  std::vector<TprLabel*> FCells;
  TprLabel* FTotals[6] = {};
};
