#pragma once
#include "GridTools.h"

// "Материалы": the stock document lines linked to a card, to be looked at only.
class TGridStorAp : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorAp(QWidget* Parent = nullptr);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
};
