#pragma once
#include "AmbForm.h"

class QPushButton;
class QRadioButton;

// "Добавить корректирующий документ?": whether the correcting document of a reversed invoice
// is a copy of it or an empty invoice. Made on first use and kept for the run, so it opens with
// the last choice.
class TFormBillFixAsk : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormBillFixAsk(QWidget* Parent = nullptr);

  QRadioButton* RbCopy;
  QRadioButton* RbEmpty;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
};

// The kept window (made on first call).
TFormBillFixAsk* BillFixAskForm();
// True after "Добавить", with CopyCurrent when "Копировать текущий" is chosen.
bool AskBillFixMode(bool& CopyCurrent);
