#pragma once
#include "GridTools.h"

#include <memory>

class TAmbMultiSelect;

// A list window over a selection table in which the user collects rows: add, delete and
// select. Whoever opens it assigns the selection (SetLinkedDataSet) and reads it back
// (GetLinkedDataSet).
class TGridMultiSelect : public TGridTools {
  Q_OBJECT
public:
  explicit TGridMultiSelect(QWidget* Parent = nullptr);
  ~TGridMultiSelect() override;

  TAmbMultiSelect* Selection() const { return FSelection.get(); }

  bool RunEditForm(int Action, Variant& Key) override;
  // "MultiSelect not active" without an open selection; −1 for OK where the base answers 0.
  int Execute() override;
  TDataSet* GetLinkedDataSet() override;
  void SetLinkedDataSet(TDataSet* DataSet) override;

private:
  std::unique_ptr<TAmbMultiSelect> FSelection;
};
