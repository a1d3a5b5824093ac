// The formula editor page headless: the highlighter's tokens, the syntax check and its caret,
// completion and parameter hints, the replace that asks nothing for an equal text, and the
// colouring settings that write only what differs from the defaults.
#include "AmbIniFile.h"
#include "FormEdtSet.h"
#include "FormulaPage.h"
#include "GuiTest.h"
#include "MainCalc.h"
#include "ScriptedPrompter.h"
#include "ShellSettings.h"
#include "SmParser.h"
#include "TextSearch.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Writes each token as text/kind with a blank between tokens. A token that is itself a blank comes
// out as " /sp", which is why the expected strings have two blanks before it. The names are picked
// by the kind's number, so their order must follow that of the token kinds.
QString Kinds(const TSynZrplSyn& HL, const QString& Line) {
  static const char* names[] = {"sp", "com", "id", "key", "proc", "var", "ext", "code", "num", "str", "sym", "none"};
  QStringList out;
  for (const auto& t : HL.Tokens(Line)) out << Line.mid(t.Start, t.Length) + QLatin1Char('/') + QString::fromLatin1(names[t.Kind]);
  return out.join(QLatin1Char(' '));
}

TEST(SynZrpl, TokensOfALine) {
  TSynZrplSyn hl;
  // The lists overlap on purpose: "если" is also a keyword, and "сумразд" is also given as a
  // variable below. The cases show that the keyword wins over the procedure and the procedure over
  // the variable, whatever the letters' case.
  hl.SetProcWords({QStringLiteral("СумРазд"), QStringLiteral("если")});
  hl.SetVarWords({QStringLiteral("СуммаВсего"), QStringLiteral("сумразд")});
  hl.SetExtWords({QStringLiteral("Внешний")});
  // Edges worth knowing: an underscore followed by digits alone is a code, but _12a is an
  // identifier; the longest sign is taken, so <<= is one token; a string opened by one kind of
  // quote is closed by the other; a number takes in 1.5-2 but stops at two dots in a row.
  const struct {
    const char* Line;
    const char* Tokens;
  } cases[] = {
      {"Если x>=1 то", "Если/key  /sp x/id >=/sym 1/num  /sp то/key"},
      {"СуммаВсего = СумРазд(_12);", "СуммаВсего/var  /sp =/sym  /sp СумРазд/proc (/sym _12/code )/sym ;/sym"},
      {"_12a _x Внешний", "_12a/id  /sp _x/id  /sp Внешний/ext"},
      {"a <<= b<c // конец", "a/id  /sp <<=/sym  /sp b/id </sym c/id  /sp // конец/com"},
      {"'текст\" 1.5-2..3 $1F", "'текст\"/str  /sp 1.5-2/num ./sym ./sym 3/num  /sp $1F/num"},
      {"{#a:b}", "{/key #/key a/id :/none b/id }/key"},
      {"x++ y|| z&= w/2", "x/id ++/sym  /sp y/id ||/sym  /sp z/id &=/sym  /sp w/id //sym 2/num"},
  };
  for (const auto& c : cases) EXPECT_EQ(Kinds(hl, QString::fromUtf8(c.Line)), QString::fromUtf8(c.Tokens)) << c.Line;
}

// Gives the page a user settings file of its own in a temporary folder.
class FormulaPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    User = std::make_unique<TAmbIniFile>(Dir.path() + QStringLiteral("/stor.usr"));
    SetShellUserSettingsFile(User.get());
  }
  // The shared pointer is cleared while the file object still exists; User is destroyed later,
  // with the fixture.
  void TearDown() override { SetShellUserSettingsFile(nullptr); }
  QTemporaryDir Dir;
  std::unique_ptr<TAmbIniFile> User;
};

