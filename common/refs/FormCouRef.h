#pragma once
#include "FormRef.h"

class TAmbFldRefLookup;
class TFldCheckBox;

// The edit window of a centre: code and name, the closed mark and its organisation.
class TFormCouRef : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCouRef(QWidget* Parent = nullptr);
  ~TFormCouRef() override;

  TFldCheckBox* EIsClose;
  QLabel* LFirmCode;
  TAmbFldRefLookup* EFirmCode;

  void SetRef(TCustomRef* Ref) override;

private:
  QWidget* FExtra = nullptr;
};
