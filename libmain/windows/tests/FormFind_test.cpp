/*
 * Runs a grid's search window from the opening to the outcome. A handler queued with onModal waits
 * for the window; FindFirst then opens it, and the handler types, switches options and closes it
 * before FindFirst returns. The outcome is read from the current row of the table, the answer of
 * FindFirst or FindNext and the message texts gathered by the prompter. The search options are
 * program-wide variables and TFormFind::Instance() is shared, so state passes from one search to
 * the next; the fixture sets the options anew for the tests that use it.
 */
#include "AliasFile.h"
#include "AmbDBGrid.h"
#include "FormFind.h"
#include "GridTestUtil.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using gridtest::TTable;

namespace {

// A grid over names chosen so that prefixes and parts tell rows apart.
struct TFindFixture {
  // The first value is the Id the tests compare. "Гр" begins rows 2, 3 and 6, "Гре" only row 6,
  // and "ра" stands inside rows 3 and 5 without beginning either.
  TTable Table{{{1, "A1", "Яблоко", 1}, {2, "A2", "Груша", 2},    {3, "A3", "Гранат", 3},
                {4, "A4", "Слива", 4},  {5, "A5", "Виноград", 5}, {6, "A6", "Грейпфрут", 6}}};
  // Declared after Table, so it is destroyed first, while the data source its grid points to still
  // exists. G is taken from Form and has to follow it.
  TTestListForm Form;
  IAmbDBGrid* G = Form.Grid->AmbDBGridInterface();
  TField* Name = nullptr;
  TFindFixture() {
    Form.Grid->SetDataSource(&Table.S);
    Name = Table.T.FieldByName(QStringLiteral("Name"));
    // A value left by an earlier test would change where the search starts and how texts are
    // compared. With these, typed text is compared with the beginning of the name, from the top.
    FindTypeDir = 1;
    FindTypeComp = 0;
    FindCaseSens = false;
    FindAuto = true;
    FindCentered = false;
  }
  int Id() { return Table.T.FieldByName(QStringLiteral("Id"))->AsInteger(); }
};

TEST(FormFind, TypingInLocatorModeSearchesFromTheTopAndAgainAfterADeletedLetter) {
  TFindFixture f;
  amb::test::ScriptedPrompter prompter;
  // The cursor starts on row 6, so finding row 2 for "Гр" shows that the search does not go on
  // from the current row.
  f.Table.T.Last();
  QList<int> seen;
  amb::test::onModal([&](QWidget* w) {
    auto* find = qobject_cast<TFormFind*>(w);
    ASSERT_TRUE(find);
    EXPECT_FALSE(find->BtnAll->isVisible());
    find->EText->setEditText(QString());
    amb::test::typeText(find->EText->lineEdit(), QStringLiteral("Гр"));
    seen << f.Id();  // the first row beginning with "Гр": Груша
    amb::test::typeText(find->EText->lineEdit(), QStringLiteral("е"));
    seen << f.Id();  // Грейпфрут
    find->EText->lineEdit()->backspace();
    seen << f.Id();  // from the top again: Груша
    amb::test::typeText(find->EText->lineEdit(), QStringLiteral("x"));
    seen << f.Id();  // no match: the row stays, no message while typing
    find->BtnCancel->trigger();
  });
  // Cancelling answers false although typing has already moved the row. The handler has finished
  // by now, so seen is complete.
  EXPECT_FALSE(TFormFind::FindFirst(f.G, false, f.Name));
  EXPECT_EQ(seen, (QList<int>{2, 6, 2, 2}));
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST(FormFind, RepeatContinuesDownwardAndReportsTheEndOfTheList) {
  TFindFixture f;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* w) {
    auto* find = qobject_cast<TFormFind*>(w);
    find->BtnMiddle->setChecked(true);  // any part of the text
    find->BtnDown->setChecked(true);
    find->EText->setEditText(QStringLiteral("ра"));
    // Cancel closes the window but the text and the options stay, and both FindNext calls below
    // work with them.
    find->BtnCancel->trigger();
  });
  f.Table.T.First();
  TFormFind::FindFirst(f.G, false, f.Name);
  EXPECT_EQ(f.Id(), 3);  // "Гранат", searched downward from the first row
  EXPECT_TRUE(TFormFind::FindNext(f.G, false, f.Name));
  EXPECT_EQ(f.Id(), 5);
  // Row 6, the only one below, has no "ра": the answer is false, the row stays at 5 and the single
  // queued IDOK serves the message.
  EXPECT_FALSE(TFormFind::FindNext(f.G, false, f.Name));
  EXPECT_EQ(f.Id(), 5);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Текст \"ра\" не найден!")});
  FindTypeComp = 0;
}

