#include "EngFormControls.h"

#include "DateEdit.h"
#include "FldEdit.h"

TFldEdit* EngFieldEdit(QWidget* Parent, const char* Name, const char* Field, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  if (Width) e->setMaximumWidth(Width);
  return e;
}

TDateEdit* EngDateEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TDateEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setMaximumWidth(110);
  return e;
}
