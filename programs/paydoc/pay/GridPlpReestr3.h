#pragma once
#include "Currency.h"
#include "GridPrint.h"
#include "PrnGridStruct.h"

class TFltDateSimple;
class TFltSelect;
class TprLabel;

// The print of the register: sums in payment-order notation ("1500-00") and, under the sum
// column, their running total ("1500="); "ИТОГО" under the date.
class TPrnGridStruct_ : public TPrnGridStruct {
public:
  explicit TPrnGridStruct_(TGridCustomDataSet* Window = nullptr) : TPrnGridStruct(Window) {}
  Currency Total;
  void SetupDataLabel(TPrCustomLabel* Label) override;
  // Every print starts its total anew: a second print must not add to the first.
  void BuildPage(int GroupIndex) override;
  void Print() override;

private:
  // Made under the designed footer for one print, gone after it.
  QList<QWidget*> FTotalLabels;
};

// "Реестр платежных поручений": the payment orders of one day with an empty column for the
// treasury's mark, printed as "Реестр заявок на кассовый расход" under the organisation, the
// account and the date.
class TGridPlpReestr3 : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlpReestr3(QWidget* Parent = nullptr);

  TFltDateSimple* FltDate = nullptr;
  TFltSelect* FltAcc = nullptr;
  TprLabel* LMOShifr = nullptr;
  TprLabel* LFirm0 = nullptr;
  TprLabel* LFirm1 = nullptr;
  TprLabel* LNoAccount = nullptr;
  TprLabel* LDate = nullptr;

  // The chosen day (zero when the filter is off).
  TDateTime ChosenDate() const;

  void PrepareQuery() override;
  void BuildQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  TCustomGridPrintParms* CreatePrintParms() override;
  void BeforePrintGrid() override;

private:
  void ApplyPrintDefaults(TCustomGridPrintParms* Parms = nullptr);
  QString FCaption;
};
