#pragma once
#include "AmbForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Перенумерация документов": the first number, the step and the prefix of a renumbering of the
// marked invoices. Made on first use and kept for the run; the prefix is kept in the settings
// store under "boot"/"PrefSF" as the plain text typed.
class TFormAskNums : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormAskNums(QWidget* Parent = nullptr);

  QLineEdit* eBeg;
  QLineEdit* eStep;
  QLineEdit* ePref;
  QCheckBox* EInEnd;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
};

TFormAskNums* AskNumsForm();
// True after "Выполнить"; Start and Step as whole numbers (1 for a text that is none, and for 0).
bool AskRenumbering(int& Start, int& Step, bool& InEnd, QString& Prefix);
// The registration number of the renumbering: Prefix before Number, or after it with InEnd.
QString RenumberedNumber(int Number, const QString& Prefix, bool InEnd);
