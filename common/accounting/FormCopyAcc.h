#pragma once
#include "AmbForm.h"

class QLineEdit;
class QPushButton;

// "Копирование субсчетов": the sub-account tree of one account copied under another that has
// none yet; the checks run in their order on OK, each refusal focusing its field.
class TFormCopyAcc : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormCopyAcc(const QString& Path, QWidget* Parent = nullptr);
  QLineEdit* ESrc = nullptr;
  QLineEdit* EDst = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* btnCancel = nullptr;

private:
  void Accept();
};

// Opens the copy dialog for the account at Path (source and target preset); true when copied.
bool ShowCopySubAccountsDialog(const QString& Path);
