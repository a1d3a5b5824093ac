#pragma once
#include "EditForm.h"

#include <QtCore/QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// "Настройка АРМа": the current legal entity, the workplace, the bill defaults and the card
// numbering. Saving reloads the period of the chosen workplace and chart (asking for one when
// none is stored); the window closes only while a period is set.
class TArmCfgForm : public TEditForm {
  Q_OBJECT
public:
  explicit TArmCfgForm(QWidget* Parent = nullptr, bool ChangeMode = true);

  QLineEdit* EFirmCode;
  QLabel* LFirmName;
  QLineEdit* EPlace;
  QGroupBox* GroupBill;
  QLineEdit* ECodeType;
  QLineEdit* ECodeTax;
  QLineEdit* EBilPlace;
  QGroupBox* GroupInv;
  QCheckBox* ChkInvAutoInc;
  QCheckBox* ChkInvUnique;
  QGroupBox* GroupNum;
  QComboBox* EOfcNumGen;
  QGroupBox* PUnused;
  QGroupBox* PResponsible;
  bool ChangeMode;

  // Shows the stored values.
  void LoadValues();
  // Takes the values into the stores and reloads the period; false keeps the window open.
  bool SaveValues();

protected:
  void CloseQuery(bool& CanClose) override;

private:
  // A code box with its chooser button and the chosen row's name (the reference of Number).
  QWidget* LookupRow(QWidget* Parent, QLineEdit* Edit, int Number);
  void ShowNames();
  struct TNamedEdit {
    QLineEdit* Edit;
    QLabel* Name;
    int Number;
  };
  QList<TNamedEdit> FNames;
};

// The menu item "Настройка АРМа": change mode from the right's level 2; true when saved.
bool OpenAssetsConfig();