// The window opens with the last text selected: a letter typed over it is a new text and is
// searched for at once, also downward, though it is shorter than the last one.
TEST(FormFind, ALetterTypedOverTheLastTextSearchesAtOnce) {
  TFindFixture f;
  amb::test::ScriptedPrompter prompter;
  // The first round leaves "Виноград" as the last text; the second types "С" over it.
  for (const char* typed : {"Виноград", "С"}) {
    amb::test::onModal([&](QWidget* w) {
      auto* find = qobject_cast<TFormFind*>(w);
      ASSERT_TRUE(find);
      // The size is taken after decoding: "С" is two bytes in UTF-8 but one QChar. Only the long
      // text is put in by code; for the short one the field must not be cleared, since the key has
      // to land on the old text.
      if (QString::fromUtf8(typed).size() > 1) find->EText->setEditText(QString());
      find->BtnDown->setChecked(true);
      if (QString::fromUtf8(typed).size() > 1) find->EText->setEditText(QString::fromUtf8(typed));
      else amb::test::typeText(find->EText->lineEdit(), QString::fromUtf8(typed));
      find->BtnCancel->trigger();
    });
    f.Table.T.First();
    TFormFind::FindFirst(f.G, false, f.Name);
  }
  EXPECT_EQ(f.Id(), 4);  // "Слива", the first row downward beginning with "С"
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST(FormFind, EmptyTextAllColumnsAndChoosing) {
  TFindFixture f;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* w) {
    auto* find = qobject_cast<TFormFind*>(w);
    EXPECT_TRUE(find->BtnAll->isVisible());
    EXPECT_EQ(find->EFields->itemText(0), QStringLiteral("По всем"));
    EXPECT_EQ(find->EFields->currentText(), QStringLiteral("Name"));
    find->EFields->setCurrentIndex(0);
    find->BtnAvto->setChecked(false);
    find->EText->setEditText(QString());
    // The message leaves the window open, so the handler can go on with a second text.
    find->BtnOk->trigger();  // "Нет текста!"
    find->EText->setEditText(QStringLiteral("A4"));  // a code: found only over all columns
    find->BtnOk->trigger();
    // Ctrl+Enter ends this search with the answer true, unlike the cancelled one in the first
    // test.
    QTest::keyClick(find->EText->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_TRUE(TFormFind::FindFirst(f.G, true, f.Name));
  EXPECT_EQ(f.Id(), 4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Нет текста!")});
  EXPECT_FALSE(FindAuto);  // the option is the program's
  FindAuto = true;
}

TEST(FormFind, HistoryKeepsTheFourteenMostRecentDistinctTexts) {
  TFindFixture f;
  amb::test::ScriptedPrompter prompter;
  FindAuto = false;
  QStringList texts;
  // Sixteen distinct texts push out whatever earlier tests left and leave "Текст 16" down to
  // "Текст 3", fourteen in all. "текст 10" then replaces "Текст 10" and goes on top, so the size
  // stays 14 and "Текст 16" comes second.
  for (int i = 1; i <= 16; ++i) texts << QStringLiteral("Текст %1").arg(i);
  texts << QStringLiteral("текст 10");  // the same text in other letters moves to the top
  for (const QString& t : texts) {
    amb::test::onModal([&](QWidget* w) {
      auto* find = qobject_cast<TFormFind*>(w);
      find->EText->setEditText(t);
      find->BtnCancel->trigger();
    });
    TFormFind::FindFirst(f.G, false, f.Name);
  }
  const QStringList history = TFormFind::Instance()->History();
  ASSERT_EQ(history.size(), 14);
  EXPECT_EQ(history.first(), QStringLiteral("текст 10"));
  EXPECT_EQ(history.at(1), QStringLiteral("Текст 16"));
  EXPECT_EQ(history.filter(QStringLiteral("10"), Qt::CaseInsensitive).size(), 1);
  EXPECT_FALSE(history.contains(QStringLiteral("Текст 2")));
  FindAuto = true;
}

// No handler is queued here: with an empty table, or with no grid at all, FindFirst has to answer
// false by itself.
TEST(FormFind, NothingWithoutRowsOrColumns) {
  TTable empty;
  TTestListForm form;
  form.Grid->SetDataSource(&empty.S);
  EXPECT_FALSE(TFormFind::FindFirst(form.Grid->AmbDBGridInterface(), false, nullptr));
  EXPECT_FALSE(TFormFind::FindFirst(nullptr, false, nullptr));
}

TEST(FormFind, UnderVoskOnlyTextColumnsAndButtonsStayUsable) {
  const QString saved = ProgramSwitches;
  // Set before the window is built, as the enabled state is checked right after the constructor.
  // The inner block destroys the window before the old value returns.
  ProgramSwitches = QStringLiteral("Vosk");
  {
    TFormFind find;
    for (QAction* a : {find.BtnDown, find.BtnLocator, find.BtnUp, find.BtnBegin, find.BtnMiddle, find.BtnEqual, find.BtnEnd,
                       find.BtnCompare, find.BtnAvto, find.BtnCentered})
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : {find.BtnAll, find.BtnOk, find.BtnCancel}) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(find.EText->isEnabled());
    EXPECT_TRUE(find.EFields->isEnabled());
  }
  ProgramSwitches = saved;
}

}  // namespace
