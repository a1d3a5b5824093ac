#pragma once
#include "GridSpr.h"

// The list of workplaces: a new row belongs to the group "СЧЕТА", a copy starts without a place.
class TGridWrp : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridWrp(QWidget* Parent = nullptr);
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};
