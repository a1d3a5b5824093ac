#pragma once
#include "AmbForm.h"

#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TTableRec;

// The caption of the login dialog unless the caller gives another.
extern QString PasswordDlgCaption;

// The login dialog "Вход в систему": name, password and, on demand, the alias of the main
// database, over a record of the three fields. Enter confirms (in the recent-users list it
// takes the name), Esc leaves, Alt+A shows or hides the alias line, Alt+M the SQL monitor.
class TPasswordDlg : public TAmbForm {
  Q_OBJECT
public:
  explicit TPasswordDlg(QWidget* Parent = nullptr);
  ~TPasswordDlg() override;

  QFrame* PTop;
  QLabel* LName;
  QComboBox* EName;
  QLabel* LPassword;
  QLineEdit* EPassword;
  QLabel* LAlias;
  QComboBox* EAlias;
  QToolButton* BtnEdit;
  QFrame* plastUsers;
  QListWidget* lstUserlist;
  QFrame* PanelBtn;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // The record of the fields Password, Name and Alias.
  TTableRec* GetRecord() const { return FRecord.get(); }
  void SetAliasVisible(bool Value);
  bool AliasVisible() const { return FAliasVisible; }
  // The record's values into the controls, and back.
  void RecordToControls();
  void ControlsToRecord();
  // OK: the check, then the modal result.
  void Confirm();

protected:
  // The check before saving: an alias that is shown must be in the alias file.
  virtual bool CheckBeforeSave();
  void BtnEditClick();
  void lstUserlistDblClick();
  void FormShow();
  // True when the key was handled here.
  bool FormKeyDown(QObject* Target, QKeyEvent* Event);

  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void FillAliases();
  void WatchKeys(QWidget* Widget);
  std::unique_ptr<TTableRec> FRecord;
  bool FAliasVisible = true;
};

using TPasswordDlgClass = std::function<TPasswordDlg*()>;

// Login: the recent-users text in (names separated by ","), the single name entered out.
// True when the dialog was confirmed; then Login, Password and Alias hold what was entered;
// otherwise they stay as they were.
bool ShowLoginDialog(const TPasswordDlgClass& DialogClass, bool WithAlias, QString& Alias, const QString& Caption,
                     QString& Password, QString& Login);
