/*
 * Narrows the inherited notice grid to single selection and takes the filter action out of its
 * set.
 */
#include "GridNoticeByMf.h"

#include "AmbDBGrid.h"
#include "WindowActions.h"

TGridNoticeByMf::TGridNoticeByMf(QWidget* Parent) : TGridNotice(Parent) {
  setObjectName(QStringLiteral("GridNoticeByMf"));
  if (Grid) Grid->SetMultiSelected(false);
  TActionSet actions;
  GetActions(actions);
  actions.reset(actFilter);
  SetActions(actions);
}
