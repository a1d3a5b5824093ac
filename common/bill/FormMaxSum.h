#pragma once
#include "AmbForm.h"
#include "Currency.h"

class QLineEdit;
class QPushButton;

// The dialog that asks a sum within a limit: a value of the other sign becomes 0, one beyond
// the limit the limit; either way the dialog stays open with the value shown again.
class TFormMaxSum : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormMaxSum(QWidget* Parent = nullptr);

  QLineEdit* ESum;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  void Setup(Currency Value, Currency Limit);
  Currency Value() const { return FValue; }
  // Reads the text; false when it was not a number or had to be corrected (shown again).
  bool ValidateSum();
  // True with Value changed when a different value was confirmed.
  static bool Execute(Currency& Value, Currency Limit);

protected:
  void CloseQuery(bool& CanClose) override;

private:
  void ShowValue();
  Currency FValue;
  Currency FLimit;
};
