#pragma once
#include "MarkTableForm.h"

#include <QtCore/QPointer>

class TGridTemplate;
class TSetOrder;

// The sort-order window "Сортировка": one row per offered column with its "Вкл" and
// "Обратная" check boxes, in the order of the sort; "Применить" writes the order back.
class TGridOrderBy : public amb::TMarkTableForm {
  Q_OBJECT
public:
  explicit TGridOrderBy(QWidget* Parent = nullptr);
  ~TGridOrderBy() override;

  TSetOrder* Order() const { return FOrder; }
  // Takes the order and fills the table from it.
  void SetOrder(TSetOrder* Order);
  TGridTemplate* Template() const { return FTemplate; }

  void FillMarkTable() override;
  void ApplyMarkTable() override;
  bool IsMarkField(const TField* Field) const override;

private:
  QPointer<TSetOrder> FOrder;
  TGridTemplate* FTemplate;
};
