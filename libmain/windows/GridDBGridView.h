#pragma once
#include "GridTools.h"

class TAmbDBGridView;

// The list window over the grid view: the toolbar list window (menu bar, Actions menu, bottom
// panel, quick find with its text filter and highlighting, filter by cell text, record count)
// whose grid is the second grid kind, with its multi-level header and marks. Report windows of
// the programs derive from it.
class TGridDBGridView : public TGridTools {
  Q_OBJECT
public:
  explicit TGridDBGridView(QWidget* Parent = nullptr);
  ~TGridDBGridView() override;

  // The window's grid as the grid view it is.
  TAmbDBGridView* Grid;
  // Buttons of the bottom panel stand in for the toolbar's select and close.
  bool UsesBitButtons() const;
};
