#pragma once
#include "FormRef.h"

// The edit window of a COSGU code; the name takes the window's width.
class TFormCOSGURef : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCOSGURef(QWidget* Parent = nullptr);
  void SetRef(TCustomRef* Ref) override;
};
