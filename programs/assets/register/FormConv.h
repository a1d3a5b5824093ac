#pragma once
#include "ChildFormAvto.h"

class TAmbFldRefLookup;
class TFldEdit;

// One branch code of ConvShz: its shifr and name as the branch sent them, and the own code
// chosen in the type's centre reference.
class TFormConv : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormConv(QWidget* Parent = nullptr);
  ~TFormConv() override;

  TFldEdit* EAcc;
  TFldEdit* EName;
  TAmbFldRefLookup* ENewCode;

  // The code type binds the own-code lookup to its reference and names the window.
  void SetTypeCode(int TypeCode);
  int TypeCode() const { return FTypeCode; }

private:
  int FTypeCode = 0;
};
