#include "FldEdit.h"

#include "FldRec.h"
#include "SqlUtils.h"
#include "StrUtils.h"

TFldEdit::TFldEdit(QWidget* Parent) : TAmbEditCustom(Parent) {}

void TFldEdit::CheckRequired() {
  const TFldRec* field = GetFldRec();
  if (!field) {
    TAmbEditCustom::CheckRequired();
    return;
  }
  if (!Required || !IsShowingForCheck() || isReadOnly()) return;
  const QString t = amb::TrimBlanks(text());
  const bool number = IsIntegerFieldType(field->DataType()) || IsFloatFieldType(field->DataType());
  if (t.isEmpty() || (number && t == QLatin1String("0"))) RaiseInputError(QStringLiteral("Обязательный ввод!"));
}
