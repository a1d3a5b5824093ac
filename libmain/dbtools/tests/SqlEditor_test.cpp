/*
 * Exercises the SQL editor pane: search and replace, the placement of the confirmation dialog,
 * bracket matching, and the settings dialog with what it stores. Most searches run on one fixed
 * text, so the expected numbers are character offsets into it, counted from 0. Search options and
 * history live in the shared SearchState, which the fixture resets before each test. The settings
 * tests save through the dialog into the user settings file, then look at the stored keys and at a
 * new editor that loads them.
 */
#include "DbToolsTestSupport.h"
#include "SqlEditor.h"
#include "SqlHighlighter.h"
#include "SqlSetForm.h"
#include "TextSearch.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace dbtoolstest;

namespace {

// A search state of its own per test.
class SearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    SearchState() = TSearchState();
    // The three lines begin at offsets 0, 16 and 38. The letter a stands at 7, 22, 28 (in AND,
    // when case is ignored) and 47.
    Editor.setPlainText(QStringLiteral("SELECT a FROM t\nWHERE a = 1 AND b = 2\nORDER BY a"));
    Editor.show();
  }
  void Select(int From, int To) {
    QTextCursor c = Editor.textCursor();
    c.setPosition(From);
    c.setPosition(To, QTextCursor::KeepAnchor);
    Editor.setTextCursor(c);
  }
  // Runs the search dialog typing Text with the given options, answered with OK.
  void SearchFromDialog(const QString& Text, bool FromCursor, bool Replace = false, const QString& With = QString()) {
    amb::test::onModal([&](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), Replace ? U("Замена текста") : U("Поиск текста"));
      w->findChild<QComboBox*>(QStringLiteral("cbSearchText"))->setEditText(Text);
      w->findChild<QCheckBox*>(QStringLiteral("cbSearchFromCursor"))->setChecked(FromCursor);
      if (Replace) w->findChild<QComboBox*>(QStringLiteral("cbReplaceText"))->setEditText(With);
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    ShowSearchDialog(&Editor, Replace);
  }
  TSqlEditor Editor;
  amb::test::ScriptedPrompter Prompter;
};

TEST_F(SearchTest, NotFoundLeavesTheCaretAtTheOldSelectionsEnd) {
  Select(7, 8);
  Prompter.Answer(IDOK);
  SearchFromDialog(QStringLiteral("zzz"), false);
  EXPECT_EQ(Prompter.Texts(), QStringList{U("Искомая строка 'zzz' не найдена")});
  EXPECT_FALSE(Editor.textCursor().hasSelection());
  EXPECT_EQ(Editor.textCursor().position(), 8);
  EXPECT_EQ(SearchState().SearchHistory, QStringList{QStringLiteral("zzz")});
}

TEST_F(SearchTest, RepeatedSearchGoesOnFromTheCaret) {
  // The caret is put past the first matches, so a hit at 7 shows that its position was ignored.
  Select(30, 30);
  // One answer for one message: the loop below ends when a repeat finds nothing after 47 and says
  // so.
  Prompter.Answer(IDOK);
  SearchFromDialog(QStringLiteral("a"), false);
  // Without "from cursor" the first search starts at the top...
  EXPECT_EQ(Editor.textCursor().selectionStart(), 7);
  EXPECT_TRUE(SearchState().FromCursorNext);
  // ...and each repeat goes on from the caret.
  QList<int> found;
  while (DoSearchReplace(&Editor, false, false)) found << Editor.textCursor().selectionStart();
  EXPECT_EQ(found, (QList<int>{22, 28, 47}));
  EXPECT_EQ(Prompter.Texts().size(), 1);
}

// Start and End bound the selected match, with -1 for none. The pattern [ab] = [0-9] takes "a = 1"
// at 22 to 27, and "er" is found inside WHERE at 18 unless whole words are asked for.
TEST_F(SearchTest, WholeWordsCaseAndRegularExpressions) {
  struct Case {
    const char* Text;
    bool Case_, Whole, Regex;
    int Start, End;
  } cases[] = {
      {"where", false, false, false, 16, 21},
      {"where", true, false, false, -1, -1},
      {"er", false, false, false, 18, 20},
      {"er", false, true, false, -1, -1},
      {"[ab] = [0-9]", false, false, true, 22, 27},
  };
  for (const Case& c : cases) {
    // The state outlives a search, FromCursorNext included, so each case starts from a new one
    // with the caret at the top.
    SearchState() = TSearchState();
    SearchState().SearchText = QString::fromLatin1(c.Text);
    SearchState().CaseSensitive = c.Case_;
    SearchState().WholeWords = c.Whole;
    SearchState().RegularExpression = c.Regex;
    Select(0, 0);
    // Only a search without a match shows a message, so only then is an answer queued.
    if (c.Start < 0) Prompter.Answer(IDOK);
    const bool found = DoSearchReplace(&Editor, false, false);
    EXPECT_EQ(found, c.Start >= 0) << c.Text;
    if (found) {
      EXPECT_EQ(Editor.textCursor().selectionStart(), c.Start) << c.Text;
      EXPECT_EQ(Editor.textCursor().selectionEnd(), c.End) << c.Text;
    }
  }
}

