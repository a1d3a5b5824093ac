#pragma once
#include "FormString.h"

#include <QtCore/QStringList>

class QCheckBox;

// The one-line input with a history drop-down and the check box "КБК из счета": the invoice
// list asks the service name of a bill for payment with it.
class TFormStringCheck : public TFormString {
  Q_OBJECT
public:
  explicit TFormStringCheck(QWidget* Parent = nullptr);

  QCheckBox* CheckBoxKBK;
  bool KbkChecked = false;

  // True when confirmed; Value and KbkChecked then hold what OK accepted (unchanged when the
  // edit was disabled). Items may be null (no history).
  static bool Execute(const QString& Caption, const QString& LabelText, int Mode, bool Required, const QStringList* Items,
                      QString& Value, bool& KbkChecked);

  void BtnOkCheckClick();
};
