#pragma once
#include "SynZrpl.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class TFldEdit;
class TParseData;
class TSmCalculator;
class TTableRec;

// The page "Формула" of the formula edit windows: the coloured memo with name completion,
// parameter hint, word hint, bracket marks, search and replace, the status panels, and the
// syntax check that refuses an error before the formula is stored.
class TFormulaPage : public QWidget {
  Q_OBJECT
public:
  explicit TFormulaPage(QWidget* Parent = nullptr);
  ~TFormulaPage() override;

  QPlainTextEdit* eText;
  TSynZrplSyn* HL;
  QLabel* Panels[4];
  QWidget* pDescr;
  TFldEdit* eDescr;
  QTreeWidget* cpFunc;
  QLabel* cpParams;
  QTimer* Timer;
  QMenu* pMenu;
  QAction* nFindOne;
  QAction* nAgain;
  QAction* nReplace;
  QAction* nCheck;
  QAction* nEditSet;

  // "Сохранение", given by the window; the page "Формула" made current.
  std::function<void()> OnSave;
  std::function<void()> OnShowPage;

  bool HintsReady = false;
  bool ClickHints = true;
  bool HintArmed = false;
  QString KindLabel;   // the widest kind label, sizing the first completion column
  QString WidestName;  // sizing the second
  QStringList InsertList;
  QStringList DisplayList;

  // The preparation of the window's show: language data, calculator, lists, hints, settings.
  void PrepareOnShow();
  void BuildCompletionLists(TSmCalculator* Calc);
  // The lists the name completion shows now: the text's local variables first.
  void CompletionLists(QStringList& Display, QStringList& Insert) const;
  static QStringList LocalVariables(const QString& Text);
  // The parameter hint at column Col of Line: the parameter text and the index of the current
  // parameter; false when no function call surrounds the column.
  static bool ParamHint(const QString& Line, int Col, QString& Text, int& Index);
  QString WordAtCaret() const;
  void UpdateStatusBar();
  void LoadEditorSettings();
  void ShowFormula(TTableRec* Rec);
  bool CheckFormula();
  // Editing modes make the memo writable and enable "Сохранение".
  void SetEditable(bool Value);

  // The popups, opened as their keys open them.
  void ShowNameCompletion();
  void ShowParamHint();
  void ShowWordHint();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void InsertCompletion();
  void FilterCompletion();
  void MarkBrackets();
  void SearchReplace(int Kind);
  QPointer<QLabel> FHint;
  std::unique_ptr<TParseData> FParseData;
  QString FTyped;
};

// The page's attributes, font and click hint from the per-user settings section.
void LoadZrplSettings(TSynZrplSyn* HL, QPlainTextEdit* Memo, bool* ClickHints, const QString& Section);
