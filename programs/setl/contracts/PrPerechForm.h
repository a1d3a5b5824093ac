#pragma once
// The band form of a contract's object list ("перечень", the contract's appendix) over the tables
// the list print builds, and the manual service name the bill printing may ask for.
#include "ChildFormAvto.h"
#include "PrForm.h"

#include <vector>

class QCheckBox;
class QPlainTextEdit;
class TprLabel;

class TprPerechForm : public TPrDetailForm {
public:
  explicit TprPerechForm(const QString& DatabaseName = QString());
  ~TprPerechForm() override;

  // The band height of a row whose trimmed sector text has Length characters.
  static int BandHeightFor(int Length);

  TprLabel* LAppendix;
  TprLabel* LGuard;
  TprLabel* LCustomer;
  TprLabel* LTitleFirst;
  TprLabel* LTitleNo;
  TprLabel* LTitleNum;
  TprLabel* LTitleDate;
  TprLabel* LValid;
  TprLabel* LRecName;
  TprLabel* LCorName;
  TprLabel* LTotalCaption;
  TprLabel* LTotal;
  TprLabel* LTaxCaption;
  TprLabel* LTax;
  TprLabel* LTaxAllCaption;
  TprLabel* LTaxAll;
  TprLabel* LFineCaption;
  TprLabel* LFine;
  TprLabel* LFineUnit;
  TprLabel* LCostCaption;
  TprLabel* LCost;
  TprLabel* LCostUnit;
  TprLabel* LExtra;
  TprLabel* LGuardSign;
  TprLabel* LCustomerSign;
  TprLabel* LRecPost;
  TprLabel* LRecFIO;
  TprLabel* LCorPost;
  TprLabel* LCorFIO;
  // The seven value cells and the sector, kind, period and tax cells of the detail band.
  std::vector<TprLabel*> Cells;

  // The hour of an order, from the header; 0 hides its line.
  void SetCostOrder(double Cost);

protected:
  void FillTitle();
  void FillRow();
  void FillFooter();
  void ApplySettings();

private:
  int FHeadings = 0;
  int FSectorWidth = 0;
  int FSectorWideWidth = 0;
};

// "Ручной ввод наименования услуги": one window for the program's run.
class TFormManualInput : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormManualInput(QWidget* Parent = nullptr);

  QCheckBox* ETakeHere;
  QPlainTextEdit* EName;
  // Taken from here while set.
  bool TakeHere = false;
  QString ServiceName;

  // Clears both, shows the window modally; false unless closed with OK (both cleared then).
  bool Ask();
};

// The window of the run, made on first use.
TFormManualInput& ManualInput();
