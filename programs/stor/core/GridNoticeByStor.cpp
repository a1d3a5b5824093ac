/*
 * Limits the inherited notice list to single-row selection and takes the filter action out of its
 * set.
 */
#include "GridNoticeByStor.h"

#include "AmbDBGrid.h"
#include "WindowActions.h"

TGridNoticeByStor::TGridNoticeByStor(QWidget* Parent) : TGridNotice(Parent) {
  setObjectName(QStringLiteral("GridNoticeByStor"));
  if (Grid) Grid->SetMultiSelected(false);
  TActionSet actions;
  GetActions(actions);
  actions.reset(actFilter);
  SetActions(actions);
}
