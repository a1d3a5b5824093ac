#pragma once
#include "GridMultiSelect.h"

#include <QtCore/QPointer>

class TCustomFltGrid;
class TFltSelect;

// The reference rows chosen for a multiple-choice field, listed in the filter row dialog: adding
// runs the field's reference selection, every change goes back into the field at once.
class TGridFltRef_ : public TGridMultiSelect {
  Q_OBJECT
public:
  explicit TGridFltRef_(QWidget* Parent = nullptr);

  TFltSelect* Field() const { return FField; }
  // Shows Field's chosen rows; Grid is the filter grid whose editor follows the changes.
  void SetField(TFltSelect* Field, TCustomFltGrid* Grid);
  // Runs the field's reference selection on the listed rows.
  void AddRows();
  void DoDataChanged() override;

private:
  QPointer<TFltSelect> FField;
  QPointer<TCustomFltGrid> FGrid;
  bool FUpdating = false;
};
