#pragma once
#include "AmbForm.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>

class EQueryException;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TAmbVirtualDatabase;
class TSqlEditor;

// The mail address of the suite's support, which error reports are written to (a program
// setting; empty leaves the recipient to the user).
extern QString SupportMailAddress;

// The database error window: the error, the statement in an SQL pane, and a report that can be
// saved to a file or handed to the desktop mail client. Made for one error.
class TFormSQLcall : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormSQLcall(const EQueryException& E, QWidget* Parent = nullptr);

  // The window, modal, for E.
  static void ShowError(const EQueryException& E);

  // The report text, line by line.
  QStringList ReportLines() const;
  void Save();
  void Mail();

  QLabel* lCaption;
  QLabel* Label1;
  QPlainTextEdit* mError;
  TSqlEditor* eSql;
  QLabel* lCoor;
  QMenu* PopupMenu;
  QAction* nFind;
  QAction* nFindAgain;
  QPushButton* BtnSave;
  QPushButton* BtnMail;
  QPushButton* btnCancel;

  // Starts the mail client with its arguments; true when the mail was made. Tests replace it.
  static std::function<bool(const QString& Program, const QStringList& Arguments)> RunMailClient;
  // The product's title: the version information's product name, else the workstation's title,
  // else the main window's caption.
  static QString ProductTitle();

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void UpdateCoor();
  QString FMessage;
  QStringList FSql;
  QPointer<QWidget> FActiveControl;
  TAmbVirtualDatabase* FDatabase = nullptr;
  bool FSettingsApplied = false;
};
