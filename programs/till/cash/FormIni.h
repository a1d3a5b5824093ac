#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "FormClass.h"

class QGroupBox;
class QLineEdit;
class QToolButton;

// "Настройка рабочего места": the cash settings (a copy of the record "KASSA") and the
// workstation's current workplace.
class TformIni : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformIni(QWidget* Parent = nullptr);
  ~TformIni() override;

  TAmbPageControl* Pages;
  QWidget* PMain;
  QWidget* PDefaults;
  TFldEdit* EKOAccounts;
  QToolButton* BtnKOAccounts;
  QLineEdit* EPlace;
  QToolButton* BtnPlace;
  TFldEdit* EFltPlaceKord;
  QToolButton* BtnFltPlaceKord;
  TFldCheckBox* EGenPrvByType;
  TFldComboBox* EKOAddStat;
  TFldCheckBox* EKOSumByProv;
  TFldCheckBox* EGenPrvByCBC;
  QWidget* PBelowCBC;
  QGroupBox* GIn;
  QGroupBox* GOut;

  // The codes of a comma list with Code appended unless it is there already.
  static QString AppendCode(const QString& List, const QString& Code);
  // The three options exclude one another: ticking Box clears the other two.
  void OptionTicked(QCheckBox* Box);
  void UpdateOptionStates();
  // Picks an account of the chart / a workplace and appends it to the list's field.
  void PickAccount();
  void PickPlace(bool ToFilter);

  void SetRecord(TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void AppendToField(const char* Field, const QString& Code);
  bool FUpdating = false;
};

// Shows the settings window of FormClass on a copy of the cash settings in change mode; on
// confirmation the settings take the copy's values and are written under "KASSA".
bool OpenCashSettings(const TFormClass& FormClass = TFormClass::Of<TformIni>());
