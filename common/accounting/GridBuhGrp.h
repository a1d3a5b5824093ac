#pragma once
#include "GridSpr.h"

// The list of account groups; a new group belongs to the current chart.
class TGridBuhGrp : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBuhGrp(QWidget* Parent = nullptr);
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};
