#pragma once
#include "ChildFormAvto.h"

class QComboBox;
class QLabel;
class QPushButton;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TFldEdit;

// "КБК": one budget-classification line of a cash order. The operations by CBC are offered
// only where their table exists; choosing one copies its CBC and COSGU into the line.
class TFormKasCBC : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormKasCBC(QWidget* Parent = nullptr);

  QWidget* PMain;
  TFldEdit* ESumAll;
  QLabel* LOper;
  QComboBox* EOper;
  QLabel* LCBC;
  TFldEdit* ECBC;
  QPushButton* BtnCBC;
  TAmbFldRefLookup* ECOSGU;
  TAmbFldLookup* ERegCode;

  void BindControls() override;
  void ApplyModeToControls() override;

  // Whether the database has the operations by CBC (the cash section's probe when there is one).
  static bool OperationsExist();

private:
  void FillOperations();
  void OperChosen(int Index);
  void CbcButtonClick();
  bool FHasOper = false;
};
