#pragma once
// Typing into a field's editor as the clerk does.
#include "AmbFormat.h"
#include "FldEdit.h"

namespace amb::test {

// Text typed into the editor and left, a "." standing for the decimal separator of the settings.
inline void typeAndLeave(TFldEdit* Edit, const QString& Text) {
  Edit->setText(QString(Text).replace(QLatin1Char('.'), FormatSettings().DecimalSeparator));
  Edit->PostToField();
  Edit->DoUpdateRecord();
}

}  // namespace amb::test
