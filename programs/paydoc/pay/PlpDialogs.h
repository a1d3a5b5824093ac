#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

// "Копирование платежных поручений": the date and the first number and step of the copies.
class TFormCopyTo : public QDialog {
  Q_OBJECT
public:
  explicit TFormCopyTo(QWidget* Parent = nullptr);
  QRadioButton* RbCurrent;
  QRadioButton* RbMarked;
  QRadioButton* RbAll;
  TDateEdit* EDate;
  QLineEdit* ENumber;
  QLineEdit* EStep;
  // The typed values; false, after "Недопустимое значение!", for a number or step that is none.
  bool ReadValues(TDateTime& Date, int& Number, int& Step);
  void BtnCopyClick();
};

// The copy dialog: true with the chosen date, first number and step.
bool ShowPlpCopyDialog(bool Multi, TDateTime& Date, int& Number, int& Step);

// "Замена": the text to find and its replacement with their histories.
class TFormReplace : public QDialog {
  Q_OBJECT
public:
  explicit TFormReplace(QWidget* Parent = nullptr);
  ~TFormReplace() override;
  static constexpr int HistorySize = 32;
  QComboBox* EFind;
  QComboBox* EReplace;
  QCheckBox* CbCase;
  QCheckBox* CbWhole;
  QCheckBox* CbAll;
  void BtnReplaceClick();
  // Text to the top of Box's history (a present one moved), cut to the history size.
  static void PushHistory(QComboBox* Box, const QString& Text);
  void SaveSettings();
};

bool ShowReplaceDialog(QString& FindText, QString& ReplaceText, bool& CaseSensitive, bool& WholeWord, bool& ReplaceAll);
// The kept replace dialog (made on first use), for the settings it writes at the end of the run.
TFormReplace* ReplaceDialog();
void FreeReplaceDialog();

// "Изменение параметров": the tax period and the demand date.
class TFormChangeDateReg : public QDialog {
  Q_OBJECT
public:
  explicit TFormChangeDateReg(QWidget* Parent = nullptr);
  QLineEdit* ETaxPeriod;
  QLineEdit* ETrbDate;
};

bool ShowChangeTaxPeriodDialog(QString& TaxPeriod, QString& TrbDate);

// "Изменение отмеченных": a new COSGU for the marked orders.
class TFormPlpChgCosgu : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlpChgCosgu(QWidget* Parent = nullptr);
  QCheckBox* CbCosgu;
  TAmbFldRefLookup* ECOSGU;
  bool CheckBeforeSave() override;
  void SetChecking(bool Active) override;
};