TEST_F(SearchTest, ReplaceAsksForEachMatch) {
  Editor.setPlainText(QStringLiteral("a a a a"));
  QStringList questions;
  QList<QPushButton*> answers;
  const char* buttons[] = {"btnReplace", "btnSkip", "btnReplaceAll"};
  int step = 0;
  // Answers one question per call. It registers itself for the next question before the click,
  // since that click can open it at once; after the third answer, Replace All, no more questions
  // come.
  std::function<void(QWidget*)> answer = [&](QWidget* w) {
    questions << w->findChild<QLabel*>(QStringLiteral("lblConfirmation"))->text();
    const char* b = buttons[step++];
    if (step < 3) amb::test::onModal(answer);
    QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(b)), Qt::LeftButton);
  };
  amb::test::onModal([&](QWidget* w) {
    w->findChild<QComboBox*>(QStringLiteral("cbSearchText"))->setEditText(QStringLiteral("a"));
    w->findChild<QComboBox*>(QStringLiteral("cbReplaceText"))->setEditText(QStringLiteral("bb"));
    amb::test::onModal(answer);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
  });
  ShowSearchDialog(&Editor, true);
  // The first a is replaced, the second skipped, and the last two replaced together.
  EXPECT_EQ(Editor.toPlainText(), QStringLiteral("bb a bb bb"));
  EXPECT_EQ(questions, QStringList(3, U("Заменить этот текст \"a\"?")));
  EXPECT_EQ(SearchState().ReplaceHistory, QStringList{QStringLiteral("bb")});
}

TEST(ConfirmReplace, PlacedNearTheMatch) {
  // The numbers after the rectangle are the match's x, top and bottom. The rectangle spans 100 to
  // 699 across and 100 to 399 down, as Qt counts the right and bottom edges as inside.
  PrepareConfirmReplace(QRect(100, 100, 600, 300), 650, 150, 165, QStringLiteral("x"));
  TConfirmReplaceDialog* d = ConfirmReplaceDialog();
  EXPECT_EQ(d->lblConfirmation->text(), U("Заменить этот текст \"x\"?"));
  // Kept inside the editor's right edge, below a match in the upper two thirds.
  EXPECT_EQ(d->frameGeometry().right(), 699);
  EXPECT_EQ(d->frameGeometry().top(), 169);
  // d is not fetched again, so the same dialog must be reused. The match's top, 350, lies below
  // the two-thirds mark at 300, so the dialog goes above it, and its last pixel row, 345, leaves
  // 346 to 349 free.
  PrepareConfirmReplace(QRect(100, 100, 600, 300), 150, 350, 365, QStringLiteral("x"));
  EXPECT_EQ(d->frameGeometry().left(), 150);
  EXPECT_EQ(d->frameGeometry().bottom(), 345);
  delete d;
}

TEST(SqlEditorPane, BracketsMatchOnlyAsSymbols) {
  TSqlEditor e;
  // The quoted bracket at 13 is skipped and the inner pair at 17 and 19 balances itself, so the
  // bracket at 8 pairs with the one at 20.
  e.setPlainText(QStringLiteral("SELECT f(a, '(', (b)) FROM t"));
  QTextCursor c = e.textCursor();
  c.setPosition(8);  // before the first "("
  e.setTextCursor(c);
  EXPECT_EQ(e.MarkedBracket(), 8);
  EXPECT_EQ(e.MarkedPartner(), 20);
  c.setPosition(13);  // inside the string
  e.setTextCursor(c);
  EXPECT_EQ(e.MarkedBracket(), -1);
  c.setPosition(21);  // after the last ")"
  e.setTextCursor(c);
  EXPECT_EQ(e.MarkedBracket(), 20);
  EXPECT_EQ(e.MarkedPartner(), 8);
  EXPECT_EQ(e.CaretText(), QStringLiteral("22:01"));
}

class EditorSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(OpenSettingsStore());
    OpenUserSettingsFile();
    // Settings left by an earlier test would change the expected keys, so the section is emptied
    // first.
    UserSettingsFile()->EraseSection(QStringLiteral("SQLHLSets"));
  }
  void TearDown() override { FreeSettingsStore(); }
  QStringList Keys() {
    QStringList keys;
    UserSettingsFile()->ReadSection(QStringLiteral("SQLHLSets"), keys);
    return keys;
  }
  amb::test::ScriptedPrompter Prompter;
};

