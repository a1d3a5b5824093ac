#pragma once
#include "AmbDateTime.h"
#include "FormFltMBook.h"
#include "GridPrint.h"

class QGroupBox;
class QRadioButton;
class QToolButton;
class TDateEdit;
class TFltCou;
class TprLabel;

// The main book's settings kept for the program run and shared by its windows.
struct TMB0511811Options {
  TDateTime YearBeg;
  bool SumByAcc = false;
  bool ByCBC = false;
  bool ByCOSGU = false;
  bool ByZho = false;
};
TMB0511811Options& MB0511811Options();
void ResetMB0511811Options();

// "Фильтр "Главная книга"": the period, the year start, the print date, the base account, the
// CBC mask, the breakdowns, the sources of finance and the centres with their state.
class TFormFltMB0511811 : public TFormFltMBook {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltMB0511811(QWidget* Parent = nullptr);

  TDateEdit* EDateYearMin = nullptr;
  TDateEdit* EDatePrint = nullptr;
  QLineEdit* ECBC = nullptr;
  QToolButton* ECBCButton = nullptr;
  QCheckBox* EByCOSGU = nullptr;
  QCheckBox* EByZho = nullptr;
  QCheckBox* ESumByAcc = nullptr;
  QGroupBox* RGClose = nullptr;
  QRadioButton* RGCloseItems[3] = {nullptr, nullptr, nullptr};
  // Shown in EDateYearMin, which is not a field of the record.
  TDateTime YearMin;

  void SetDatePrint(TDateTime Value);
  TDateTime DatePrint() const;
  void SetIsClose(int Value);
  int IsClose() const;

  void FormShow() override;
  void EByCBCAfterUpdateRecord();
  void EByCOSGUAfterUpdateRecord();
  void ESrcFinBudgetClick();
};

// "Главная книга" of form 0504072: per account the balance at the start of the year and of the
// period, the turnovers and the closing balance, each balance on the side of the account's
// type; optionally by CBC, COSGU, journal of operations and ЦОУ; the total row last.
class TGridMB0511811 : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMB0511811(QWidget* Parent = nullptr);
  ~TGridMB0511811() override;

  bool ByBranch = false;
  // 0 centres not closed, 1 closed ones, 2 all.
  int IsClose = 0;
  QString CbcMask;
  TDateTime DatePrint;
  // The head centre's choice of centres; nullptr on other workstations.
  TFltCou* FltCou = nullptr;

  TprLabel* LMOShifr = nullptr;
  TprLabel* LAcc = nullptr;
  TprLabel* LDateProp = nullptr;
  TprLabel* LDate = nullptr;
  TprLabel* LFirmShifr = nullptr;
  TprLabel* LFirmName = nullptr;

  // The listed accounts (ForTotal false) or the accounts the total counts (true, empty when
  // every account row counts).
  QString AccountCondition(const QString& Alias, bool ForTotal) const;
  QString ClosedCouCondition(const QString& Side) const;
  // The text of "Номер счета" for the current row.
  QString PathGetText() const;

  int Execute() override;
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;
  void GridDblClick() override;
  void BeforePrintGrid() override;

  static QStringList WorkTables();

private:
  void BuildTable(class TAmbQuery* Query);
  void ReadAccounts(class TAmbQuery* Query);
  void ReadPeriodEntries(class TAmbQuery* Query, bool WithCbc, bool WithCosgu);
  void AddJournalTurnovers(class TAmbQuery* Query, const QString& Side);
  void MergeJournalRows(class TAmbQuery* Query);
  QString FSrcFinCond;
};
