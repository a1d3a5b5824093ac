#pragma once
#include "EditForm.h"

#include <QtCore/QStringList>
#include <functional>

class QFont;
class QPlainTextEdit;

// A plain text editor over a list of lines, in a fixed-pitch font of its own.
class TFormEditStrings : public TEditForm {
  Q_OBJECT
public:
  explicit TFormEditStrings(QWidget* Parent = nullptr);

  QPlainTextEdit* Memo;
};

// The read-only log viewer: "Файл" saves the lines to a text file, "Печать" prints them.
class TFormEditLog : public TFormEditStrings {
  Q_OBJECT
public:
  explicit TFormEditLog(QWidget* Parent = nullptr);

  QPushButton* BtnPrint;

  // Asks for a file (starting in the folder used last) and writes the lines into it.
  void SaveToFile();
};

// Prints a log: the list print of the print layer, which fills it at start-up. Without it the
// "Печать" button of the log viewer is disabled.
extern std::function<void(const QString& Caption, const QStringList& Lines, const QFont& Font)> PrintLogHook;

// Edits Lines in a modal text editor titled Caption. Without CanSave only "Выход" is offered and
// Lines never change. True for OK; then Lines take the edited lines (none when the text is blank).
bool EditStringList(const QString& Caption, QStringList& Lines, bool CanSave);
// Shows the lines in the modal log viewer; nothing for no lines.
void ShowLog(const QString& Caption, const QStringList& Lines);
