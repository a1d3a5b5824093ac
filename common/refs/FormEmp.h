#pragma once
#include "FormRef.h"

class TAmbFldRefLookup;
class TEmpRefClass;
class TFldCheckBox;
class TFldEdit;

// The edit window of an employee: personnel number and name (or the one full-name column),
// address, document and phone, the responsibility flag, the subdivision and, where outside
// employees are kept, their organisation. Editors of columns the table lacks are hidden.
class TFormEmp : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEmp(QWidget* Parent = nullptr);
  ~TFormEmp() override;

  QWidget* pName1;
  QLabel* lName1;
  TFldEdit* eName1;
  QWidget* pName2;
  QLabel* lName2;
  TFldEdit* eName2;
  QWidget* PAddress;
  QLabel* LAddress;
  TFldEdit* EAddress;
  QWidget* PPassport;
  QLabel* LPassport;
  TFldEdit* EPassport;
  QWidget* PPhone;
  QLabel* LPhone;
  TFldEdit* EPhone;
  TFldCheckBox* EFlgRsp;
  QWidget* PSbdCode;
  QLabel* LSbdCode;
  TAmbFldRefLookup* ESbdCode;
  QWidget* PWhoseType;
  TFldCheckBox* EWhoseType;
  TAmbFldRefLookup* EOwnCode;

  TEmpRefClass* EmpRef() const;
  void SetRef(TCustomRef* Ref) override;
  void ApplyModeToControls() override;

protected:
  // Hides the editors of missing columns and shrinks the panels to what is left.
  void ShowPresentEditors();
  void ApplyRights();
  void ContentChanged();

private:
  void SubdivisionWritten();
};

// A lowered label right of Lookup, in its row, that shows the chosen row's name; the lookup
// keeps Width.
class TAmbLabel;
TAmbLabel* AddLookupNameLabel(TAmbFldRefLookup* Lookup, int Width);

// A check box the user cannot change (it still shows its value).
void SetCheckBoxReadOnly(QCheckBox* Box, bool ReadOnly);
bool CheckBoxReadOnly(const QCheckBox* Box);
