/*
 * Runs find and replace over a QPlainTextEdit, with one TSearchState shared by the callers in the
 * process. ShowSearchDialog fills a dialog from that state, shows it, stores the controls back on
 * OK and passes control to DoSearchReplace, which reads its options from the state and not from
 * the dialog. A replace run walks match by match and asks through one confirmation window that
 * lives until the run ends. The state must therefore be saved before the search starts, and
 * FromCursorNext must be set around it, because that flag decides where the search begins.
 */
#include "TextSearch.h"

#include "Prompter.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QScreen>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

constexpr int kHistory = 10;

// QPointer turns null when the window is deleted, whether by DoSearchReplace or by its parent
// window, so ConfirmReplaceDialog can tell that it has to make a new one.
QPointer<TConfirmReplaceDialog> GConfirm;

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Text) {
  auto* b = new QPushButton(Text, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  // Without auto-default a focused button does not take over Enter, so Enter stays with the button
  // that is explicitly made the default, such as btnOK.
  b->setAutoDefault(false);
  return b;
}

QStringList ComboItems(const QComboBox* Box) {
  QStringList items;
  for (int i = 0; i < Box->count(); ++i) items << Box->itemText(i);
  return items;
}

// The edit text must be set last: clear() empties it, and adding items to an empty combo box makes
// the first item current and overwrites the text.
void FillCombo(QComboBox* Box, const QStringList& Items, const QString& Text) {
  Box->clear();
  Box->addItems(Items);
  Box->setEditText(Text);
}

}  // namespace

// The state is built on the first call and lives until the program ends. It is returned by
// reference, so changes made through one editor's dialog are seen by the next search in another.
TSearchState& SearchState() {
  static TSearchState state;
  return state;
}

// An empty text leaves the history alone. A text already present moves instead of being doubled:
// with Max 3, pushing b onto a, b, c gives b, a, c, and pushing d then gives d, b, a. The
// comparison is case-sensitive, so "Sum" and "sum" are two entries.
void PushHistory(QStringList& History, const QString& Text, int Max) {
  if (Text.isEmpty()) return;
  History.removeAll(Text);
  History.prepend(Text);
  while (History.size() > Max) History.removeLast();
}

// ---------------------------------------------------------------------------------------------

TTextSearchDialog::TTextSearchDialog(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("TextSearchDialog"));
  setWindowTitle(QStringLiteral("Поиск текста"));
  auto* root = new QVBoxLayout(this);
  // Kept as a member because TTextReplaceDialog adds its own widgets in row 1; row 0 is taken
  // here.
  FTextGrid = new QGridLayout;
  root->addLayout(FTextGrid);
  cbSearchText = new QComboBox(this);
  cbSearchText->setObjectName(QStringLiteral("cbSearchText"));
  cbSearchText->setEditable(true);
  // Qt would otherwise insert the typed text itself on Enter. CloseQuery maintains the list, so
  // that order and duplicates follow PushHistory.
  cbSearchText->setInsertPolicy(QComboBox::NoInsert);
  cbSearchText->setMinimumWidth(260);
  lSearchText = new QLabel(QStringLiteral("&Искать:"), this);
  lSearchText->setBuddy(cbSearchText);
  FTextGrid->addWidget(lSearchText, 0, 0);
  FTextGrid->addWidget(cbSearchText, 0, 1);

  auto* middle = new QHBoxLayout;
  root->addLayout(middle);
  auto* gOptions = new QGroupBox(QStringLiteral("Условия"), this);
  auto* lo = new QVBoxLayout(gOptions);
  auto check = [gOptions, lo](const char* Name, const QString& Text) {
    auto* c = new QCheckBox(Text, gOptions);
    c->setObjectName(QString::fromLatin1(Name));
    lo->addWidget(c);
    return c;
  };
  cbSearchCaseSensitive = check("cbSearchCaseSensitive", QStringLiteral("&Case sensitive (Учитывать регистр)"));
  cbSearchWholeWords = check("cbSearchWholeWords", QStringLiteral("&Whole words only (Слова целиком)"));
  cbSearchFromCursor = check("cbSearchFromCursor", QStringLiteral("&From Cursor (С позиции курсора)"));
  cbSearchSelectedOnly = check("cbSearchSelectedOnly", QStringLiteral("In &selected text (В выделенном тексте)"));
  cbRegularExpression = check("cbRegularExpression", QStringLiteral("&Regular expression (Регулярное выражение)"));
  middle->addWidget(gOptions);
  auto* gDirection = new QGroupBox(QStringLiteral("Направление"), this);
  auto* ld = new QVBoxLayout(gDirection);
  rbForward = new QRadioButton(QStringLiteral("Forwar&d (Вперед)"), gDirection);
  rbForward->setObjectName(QStringLiteral("rbForward"));
  rbBackward = new QRadioButton(QStringLiteral("&Backward (Назад)"), gDirection);
  rbBackward->setObjectName(QStringLiteral("rbBackward"));
  rbForward->setChecked(true);
  ld->addWidget(rbForward);
  ld->addWidget(rbBackward);
  ld->addStretch(1);
  middle->addWidget(gDirection);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = MakeButton(this, "btnOK", QStringLiteral("OK"));
  btnOK->setDefault(true);
  btnCancel = MakeButton(this, "btnCancel", QStringLiteral("Отказ"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);
  SetButtonModalResult(btnOK, mrOk);
  SetButtonModalResult(btnCancel, mrCancel);
}

