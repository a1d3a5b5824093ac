#pragma once
#include "FormRef.h"

class TCustomDateEdit;

// The edit window of a budget classification code: short name and validity dates beside the
// code and name; a code shorter than 20 characters is pointed out on leaving it.
class TFormCbcRef : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCbcRef(QWidget* Parent = nullptr);

  TFldEdit* EUsrNAme;
  TCustomDateEdit* EBegDAte;
  TCustomDateEdit* EEndDate;

  // The length check after the common code check; false when the message was shown.
  bool CheckShifrLength();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
