#pragma once
#include "GridRefTax.h"

// The list of fees: as the taxes', the rule and its argument after the code and the name.
class TGridRefFee : public TGridRefTax {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRefFee(QWidget* Parent = nullptr);
};

// The edit window of a fee: the tax window's rule and argument, and the reason where the table
// keeps one.
class TFormFee : public TFormTax {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFee(QWidget* Parent = nullptr);
  QLabel* LReason;
  TFldEdit* EReason;

  void BindControls() override;
};
