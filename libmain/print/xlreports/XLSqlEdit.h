#pragma once
#include "SqlExec.h"

#include <QtWidgets/QFrame>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

// One entry of the completion list: kind, insert text, description.
struct TXLCompletionEntry {
  QString Kind;
  QString Insert;
  QString Description;
};

// The completion list of the report SQL editor: opened by Ctrl+Space or after "#", narrowed
// by what is typed after the place it opened at, Enter or a blank inserts the chosen entry.
class TXLCompletion : public QFrame {
  Q_OBJECT
public:
  TXLCompletion(QPlainTextEdit* Editor, QWidget* Parent);

  QLabel* Title;
  QTreeWidget* List;
  std::vector<TXLCompletionEntry> Entries;

  void Popup();
  // Replaces the typed text from the opening place to the caret by the current entry.
  void Insert();
  void Narrow();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPlainTextEdit* FEditor;
  int FStart = 0;
};

// The SQL editor of a report definition: the console without execution, saving into the
// caller's lines, with the completion of template functions, filter fields and parameters and
// the matching bracket painted.
class TFormXLSqlEdit : public TformSqlExec {
  Q_OBJECT
public:
  explicit TFormXLSqlEdit(QWidget* Parent = nullptr);

  // The lines saved into (not owned).
  QStringList* Lines = nullptr;
  bool Saved = false;
  TXLCompletion* cpFunc;
  QAction* BtnDropQuery() const { return BtnDrop; }

  void FormShowXL();
  void nSaveClickXL();
  void eSqlChange();
  void eSqlPaintTransient();
  // The entries the list offers, in order.
  static std::vector<TXLCompletionEntry> CompletionEntries();

protected:
  void CloseQuery(bool& CanClose) override;
  void showEvent(QShowEvent* Event) override;
};

// Edits Lines in the report SQL editor, modally; true when the user saved.
bool EditSqlLines(QStringList& Lines);
// Tests answer the editor here instead of its modal run.
extern std::function<void(TFormXLSqlEdit& Form)> XLSqlEditExecHook;
