/*
 * Adds a numeric editor for the prc field to the common reference window and publishes the class
 * through GlbPrivFormClass during static initialization.
 */
#include "FormPriv.h"

#include "AgrRef.h"
#include "FldEdit.h"
#include "RefFormRows.h"

TFormPriv::TFormPriv(QWidget* Parent) : TFormRef(Parent) {
  setObjectName(QStringLiteral("FormPriv"));
  EPrc = AddRefFormEdit(this, QStringLiteral("Процент"), QStringLiteral("EPrc"), QStringLiteral("prc"));
  EPrc->IsNumeric = true;
}

namespace {

const bool kPrivFormBound = [] {
  GlbPrivFormClass = &TFormPriv::staticMetaObject;
  return true;
}();

}  // namespace
