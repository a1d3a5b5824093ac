#pragma once
#include "FormAccDialogs.h"

// "Копирование субсчетов": the sub-account tree of one account copied under another that has
// none yet; the checks run in their order on OK, each refusal focusing its field.
class TFormCopyAcc : public TFormAccPair {
  Q_OBJECT
public:
  explicit TFormCopyAcc(const QString& Path, QWidget* Parent = nullptr);

private:
  void Accept() override;
};

// Opens the copy dialog for the account at Path (source and target preset); true when copied.
bool ShowCopySubAccountsDialog(const QString& Path);
