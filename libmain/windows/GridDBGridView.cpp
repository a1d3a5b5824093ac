#include "GridDBGridView.h"

#include "AmbDBGridView.h"
#include "GridOptions.h"

TGridDBGridView::TGridDBGridView(QWidget* Parent)
    : TGridTools(Parent, [](QWidget* Owner) -> TAmbDBGrid* { return new TAmbDBGridView(Owner); }),
      Grid(static_cast<TAmbDBGridView*>(TGridTools::Grid)) {
  // The view is read-only and follows the style's grid font.
  Grid->SetOptions(Grid->Options() & ~unsigned(dgEditing));
  Grid->LeftMargin = 2;
  Grid->RightMargin = 2;
}

TGridDBGridView::~TGridDBGridView() = default;

bool TGridDBGridView::UsesBitButtons() const { return GlbGridButtonPanel; }