TEST_F(FormulaPageTest, CheckKeepsTheCaretAtTheError) {
  TFormulaPage page;
  page.SetEditable(true);
  amb::test::ScriptedPrompter prompter;
  // Blanks, a tab and a line break alone count as no formula: the check passes without a message.
  page.eText->setPlainText(QStringLiteral("  \n\t "));
  EXPECT_TRUE(page.CheckFormula());
  EXPECT_TRUE(prompter.Texts().isEmpty());

  // The expression breaks off after the plus, so the error lies at the very end of the text, and
  // the caret must stand behind the last character.
  page.eText->setPlainText(QStringLiteral("НАЧАЛО\nСуммаВсего = 1 +"));
  prompter.Answer(IDOK);
  EXPECT_FALSE(page.CheckFormula());
  EXPECT_EQ(page.eText->textCursor().position(), page.eText->toPlainText().size());
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().front().startsWith(QStringLiteral("Ошибка в строке 2: "))) << prompter.Texts().front().toStdString();
  // The line also stays readable in the page's fourth panel once the message is closed.
  EXPECT_TRUE(page.Panels[3]->text().startsWith(QStringLiteral("Строка 2: ")));
}

TEST_F(FormulaPageTest, LocalVariablesBeforeTheFirstBlock) {
  // Names parted by semicolons count as variables when they come before the first block, opened by
  // { or by начало in either case. Comments are skipped. Without a block, or once inside it,
  // nothing is declared: the third case gives none and the last gives d but not e.
  const struct {
    const char* Text;
    const char* Vars;
  } cases[] = {
      {"a; b;\n{ c = 1; }", "a,b"},
      {"// x y\nитог;\nначало итог = 1; конец", "итог"},
      {"a; b; c = 1;", ""},
      {"d; НАЧАЛО { e; }", "d"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFormulaPage::LocalVariables(QString::fromUtf8(c.Text)).join(QLatin1Char(',')), QString::fromUtf8(c.Vars)) << c.Text;

  TFormulaPage page;
  page.BuildCompletionLists(nullptr);
  page.eText->setPlainText(QStringLiteral("a; b;\n{ }"));
  QStringList display, insert;
  page.CompletionLists(display, insert);
  ASSERT_GE(insert.size(), 3);
  // The formula's own names lead in the order of their declaration, and the built-in ones follow.
  EXPECT_EQ(insert.mid(0, 3), (QStringList{"a", "b", "Печать"}));
  // The shown text carries the kind and its markup, while the text to insert is the bare name in
  // the other list.
  EXPECT_EQ(display.front(), QStringLiteral("Локальная переменная\\column{}\\style{+B}a"));
  EXPECT_TRUE(insert.contains(QStringLiteral("Аргумент")));
}

// The label kept for the column's width depends on the kinds present: with no global variables the
// system kind is the widest, and one global name is enough to change it.
TEST_F(FormulaPageTest, KindColumnSizedByTheWidestLabel) {
  TFormulaPage page;
  page.BuildCompletionLists(nullptr);
  EXPECT_EQ(page.KindLabel, QStringLiteral("Системная переменная"));
  TSmCalculator calc;
  // The global name is added before the lists are built again, as they are filled from the
  // calculator at that moment.
  calc.Parser().Globals().Add(QStringLiteral("Курс"));
  page.BuildCompletionLists(&calc);
  EXPECT_EQ(page.KindLabel, QStringLiteral("Глобальная переменная"));
  // Building the completion lists also hands the names to the highlighter, so both know the same
  // words.
  EXPECT_TRUE(page.HL->VarWords().contains(QStringLiteral("Курс")));
  EXPECT_EQ(page.HL->WordKind(QStringLiteral("сумразд")), TSynZrplSyn::tkProc);
}

TEST(FormulaPage, ParameterHintOfTheEnclosingCall) {
  // The caret is taken at the end of each line. In the first, the unclosed Окр has one comma
  // behind it, so its second parameter, index 1, is meant. In the second, Окр is closed and its
  // commas do not count, which leaves index 1 of СумРабСб. A bracket without a function name
  // before it gives no hint.
  const struct {
    const char* Line;
    const char* Function;
    int Index;
  } cases[] = {
      {"СумРабСб(1, Окр(2,", "Окр", 1},
      {"СумРабСб(1, Окр(2,1,3)", "СумРабСб", 1},
      {"x = Окр(", "Окр", 0},
      {"x = (1, 2", nullptr, 0},
  };
  for (const auto& c : cases) {
    QString text;
    int index = -1;
    const QString line = QString::fromUtf8(c.Line);
    const bool shown = TFormulaPage::ParamHint(line, int(line.size()), text, index);
    ASSERT_EQ(shown, c.Function != nullptr) << c.Line;
    if (!shown) continue;
    QString expected = SysFuncTable().at(size_t(FindSysFunc(QString::fromUtf8(c.Function)))).ParNames;
    // The hint is the table's parameter list without brackets and blanks, with one blank added at
    // the end.
    expected.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
    EXPECT_EQ(text, expected + QLatin1Char(' ')) << c.Line;
    EXPECT_EQ(index, c.Index) << c.Line;
  }
}

TEST_F(FormulaPageTest, EqualReplacementAsksNothing) {
  TFormulaPage page;
  page.SetEditable(true);
  page.show();
  page.eText->setPlainText(QStringLiteral("итог = итог + 1;"));
  int asked = 0;
  // The first handler fills in the replace window; the second waits for a confirmation that must
  // not come.
  amb::test::onModal([](QWidget* W) {
    const auto combos = W->findChildren<QComboBox*>();
    for (QComboBox* c : combos)
      if (c->isEditable()) c->setEditText(QStringLiteral("итог"));
    for (QPushButton* b : W->findChildren<QPushButton*>())
      if (b->text().remove(QLatin1Char('&')) == QStringLiteral("OK") || b->objectName() == QStringLiteral("btnOK")) {
        b->click();
        // Leaves at once, since the click may close the window whose buttons the loop is going
        // through.
        return;
      }
  });
  amb::test::onModal([&](QWidget* W) {
    ++asked;
    W->close();
  });
  page.nReplace->trigger();
  QApplication::processEvents();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(page.eText->toPlainText(), QStringLiteral("итог = итог + 1;"));
  // One handler is still waiting: the second was never used, so no further window was opened.
  EXPECT_EQ(amb::test::cancelModalAnswers(), 1);
}

TEST_F(FormulaPageTest, SettingsWriteOnlyWhatDiffers) {
  QPlainTextEdit memo;
  // The document is the highlighter's parent and deletes it, so there is no delete here.
  auto* hl = new TSynZrplSyn(memo.document());
  QFont f = memo.font();
  // The font is set to the family and size that the settings window leaves unwritten, as the empty
  // section after the first OK shows.
  f.setFamily(QStringLiteral("Courier New"));
  f.setPointSize(10);
  memo.setFont(f);
  const auto apply = [&](bool Hint) {
    // Set for each call, because one handler answers one window and EditHighlighterSettings
    // returns only when that window is closed.
    amb::test::onModal([Hint](QWidget* W) {
      auto* form = qobject_cast<TSetEditForm*>(W);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Настройка редактора"));
      form->cbHint->setChecked(Hint);
      amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/SetEditForm.png"));
      form->BtnOk->click();
    });
    EditHighlighterSettings(&memo, QStringLiteral("ZrplHLSets"));
  };
  apply(true);
  QStringList keys;
  User->ReadSection(QStringLiteral("ZrplHLSets"), keys);
  // Accepting the window with the hint on writes no key at all, neither here nor among the custom
  // colours.
  EXPECT_TRUE(keys.isEmpty()) << keys.join(QLatin1Char(',')).toStdString();
  User->ReadSection(QStringLiteral("SetEditForm_CustomColors"), keys);
  EXPECT_TRUE(keys.isEmpty());

  apply(false);
  User->ReadSection(QStringLiteral("ZrplHLSets"), keys);
  // Only the hint was changed, so it is the only key; the colours and the font stay unwritten.
  EXPECT_EQ(keys, QStringList{QStringLiteral("Hint")});
  TFormulaPage page;
  // A separate page reads the same section, so the setting is seen to work through the file and
  // not through the memo.
  page.LoadEditorSettings();
  EXPECT_FALSE(page.ClickHints);
  EXPECT_TRUE(hl->Attributes == TSynZrplSyn::DefaultAttributes());

  // A changed style goes back to the memo and into the section.
  std::vector<TZrplAttr> attrs = hl->Attributes;
  attrs[TSynZrplSyn::tkString].Bold = true;
  hl->SetAttributes(attrs);
  apply(false);
  EXPECT_EQ(User->ReadString(QStringLiteral("ZrplHLSets"), QStringLiteral("Строки_Style"), QString()), QStringLiteral("FSBOLD"));
  // The same page loads again and must take up the new style from the section.
  page.LoadEditorSettings();
  EXPECT_TRUE(page.HL->Attributes[TSynZrplSyn::tkString].Bold);
}

}  // namespace
