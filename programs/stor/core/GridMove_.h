#pragma once
#include "GridTools.h"

// "Документы движения": the fixed-asset register's write-off documents of the current chart (and
// of a budget when set), from which the card file takes materials.
class TGridMove_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMove_(QWidget* Parent = nullptr);

  int BudCode = 0;

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
};
