#pragma once
#include "GridMTMark.h"

#include <QtCore/QPointer>

class TSetOrder;

// The sort-order window "Сортировка": one row per offered column with its "Вкл" and
// "Обратная" check boxes, in the order of the sort; "Применить" writes the order back.
class TGridOrderBy : public TGridMTMark {
  Q_OBJECT
public:
  explicit TGridOrderBy(QWidget* Parent = nullptr);
  ~TGridOrderBy() override;

  TField* MTableDesc;

  // The order being edited (the window's own sort component is the base's Order).
  TSetOrder* SortOrder() const { return FOrder; }
  // Takes the order and fills the table from it.
  void SetOrder(TSetOrder* Order);

  void FillMarkTable() override;
  void ApplyMarkTable() override;
  bool IsMarkField(const TField* Field) const override;

private:
  QPointer<TSetOrder> FOrder;
};
