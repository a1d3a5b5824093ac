#pragma once
#include "GridTools.h"

#include <memory>

// A page of a procurement document's window: the rows of its owner (the master record's Id)
// and, last, a totals row (IsAll 1) that is never opened, changed, copied or removed.
class TGridZakPage : public TGridTools {
  Q_OBJECT
public:
  explicit TGridZakPage(QWidget* Parent);
  ~TGridZakPage() override;

  // The owner's key; 0 while the owner is not stored yet.
  int OwnerCode() const;

  void SetMasterRecord(TFldsRec* Rec) override;
  // No row command on the totals row, no new row without a stored owner.
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

protected:
  // True on the totals row, and on a list not open or empty (the totals row is still to come).
  bool OnTotalsRow() const;

private:
  std::unique_ptr<TFldsRec> FRec;
};
