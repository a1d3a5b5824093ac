#pragma once
#include "GridTools.h"

#include <memory>

class QLabel;
class TFltDate;
class TFltSelect;
class TFltSelectValue;
class TFltWrpPlace;
class TTableRec;

// "Доходы и расходы (документы)": the payments as incomes (incoming) and expenses (outgoing),
// by quarter with a total row per quarter and a running total from the start of the year. The
// clerk renumbers the payments here ("Перенумеровать"): the registration numbers are the row
// numbers the book of incomes and expenses prints. A renumbering is one statement, so either
// every chosen payment takes its number or none does.
class TGridPayIncome : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayIncome(QWidget* Parent = nullptr);
  ~TGridPayIncome() override;

  TFltSelectValue* FltPayFlgDir = nullptr;
  TFltDate* FltDateReg = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;
  TFltSelect* FltPayCodeType = nullptr;
  QAction* BtnChange = nullptr;
  QWidget* PAll = nullptr;
  QLabel* LShowCount = nullptr;
  QLabel* LSumIn = nullptr;
  QLabel* LSumOut = nullptr;

  // The workstation label of payments made through cash orders.
  static QString CashArmLabel;
  // The start and step of the last renumbering, kept for the program's run.
  static int RenumStart;
  static int RenumStep;
  static QString WorkTable();
  // The text of a total row's "Содержание операции".
  static QString TotalText(int NN, int Year, int Quarter);

  // The main window's opening: direction off, the section's payment workplaces.
  void ApplySectionFilters();
  void BtnChangeClick();

  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void SetupFields(TDataSet* DataSet) override;
  void RebuildColumns() override;
  void AfterReopen() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TAmbForm* CreateEditForm(int Action) override;
  bool ExecuteRecordAction(int Action) override;
  int GetDblClickAction() override;

private:
  bool FBuilding = false;
};
