#pragma once
#include "ChildFormAvto.h"

class TAmbFldRefLookup;
class TFldLabel;

// "Блок": the kind of an invoice block, whose name the block takes, and the block's sums as
// the database keeps them.
class TFormBilBlc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilBlc(QWidget* Parent = nullptr);

  TAmbFldRefLookup* ECodeType;
  TFldLabel* LSumAll;
  TFldLabel* LSumBase;
  TFldLabel* LSumStr;
  TFldLabel* LSumTax;

  void ECodeTypeUpdateRecord();
};
