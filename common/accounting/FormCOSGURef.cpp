#include "FormCOSGURef.h"
#include "FldEdit.h"

#include <QtWidgets/QSizePolicy>

TFormCOSGURef::TFormCOSGURef(QWidget* Parent) : TFormRef(Parent) {}

void TFormCOSGURef::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  // Names of COSGU codes are long: the edit follows the window's width.
  eName->setMaximumWidth(QWIDGETSIZE_MAX);
  eName->setSizePolicy(QSizePolicy::Expanding, eName->sizePolicy().verticalPolicy());
}
