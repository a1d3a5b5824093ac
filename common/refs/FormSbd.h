#pragma once
#include "FormRef.h"

class TFldEdit;

// The edit window of a subdivision: code, name and, where the table has it, the full name,
// which follows the name while the two were the same.
class TFormSbd : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSbd(QWidget* Parent = nullptr);
  ~TFormSbd() override;

  QWidget* PFullName;
  QLabel* LFullName;
  TFldEdit* EFullName;

  void SetRef(TCustomRef* Ref) override;

private:
  QString FOldName;
};