TEST_F(EditorSettingsTest, DefaultKindsLeaveOnlyTheTableNames) {
  TSqlEditor editor;
  amb::test::onModal([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), U("Настройка редактора"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
  });
  ASSERT_TRUE(EditSqlEditorSettings(&editor));
  // Values equal to the defaults are not stored here, and the font goes to a section of its own.
  EXPECT_EQ(Keys(), QStringList{QStringLiteral("TableNamesList")});
  EXPECT_TRUE(UserSettingsFile()->ValueExists(QStringLiteral("Font"), QStringLiteral("SQLEdit.Name")));
}

TEST_F(EditorSettingsTest, ChangedKindsAndBoundsAreSavedAndApplied) {
  TSqlEditor editor;
  // Takes the place of the colour choice: it sets the colour and reports acceptance. The hook is
  // static, hence the reset once the dialog is done.
  TSqlSetForm::ChooseColor = [](TColor& c, QWidget*) {
    c = 0x00AA00;
    return true;
  };
  amb::test::onModal([](QWidget* w) {
    auto* form = static_cast<TSqlSetForm*>(w);
    // "Reserved Word": green and italic besides bold.
    form->eParams->setCurrentRow(form->eSql->Highlighter()->KindIndex(QStringLiteral("Reserved Word")));
    form->BtnForeColor->click();
    form->cbItalic->click();
    form->eGutter->setFocus();
    form->eGutter->selectAll();
    // A lone minus is not a number; the preview takes it as width 0, and the edited pane ends up
    // with 0 as well.
    QTest::keyClicks(form->eGutter, QStringLiteral("-"));
    form->eEdge->setValue(100);
    EXPECT_EQ(form->eSql->GutterWidth(), 0);
    const QString box = QStringLiteral("/*") + QString(36, QLatin1Char('*')) + QStringLiteral("*/");
    EXPECT_TRUE(form->eSql->toPlainText().startsWith(box + U("\n/*     Скрипт, просто скрипт        */\n") + box));
    form->BtnOk->click();
  });
  ASSERT_TRUE(EditSqlEditorSettings(&editor));
  TSqlSetForm::ChooseColor = nullptr;
  // Besides TableNamesList, only changed values are written. The lists are compared in order, so
  // the order of saving counts too.
  EXPECT_EQ(Keys(), (QStringList{QStringLiteral("TableNamesList"), QStringLiteral("Reserved Word_Foreground"),
                                 QStringLiteral("Reserved Word_Style"), QStringLiteral("Gutter"), QStringLiteral("Edge")}));
  TAmbIniFile* ini = UserSettingsFile();
  EXPECT_EQ(ini->ReadString(QStringLiteral("SQLHLSets"), QStringLiteral("Reserved Word_Style"), QString()), QStringLiteral("FSBOLD,FSITALIC"));
  EXPECT_EQ(ini->ReadInteger(QStringLiteral("SQLHLSets"), QStringLiteral("Reserved Word_Foreground"), 0), 0x00AA00);
  EXPECT_EQ(editor.GutterWidth(), 0);
  // A new pane takes what was saved; a colour given by hand in the file is read as it stands.
  ini->WriteString(QStringLiteral("SQLHLSets"), QStringLiteral("TableNamesList"), QStringLiteral("UsrList;AllRef"));
  ini->WriteInteger(QStringLiteral("SQLHLSets"), QStringLiteral("GutterColor"), 0x0000FF);
  TSqlEditor fresh;
  ApplySqlEditorSettings(&fresh);
  const TSqlTokenKind& reserved = fresh.Highlighter()->Kinds()[size_t(fresh.Highlighter()->KindIndex(QStringLiteral("Reserved Word")))];
  EXPECT_EQ(reserved.Foreground, 0x00AA00);
  EXPECT_EQ(reserved.Style, fsBold | fsItalic);
  EXPECT_EQ(fresh.Highlighter()->TableNames(), (QStringList{QStringLiteral("UsrList"), QStringLiteral("AllRef")}));
  EXPECT_EQ(fresh.RightEdge(), 100);
  EXPECT_EQ(fresh.GutterColor(), 0x0000FF);
}

TEST_F(EditorSettingsTest, Picture) {
  TSqlEditor editor;
  editor.Highlighter()->SetTableNames({QStringLiteral("Reference"), QStringLiteral("UsrList")});
  TSqlSetForm form;
  // No modal call fills the form here, so the editor's settings are loaded by hand before a kind
  // is selected.
  form.LoadFrom(editor);
  form.SelectKind(form.eSql->Highlighter()->KindIndex(QStringLiteral("Comment")));
  EXPECT_TRUE(form.cbItalic->isChecked());
  EXPECT_FALSE(form.cbBold->isChecked());
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/sql-editor-settings.png")));
}

}  // namespace
