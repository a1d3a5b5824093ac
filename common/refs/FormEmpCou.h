#pragma once
#include "FormEmp.h"

// The employee edit window by centres: the employee's centre shown below the main panel.
class TFormEmpCou : public TFormEmp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEmpCou(QWidget* Parent = nullptr);
  ~TFormEmpCou() override;

  QWidget* PCou;
  QLabel* LReg;
  TAmbFldRefLookup* EReg;

  void SetRef(TCustomRef* Ref) override;
};
