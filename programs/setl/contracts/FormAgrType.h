#pragma once
#include "CustomFormAgrType.h"

// "Типы договоров": the edit window of the guard contracts' agreement types; a type of
// individuals makes contracts of one object (a flat) and keeps a template flat.
class TFormAgrType : public TCustomFormAgrType {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrType(QWidget* Parent = nullptr);

  static constexpr int pgFlatTemplate = pgMainParams + 1;
  QWidget* PgFlatTemplate;

  void BindControls() override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;
  TFormClass GetPageFormClass(int Index) override;

protected:
  void KindClicked() override;

private:
  void ShowTemplatePage();
};