void TTextSearchDialog::LoadFrom(const TSearchState& State) {
  FillCombo(cbSearchText, State.SearchHistory, State.SearchText);
  cbSearchCaseSensitive->setChecked(State.CaseSensitive);
  cbSearchWholeWords->setChecked(State.WholeWords);
  cbSearchFromCursor->setChecked(State.FromCursor);
  cbSearchSelectedOnly->setChecked(State.SelectedOnly);
  cbRegularExpression->setChecked(State.RegularExpression);
  (State.Backwards ? rbBackward : rbForward)->setChecked(true);
}

// FromCursorNext and TextAtCaret have no control here and stay as they were. The history is cut to
// the first kHistory items, which keeps the newest because CloseQuery puts the accepted text on
// top.
void TTextSearchDialog::SaveTo(TSearchState& State) const {
  State.SearchText = cbSearchText->currentText();
  State.SearchHistory = ComboItems(cbSearchText).mid(0, kHistory);
  State.CaseSensitive = cbSearchCaseSensitive->isChecked();
  State.WholeWords = cbSearchWholeWords->isChecked();
  State.FromCursor = cbSearchFromCursor->isChecked();
  State.SelectedOnly = cbSearchSelectedOnly->isChecked();
  State.RegularExpression = cbRegularExpression->isChecked();
  State.Backwards = rbBackward->isChecked();
}

// The base class decides first, and a refused close or a result other than mrOk leaves the list
// untouched. The limit of 1000 applies to the box alone; SaveTo stores the shorter list.
void TTextSearchDialog::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  if (!CanClose || ModalResult() != mrOk) return;
  // The text goes to the top of its history.
  const QString text = cbSearchText->currentText();
  QStringList items = ComboItems(cbSearchText);
  PushHistory(items, text, 1000);
  // Refilling clears the edit field, so the text taken beforehand is put back for SaveTo to read.
  FillCombo(cbSearchText, items, text);
}

TTextReplaceDialog::TTextReplaceDialog(QWidget* Parent) : TTextSearchDialog(Parent) {
  setObjectName(QStringLiteral("TextReplaceDialog"));
  setWindowTitle(QStringLiteral("Замена текста"));
  cbReplaceText = new QComboBox(this);
  cbReplaceText->setObjectName(QStringLiteral("cbReplaceText"));
  cbReplaceText->setEditable(true);
  cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
  auto* label = new QLabel(QStringLiteral("&Заменить на:"), this);
  label->setBuddy(cbReplaceText);
  FTextGrid->addWidget(label, 1, 0);
  FTextGrid->addWidget(cbReplaceText, 1, 1);
}

// Not part of LoadFrom, which is not virtual; the caller has to call both to fill a replace
// dialog.
void TTextReplaceDialog::LoadReplace(const TSearchState& State) {
  FillCombo(cbReplaceText, State.ReplaceHistory, State.ReplaceText);
}

// Virtual, so that ShowSearchDialog stores the replacement too although it holds a pointer to the
// base class.
void TTextReplaceDialog::SaveTo(TSearchState& State) const {
  TTextSearchDialog::SaveTo(State);
  State.ReplaceText = cbReplaceText->currentText();
  State.ReplaceHistory = ComboItems(cbReplaceText).mid(0, kHistory);
}

// The search text is handled by the base class, the replacement here. An empty replacement is
// valid and means deleting the matches; it stays in the field but does not enter the history.
void TTextReplaceDialog::CloseQuery(bool& CanClose) {
  TTextSearchDialog::CloseQuery(CanClose);
  if (!CanClose || ModalResult() != mrOk) return;
  const QString text = cbReplaceText->currentText();
  QStringList items = ComboItems(cbReplaceText);
  PushHistory(items, text, 1000);
  FillCombo(cbReplaceText, items, text);
}

