#pragma once
#include "ChildFormAvto.h"

class QLineEdit;
class TAmbPageControl;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;

// "Шаблон объекта": the template flat of an agreement type with its guard-kind lines; its sum is
// the sum of the lines, its VAT follows its rate.
class TFormAgoSh : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgoSh(QWidget* Parent = nullptr);
  ~TFormAgoSh() override;

  TAmbPageControl* Pages;
  TFldEdit* EPlnTrf;
  TFldEdit* ELstSum;
  TFldEdit* EObjCost;
  TFldComboBox* EMOtv;
  TFldCheckBox* ENeedM;
  TFldCheckBox* EHasDog;
  TFldEdit* ETaxRate;
  TFldEdit* ETaxSum;
  QLineEdit* EQnt;
  QLineEdit* EAllSum;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void PageDataChanged(QObject* Form) override;

  // Sum and quantity of the lines, then the VAT and the total.
  void ReadLineSums();
  void ComputeTax();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
