#include "BilFormControls.h"

#include "AmbFldRefLookup.h"
#include "DateEdit.h"
#include "FldEdit.h"

#include <QtWidgets/QHBoxLayout>

TFldEdit* NewBilEdit(QWidget* Parent, const char* Name, const char* Field, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  if (Width > 0) e->setFixedWidth(Width);
  return e;
}

TDateEdit* NewBilDate(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TDateEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->setFixedWidth(100);
  return e;
}

TAmbFldRefLookup* NewBilRef(QWidget* Parent, const char* Name, const char* Field, int SysNo) {
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  if (SysNo) e->SetSysNo(SysNo);
  e->setMinimumWidth(90);
  return e;
}

QWidget* BilControlRow(QWidget* Parent, std::initializer_list<QWidget*> Items) {
  auto* w = new QWidget(Parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* i : Items) {
    i->setParent(w);
    h->addWidget(i);
  }
  h->addStretch(1);
  return w;
}
