#pragma once
#include "CustomFormAgrType.h"

// "Типы договоров": the edit window of the guard contracts' agreement types; a type of
// individuals makes contracts of one object (a flat).
class TFormAgrType : public TCustomFormAgrType {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrType(QWidget* Parent = nullptr);

  bool CheckBeforeSave() override;
};
