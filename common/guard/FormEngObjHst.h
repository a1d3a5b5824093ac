#pragma once
// The dialog of one signing of an object's equipment: its date, cause, comment and units.
#include "AmbDateTime.h"
#include "ChildFormAvto.h"

class TDateEdit;
class TFldEdit;
class TSelectPanel;

class TformEngObjHst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformEngObjHst(QWidget* Parent = nullptr);

  // The latest signing's date; a new signing must come after it.
  TDateTime LastDate;

  // The cause, reference 608.
  TSelectPanel* pCauCode;
  TFldEdit* eComm;
  TDateEdit* eHstDate;
  TFldEdit* eWgh;

  void BindControls() override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;

private:
  bool DateIsLater();
};
