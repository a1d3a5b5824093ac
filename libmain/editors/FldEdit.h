#pragma once
#include "AmbEditCustom.h"

// The field edit that windows place: a TAmbEditCustom whose mandatory check, while it is bound
// to a field, also refuses a zero in a number field.
class TFldEdit : public TAmbEditCustom {
  Q_OBJECT
public:
  explicit TFldEdit(QWidget* Parent = nullptr);

  void CheckRequired() override;
};
