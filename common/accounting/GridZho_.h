#pragma once
#include "GridSpr.h"

// The list of journals of operations: kind, account and accounts where the journal table has
// them; a new journal belongs to the current chart, a copy starts without its source.
class TGridZho_ : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZho_(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  void AfterOpen() override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};
