#pragma once
#include "FormRef.h"

class TFldEdit;

// The edit window of a privilege (reference 119): the reference's fields and its per cent.
class TFormPriv : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPriv(QWidget* Parent = nullptr);

  TFldEdit* EPrc;
};