// ---------------------------------------------------------------------------------------------

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("ConfirmReplaceDialog"));
  setWindowTitle(QStringLiteral("Запрос на замену"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  Image = new QLabel(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  top->addWidget(Image);
  lblConfirmation = new QLabel(this);
  lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
  lblConfirmation->setWordWrap(true);
  top->addWidget(lblConfirmation, 1);
  auto* buttons = new QHBoxLayout;
  btnReplace = MakeButton(this, "btnReplace", QStringLiteral("&Да"));
  btnSkip = MakeButton(this, "btnSkip", QStringLiteral("&Нет"));
  btnCancel = MakeButton(this, "btnCancel", QStringLiteral("Отказ"));
  btnReplaceAll = MakeButton(this, "btnReplaceAll", QStringLiteral("Да для &всех"));
  for (QPushButton* b : {btnReplace, btnSkip, btnCancel, btnReplaceAll}) buttons->addWidget(b);
  root->addLayout(buttons);
  SetButtonModalResult(btnReplace, mrYes);
  SetButtonModalResult(btnSkip, mrNo);
  SetButtonModalResult(btnCancel, mrCancel);
  SetButtonModalResult(btnReplaceAll, mrYesToAll);
  adjustSize();
}

// The parent is the window active at the moment of creation, and later calls during the same run
// return the same dialog.
TConfirmReplaceDialog* ConfirmReplaceDialog() {
  if (!GConfirm) GConfirm = new TConfirmReplaceDialog(QApplication::activeWindow());
  return GConfirm;
}

void PrepareConfirmReplace(const QRect& EditorRect, int X, int Y1, int Y2, const QString& Text) {
  TConfirmReplaceDialog* d = ConfirmReplaceDialog();
  d->lblConfirmation->setText(QStringLiteral("Заменить этот текст \"") + Text + QStringLiteral("\"?"));
  // The size depends on the length of the question, so it is adjusted before the frame is measured
  // for placing.
  d->adjustSize();
  const int w = d->frameGeometry().width(), h = d->frameGeometry().height();
  int x;
  if (w >= EditorRect.width()) {
    // A dialog at least as wide as the editor is centred on it: with a width of 300 over an editor
    // 200 wide, x lies 50 pixels left of the editor.
    x = EditorRect.left() + (EditorRect.width() - w) / 2;
  } else {
    x = X;
    // QRect::right() is left + width - 1, hence the + 1. For an editor from 100 with width 800, a
    // dialog 300 wide wanted at 700 would end at 1000, past 900, and moves to 600.
    if (x + w > EditorRect.right() + 1) x = EditorRect.right() + 1 - w;
  }
  // The dialog goes below the match unless the match ends in the lower third of the editor, then
  // above it. With top 100 and height 600 the limit is 500: a Y2 of 520 puts it above Y1, a Y2 of
  // 300 puts it at 304. The 4 pixels keep the match itself visible.
  const int y = Y2 > EditorRect.top() + EditorRect.height() * 2 / 3 ? Y1 - 4 - h : Y2 + 4;
  d->move(x, y);
}

// ---------------------------------------------------------------------------------------------

void ShowSearchDialog(QPlainTextEdit* Editor, bool Replace, bool SkipEqual) {
  if (!Editor) return;
  TSearchState& st = SearchState();
  std::unique_ptr<TTextSearchDialog> dlg(Replace ? new TTextReplaceDialog(Editor->window()) : new TTextSearchDialog(Editor->window()));
  dlg->LoadFrom(st);
  if (Replace) static_cast<TTextReplaceDialog*>(dlg.get())->LoadReplace(st);
  if (st.TextAtCaret) {
    // This cursor is a copy, so selecting the word under it does not change the selection in the
    // editor.
    QTextCursor c = Editor->textCursor();
    QString text;
    if (c.hasSelection() && Editor->document()->findBlock(c.selectionStart()) == Editor->document()->findBlock(c.selectionEnd())) {
      text = c.selectedText();
    } else {
      c.clearSelection();
      c.select(QTextCursor::WordUnderCursor);
      text = c.selectedText();
    }
    // With no word at the caret the last search text loaded from the state remains.
    if (!text.isEmpty()) dlg->cbSearchText->setEditText(text);
  }
  if (dlg->ShowModal() != mrOk) return;
  dlg->SaveTo(st);
  // The check box governs the first search from the dialog; after it has run, the flag is set to
  // true so that repeated searches continue from the caret.
  st.FromCursorNext = st.FromCursor;
  if (st.SearchText.isEmpty()) return;
  DoSearchReplace(Editor, Replace, st.Backwards, SkipEqual);
  st.FromCursorNext = true;
}

bool DoSearchReplace(QPlainTextEdit* Editor, bool Replace, bool Backwards, bool SkipEqual) {
  if (!Editor) return false;
  TSearchState& st = SearchState();
  QTextDocument* doc = Editor->document();
  const QTextCursor start = Editor->textCursor();
  // characterCount() includes the closing paragraph separator, so "abc" counts 4 and the range
  // ends at position 3.
  int rangeStart = 0, rangeEnd = doc->characterCount() - 1;
  if (st.SelectedOnly && start.hasSelection()) {
    rangeStart = start.selectionStart();
    rangeEnd = start.selectionEnd();
  }
  int pos;
  // Starting past the near edge of the selection keeps the previous match, which is selected, from
  // being found again. With a search limited to the selection the start is an edge of that range
  // instead.
  if (st.FromCursorNext && !(st.SelectedOnly && start.hasSelection())) pos = Backwards ? start.selectionStart() : start.selectionEnd();
  else pos = Backwards ? rangeEnd : rangeStart;

  QTextDocument::FindFlags flags;
  if (Backwards) flags |= QTextDocument::FindBackward;
  if (st.CaseSensitive) flags |= QTextDocument::FindCaseSensitively;
  if (st.WholeWords) flags |= QTextDocument::FindWholeWords;
  const QRegularExpression re(st.SearchText, st.CaseSensitive ? QRegularExpression::NoPatternOption
                                                              : QRegularExpression::CaseInsensitiveOption);
  auto find = [&](int from) {
    QTextCursor m = st.RegularExpression ? doc->find(re, from, flags) : doc->find(st.SearchText, from, flags);
    // A match outside the range counts as none. So does an empty one, which a pattern such as x*
    // can produce: it would leave pos where it is and the loop would not end. The lambda captures
    // by reference and thus sees rangeEnd change.
    if (m.isNull() || m.selectionStart() < rangeStart || m.selectionEnd() > rangeEnd || !m.hasSelection()) return QTextCursor();
    return m;
  };

  bool found = false;
  bool all = false;
  for (;;) {
    QTextCursor m = find(pos);
    if (m.isNull()) break;
    found = true;
    if (!Replace) {
      Editor->setTextCursor(m);
      Editor->ensureCursorVisible();
      break;
    }
    if (SkipEqual && m.selectedText() == st.ReplaceText) {
      // The match still counts as found, so a run that skips everything does not report a missing
      // text.
      pos = Backwards ? m.selectionStart() : m.selectionEnd();
      if (Backwards && pos == 0) break;
      continue;
    }
    // Stays mrYes once "yes to all" was given, so the remaining matches are replaced without a
    // question.
    int answer = mrYes;
    if (!all) {
      Editor->setTextCursor(m);
      Editor->ensureCursorVisible();
      const QRect r = Editor->cursorRect(m);
      const QRect editor(Editor->mapToGlobal(QPoint(0, 0)), Editor->size());
      const QPoint a = Editor->viewport()->mapToGlobal(r.topLeft());
      const QPoint b = Editor->viewport()->mapToGlobal(r.bottomLeft());
      PrepareConfirmReplace(editor, a.x(), a.y(), b.y(), m.selectedText());
      answer = ConfirmReplaceDialog()->ShowModal();
    }
    // Cancelling ends the run, but replacements already made stay and the result is still true.
    if (answer != mrYes && answer != mrNo && answer != mrYesToAll) break;
    if (answer == mrYesToAll) all = true;
    if (answer == mrNo) {
      pos = Backwards ? m.selectionStart() : m.selectionEnd();
      continue;
    }
    // Length and position are read before insertText, which drops the selection. The replacement
    // goes in literally, also for a regular expression.
    const int length = m.selectionEnd() - m.selectionStart();
    const int at = m.selectionStart();
    m.insertText(st.ReplaceText);
    // The range follows the text: replacing 2 characters by 4 in a range ending at 10 moves the
    // end to 12. Going forward, pos lands behind the inserted text, so replacing "a" by "aa" does
    // not find its own result.
    rangeEnd += int(st.ReplaceText.size()) - length;
    pos = Backwards ? at : at + int(st.ReplaceText.size());
    Editor->setTextCursor(m);
    if (Backwards && pos == 0) break;
  }
  // Deleting a null pointer is harmless, so this also covers a plain search and a run that never
  // asked.
  delete GConfirm;
  if (!found) {
    QApplication::beep();
    ShowMessage(QStringLiteral("Искомая строка '") + st.SearchText + QStringLiteral("' не найдена"));
    QTextCursor c = start;
    // The caret returns to where it was, with the selection collapsed to its edge in the search
    // direction.
    c.setPosition(Backwards ? start.selectionStart() : start.selectionEnd());
    Editor->setTextCursor(c);
  }
  return found;
}
