#pragma once
#include "EditForm.h"

class QCheckBox;
class QLabel;

// "Параметры по договору": whether to rebuild an agreement's parameter values from its type,
// keeping the old values or not.
class TParReplaceForm : public TEditForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TParReplaceForm(QWidget* Parent = nullptr);
  QLabel* lMsg;
  QCheckBox* SaveCheckBox;
};
