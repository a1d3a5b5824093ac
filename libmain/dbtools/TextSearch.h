#pragma once
#include "AmbForm.h"

#include <QtCore/QRect>
#include <QtCore/QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The search state every SQL pane of the program shares.
struct TSearchState {
  bool Backwards = false;
  bool CaseSensitive = false;
  bool FromCursor = false;
  // The next search starts at the caret (set after a search ran from the dialog).
  bool FromCursorNext = false;
  bool SelectedOnly = false;
  bool WholeWords = false;
  bool RegularExpression = false;
  // The dialog starts with the selection (one line) or the word at the caret.
  bool TextAtCaret = false;
  QString SearchText;
  QStringList SearchHistory;
  QString ReplaceText;
  QStringList ReplaceHistory;
};
TSearchState& SearchState();

// "Поиск текста".
class TTextSearchDialog : public TAmbForm {
  Q_OBJECT
public:
  explicit TTextSearchDialog(QWidget* Parent = nullptr);

  // Presets the controls from State; OK writes them back (SaveTo).
  void LoadFrom(const TSearchState& State);
  virtual void SaveTo(TSearchState& State) const;

  QLabel* lSearchText;
  QComboBox* cbSearchText;
  QCheckBox* cbSearchCaseSensitive;
  QCheckBox* cbSearchWholeWords;
  QCheckBox* cbSearchFromCursor;
  QCheckBox* cbSearchSelectedOnly;
  QCheckBox* cbRegularExpression;
  QRadioButton* rbForward;
  QRadioButton* rbBackward;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void CloseQuery(bool& CanClose) override;
  // The row below the search text where the replace dialog puts its own.
  class QGridLayout* FTextGrid;
};

// "Замена текста": the search dialog with the replacement text.
class TTextReplaceDialog : public TTextSearchDialog {
  Q_OBJECT
public:
  explicit TTextReplaceDialog(QWidget* Parent = nullptr);
  void LoadReplace(const TSearchState& State);
  void SaveTo(TSearchState& State) const override;

  QComboBox* cbReplaceText;

protected:
  void CloseQuery(bool& CanClose) override;
};

// "Запрос на замену": Yes, No, Cancel, Yes to all (mrYes, mrNo, mrCancel, mrYesToAll).
class TConfirmReplaceDialog : public TAmbForm {
  Q_OBJECT
public:
  explicit TConfirmReplaceDialog(QWidget* Parent = nullptr);

  QLabel* lblConfirmation;
  QLabel* Image;
  QPushButton* btnReplace;
  QPushButton* btnSkip;
  QPushButton* btnCancel;
  QPushButton* btnReplaceAll;
};

// The confirmation dialog of the running replace, made on first use; DoSearchReplace frees it.
TConfirmReplaceDialog* ConfirmReplaceDialog();
// Places the confirmation dialog near the match (EditorRect and the coordinates on the screen)
// and sets its question.
void PrepareConfirmReplace(const QRect& EditorRect, int X, int Y1, int Y2, const QString& Text);
// The search or replace dialog, then the search when the text is not empty.
void ShowSearchDialog(QPlainTextEdit* Editor, bool Replace, bool SkipEqual = false);
// One search (or replace run) with the search state; true when something was found. With
// SkipEqual a match that already equals the replacement is passed over without a question.
bool DoSearchReplace(QPlainTextEdit* Editor, bool Replace, bool Backwards, bool SkipEqual = false);
// Moves Text to the top of History (at most Max entries).
void PushHistory(QStringList& History, const QString& Text, int Max);
