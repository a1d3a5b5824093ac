#pragma once
#include "FormRef.h"

class TAmbFldRefLookup;

// The edit window of a cost code: code, name and, with the accounting section, its account,
// whose name becomes the code's name when the account changes.
class TFormShpz : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormShpz(QWidget* Parent = nullptr);
  TAmbFldRefLookup* EAcc;
  QWidget* PAcc;
  void SetRef(TCustomRef* Ref) override;
  void EAccUpdateRecord();
};
