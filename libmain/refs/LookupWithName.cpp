/*
 * Joins an existing lookup and a new label into one row widget and makes the label the lookup's
 * display control.
 */
#include "LookupWithName.h"

#include "AmbFldRefLookup.h"
#include "CustomRef.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

QWidget* LookupWithName(TAmbFldRefLookup* Lookup, int LabelWidth) {
  // The box takes the lookup's present parent, so it must be made before the lookup is moved into
  // it.
  auto* box = new QWidget(Lookup->parentWidget());
  auto* h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  Lookup->setParent(box);
  Lookup->setFixedWidth(130);
  h->addWidget(Lookup);
  auto* name = new QLabel(box);
  name->setObjectName(Lookup->objectName() + QStringLiteral("Name"));
  name->setFrameShape(QFrame::Panel);
  name->setFrameShadow(QFrame::Sunken);
  if (LabelWidth > 0) name->setFixedWidth(LabelWidth);
  h->addWidget(name, LabelWidth > 0 ? 0 : 1);
  // A lookup its window has not set up shows its reference's name and searches by code.
  TCustomRef* ref = Lookup->Ref();
  // A display field set beforehand stays, and the search mode with it.
  if (ref && Lookup->DisplayFieldName().isEmpty()) {
    Lookup->SetDisplayFieldName(ref->FieldName(RefRoleName));
    Lookup->SetByShifr(ref->HasShifrField());
  }
  Lookup->SetDisplayControl(name);
  return box;
}
