#pragma once
#include "EditForm.h"

class QSpinBox;

// "Пропорциональное изменение": the old and new scale values of edit windows.
class TScaleSizeForm : public TEditForm {
  Q_OBJECT
public:
  explicit TScaleSizeForm(QWidget* Parent = nullptr);

  // Shows CommonStyle's pair; on OK stores the new pair into it and saves it. True for OK.
  static bool Execute();

  QSpinBox* eOld;
  QSpinBox* eNew;

protected:
  void CloseQuery(bool& CanClose) override;
};
