#pragma once

class TCustomRef;
#include "AmbForm.h"

#include <QtCore/QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The small dialogs of the chart's restructuring commands and of the CBC replacement.

// The number of a new sub-account of an account; the label says what "Добавить" will do.
class TFormNewSub : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormNewSub(const QString& Path, QWidget* Parent = nullptr);
  QString Sub() const;
  QLineEdit* ESub = nullptr;
  QLabel* lPath = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* btnCancel = nullptr;

private:
  void UpdateLabel();
  void Accept();
  QString FPath;
};

// A dialog of two accounts, the old one (ESrc) and the new one (EDst); its OK runs Accept.
class TFormAccPair : public TAmbForm {
  Q_OBJECT
public:
  QLineEdit* ESrc = nullptr;
  QLineEdit* EDst = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* btnCancel = nullptr;

protected:
  explicit TFormAccPair(QWidget* Parent) : TAmbForm(Parent) {}
  virtual void Accept() = 0;
};

// A new number for an account; "Изменить" runs the guarded transfer and stays open on a refusal.
class TFormChgAcc : public TFormAccPair {
  Q_OBJECT
public:
  explicit TFormChgAcc(const QString& Path, QWidget* Parent = nullptr);

private:
  void Accept() override;
};

// The new CBC of the marked balance rows.
class TFormCngCbc : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormCngCbc(QWidget* Parent = nullptr);
  QLineEdit* eCbc = nullptr;
  QPushButton* BtnCbc = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;
};

// The pick of a code from the CBC reference with Text as search, restricted by Cond (on the
// reference's own columns) for this call; true with Text set to the chosen code. By default
// the reference's selection window (PickRefCode); tests replace it.
extern std::function<bool(QString& Text, const QString& Cond)> PickCbcHook;

// Ref's selection window positioned on Code, listing only the rows of Cond for this call; true
// with Code set to the chosen row's code when the user chose one.
bool PickRefCode(TCustomRef* Ref, QString& Code, const QString& Cond);

// Split the account at Path after asking the number; true when it was split. Refusals and
// failures are shown.
bool AddSubAccountCommand(const QString& Path, int TypeSub);
// Fold the sub-accounts of Path into it after a question; true when folded.
bool FoldSubAccountsCommand(const QString& Path, int TypeSub);
// Delete the account at Path after a question unless something uses it; true when deleted.
bool DeleteAccountCommand(const QString& Path);
// The number change dialog for the account of Code; true when the number was changed.
bool ShowChangeAccountDialog(int Code);
// The new CBC dialog with the caption and the code preset; true on "Заменить" with Cbc set.
bool AskNewCbc(const QString& Caption, QString& Cbc);
