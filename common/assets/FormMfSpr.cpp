/*
 * Builds two reference edit windows, one whose lookups work on references held by the window
 * itself and one that checks a range of years before saving.
 */
#include "FormMfSpr.h"

#include "AmbFldRefLookup.h"
#include "FldEdit.h"
#include "MfRefs.h"
#include "Prompter.h"
#include "WindowActions.h"

TFormMfSpr::TFormMfSpr(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Шифр норм амортизации");
  EAmrGroup = AddRefFormLookup(this, QStringLiteral("Шифр группы амор."), QStringLiteral("EAmrGroup"), QStringLiteral("AmrGroup"));
  EComm = AddRefFormEdit(this, QStringLiteral("Комментарий"), QStringLiteral("EComm"), QStringLiteral("Comm"));
  ERevalCode = AddRefFormLookup(this, QStringLiteral("Группа переоценки"), QStringLiteral("ERevalCode"), QStringLiteral("RevalCode"));
}

TFormMfSpr::~TFormMfSpr() {
  // FOwnRefs is destroyed before the base class takes down the child widgets, so the lookups let
  // go of its references first.
  EAmrGroup->SetRef(nullptr);
  ERevalCode->SetRef(nullptr);
}

void TFormMfSpr::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  // A null Ref only passes through the base class; the lookups are bound when there is a reference
  // to edit.
  if (!Ref) return;
  BindRefFormLookup(EAmrGroup, FOwnRefs.Ref(kMfAmrGroupRef));
  BindRefFormLookup(ERevalCode, FOwnRefs.Ref(kMfRevalRef));
}

TFormAmrGroup::TFormAmrGroup(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Группа");
  EBegYear = AddRefFormEdit(this, QStringLiteral("Диапазон лет с"), QStringLiteral("EBegYear"), QStringLiteral("BegYear"));
  EEndYear = AddRefFormEdit(this, QStringLiteral("по"), QStringLiteral("EEndYear"), QStringLiteral("EndYear"));
}

// The range is checked only when adding, changing or copying. 5 to 0 passes because 0 leaves the
// upper end open, and 5 to 5 passes too; 5 to 3 or a negative start sends the focus to EBegYear, 0
// to -2 to EEndYear.
bool TFormAmrGroup::ValidateRecord() {
  // Both years are required for this check only.
  EBegYear->Required = true;
  EEndYear->Required = true;
  // The result is kept rather than returned at once, so that both marks are taken off again
  // whether or not the check passed.
  const bool base = TFormRef::ValidateRecord();
  EBegYear->Required = false;
  EEndYear->Required = false;
  if (!base) return false;
  if (Mode != actAdd && Mode != actChange && Mode != actCopy) return true;
  const TFldsRec* rec = GetRecord();
  const int beg = rec ? rec->FieldByName(QStringLiteral("BegYear"))->GetAsInteger() : 0;
  const int end = rec ? rec->FieldByName(QStringLiteral("EndYear"))->GetAsInteger() : 0;
  QWidget* wrong = nullptr;
  if ((end < beg && end > 0) || beg < 0)
    wrong = EBegYear;
  else if (end < 0)
    wrong = EEndYear;
  if (!wrong) return true;
  ShowMessage(QStringLiteral("Неверный диапазон"));
  wrong->setFocus();
  return false;
}
