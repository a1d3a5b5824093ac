#include "FormAgrType.h"

#include "FldRec.h"

TFormAgrType::TFormAgrType(QWidget* Parent) : TCustomFormAgrType(Parent) { setObjectName(QStringLiteral("FormAgrType")); }

bool TFormAgrType::CheckBeforeSave() {
  if (!TCustomFormAgrType::CheckBeforeSave()) return false;
  if (GetRecord()) SetFieldOf(GetRecord(), QStringLiteral("only1obj"), Variant(std::int64_t(ShownKind() == 2 ? 1 : 0)));
  return true;
}
