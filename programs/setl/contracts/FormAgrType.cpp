/*
 * Adds a template page to the base agreement type window and shows its tab while the shown kind is
 * 2. The tab is worked out again after binding, after a mode change and after a click on the kind,
 * each time once the base class has finished.
 */
#include "FormAgrType.h"

#include "AmbPageControl.h"
#include "FldRec.h"
#include "GridAgoSh.h"

TFormAgrType::TFormAgrType(QWidget* Parent) : TCustomFormAgrType(Parent) {
  setObjectName(QStringLiteral("FormAgrType"));
  PgFlatTemplate = Pages->AddPage(QStringLiteral("Шаблон квартиры"), QStringLiteral("PgFlatTemplate"));
}

void TFormAgrType::BindControls() {
  TCustomFormAgrType::BindControls();
  ShowTemplatePage();
}

void TFormAgrType::ApplyModeToControls() {
  TCustomFormAgrType::ApplyModeToControls();
  ShowTemplatePage();
}

void TFormAgrType::KindClicked() {
  TCustomFormAgrType::KindClicked();
  ShowTemplatePage();
}

// Only a type of individuals has a template flat.
void TFormAgrType::ShowTemplatePage() {
  const bool flat = pOther->isVisibleTo(this) && ShownKind() == 2;
  // The page is left before its tab is hidden, so the window does not stay on a hidden page.
  if (!flat && Pages->currentIndex() == pgFlatTemplate) Pages->setCurrentIndex(pgTypeParams);
  Pages->setTabVisible(pgFlatTemplate, flat);
}

bool TFormAgrType::CheckBeforeSave() {
  if (!TCustomFormAgrType::CheckBeforeSave()) return false;
  // Derived from the kind at each check: 1 for kind 2, otherwise 0.
  if (GetRecord()) SetFieldOf(GetRecord(), QStringLiteral("only1obj"), Variant(std::int64_t(ShownKind() == 2 ? 1 : 0)));
  return true;
}

TFormClass TFormAgrType::GetPageFormClass(int Index) {
  if (Index == pgFlatTemplate) return TFormClass::Of<TGridAgoSh>();
  return TCustomFormAgrType::GetPageFormClass(Index);
}
