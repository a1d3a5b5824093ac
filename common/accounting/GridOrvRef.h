#pragma once
#include "GridSpr.h"

// The list of journal-orders or statements of the current workplace. As a selection window it
// offers only choosing and filtering.
class TGridOrvRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridOrvRef(QWidget* Parent = nullptr);
  void SetRef(TCustomRef* Ref) override;
  void GetColumns(QStringList& List) override;
  QString GetSelectFields() override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void SetActions(const TActionSet& Set) override;

private:
  int OrvType() const;
};
