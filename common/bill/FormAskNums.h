#pragma once
#include "AmbForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Перенумерация документов": the first number, the step and the prefix of a renumbering of the
// marked invoices. Made on first use and kept for the run; the prefix is kept in the settings
// store under "boot"/"PrefSF" as the plain text typed.
// In the mode of requirements ("Перенумерация требований") the invoice numbers ("Счета_фактуры")
// and the bill numbers ("Счета") are chosen apart, each with its first number and step, or both
// numbers are taken from the contract ("По договору").
class TFormAskNums : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormAskNums(QWidget* Parent = nullptr, bool Requirements = false);

  bool Requirements() const { return FRequirements; }

  QLabel* LCaption = nullptr;
  QCheckBox* eByAgr = nullptr;
  QCheckBox* ESF = nullptr;
  QLineEdit* eBeg;
  QLineEdit* eStep;
  QLineEdit* ePref;
  QCheckBox* EInEnd;
  QCheckBox* EShet = nullptr;
  QLineEdit* eBegS = nullptr;
  QLineEdit* EStepS = nullptr;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // The state after a click on one of the three boxes of the mode of requirements.
  void eByAgrClick();
  void ESFClick();
  void EShetClick();

private:
  void UpdateEnabled();
  bool FRequirements = false;
};

TFormAskNums* AskNumsForm();
// True after "Выполнить"; Start and Step as whole numbers (1 for a text that is none, and for 0).
bool AskRenumbering(int& Start, int& Step, bool& InEnd, QString& Prefix);
// The dialog of requirements, made on first use and kept for the run.
TFormAskNums* AskRequirementNumsForm();
// The renumbering of requirements: both numbers from the contract, the prefix after the number,
// the prefix, the bill step and first number, the invoice step and first number (0 for a part
// not chosen). False on "Отказ", or after "Не заданы параметры для перенумерации счет-фактур" /
// "… счетов" when a chosen part lacks its first number or its step.
bool AskRenumbering(bool& ByContract, bool& InEnd, QString& Prefix, int& TrbStep, int& TrbStart, int& SfStep, int& SfStart);
// The registration number of the renumbering: Prefix before Number, or after it with InEnd.
QString RenumberedNumber(int Number, const QString& Prefix, bool InEnd);
