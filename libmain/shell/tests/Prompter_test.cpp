/*
 * Checks how questions and messages travel from callers to a prompter and back as button IDs. Two
 * tests put a ScriptedPrompter in place of the real one, queue its answers first, then compare
 * what was asked with the text, caption and flags expected. The Qt tests build or run real message
 * boxes and look at their buttons, while the last two cover translated standard buttons and the
 * conversion of file filter strings.
 */
#include "Prompter.h"

#include "AmbHooks.h"
#include "ScriptedPrompter.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

using amb::test::ScriptedPrompter;

namespace {

// Texts come in the order of box->buttons(), which callers should not take for the order of the
// flags.
QStringList ButtonTexts(QMessageBox* box) {
  QStringList texts;
  for (QAbstractButton* b : box->buttons()) texts << b->text();
  return texts;
}

}  // namespace

// The question's text, caption and flags reach the prompter as asked; only Yes answers true;
// DefaultYes false makes No the default button.
TEST(Prompter, AskYesNoAsksExactlyAndOnlyYesIsTrue) {
  ScriptedPrompter prompter;
  // Answers are queued before the questions and used in turn: Yes for the first, No for the
  // second, IDCANCEL for the third. The last shows that a reply which is neither Yes nor No also
  // counts as false.
  prompter.AnswerYes().AnswerNo().Answer(IDCANCEL);
  EXPECT_TRUE(AskYesNo(QStringLiteral("Вы хотите выйти из программы?"), QStringLiteral("Выход"), true));
  EXPECT_FALSE(AskYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление"), false));
  EXPECT_FALSE(AskYesNo(QStringLiteral("Третий"), QString(), true));
  ASSERT_EQ(prompter.Asked().size(), 3);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Вы хотите выйти из программы?"),
                                           QStringLiteral("Удалить запись?"), QStringLiteral("Третий")}));
  EXPECT_EQ(prompter.Asked()[0].Caption, QStringLiteral("Выход"));
  // Compared whole, so a stray default-button flag would fail here; the second question differs by
  // MB_DEFBUTTON2 alone.
  EXPECT_EQ(prompter.Asked()[0].Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(prompter.Asked()[1].Flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

// The database layer's hooks reach the prompter once installed.
TEST(Prompter, DatabaseHooksGoThroughThePrompter) {
  // Has to run before the AmbHooks calls below, which reach the prompter through the installed
  // hooks.
  InstallPrompterHooks();
  ScriptedPrompter prompter;
  prompter.AnswerYes().Answer(IDOK);
  EXPECT_TRUE(AmbHooks::Ask(QStringLiteral("Соединимся снова?"), QStringLiteral("Ошибка подключения"), false));
  AmbHooks::Message(QStringLiteral("Нет прав на просмотр"));
  ASSERT_EQ(prompter.Asked().size(), 2);
  EXPECT_EQ(prompter.Asked()[0].Caption, QStringLiteral("Ошибка подключения"));
  // Masked, so this checks the default button and leaves the icon open; the plain message below
  // must match MB_OK exactly.
  EXPECT_EQ(prompter.Asked()[0].Flags & MB_DEFBUTTON2, MB_DEFBUTTON2);
  EXPECT_EQ(prompter.Asked()[1].Text, QStringLiteral("Нет прав на просмотр"));
  EXPECT_EQ(prompter.Asked()[1].Flags, MB_OK);
}

// The Qt box: Russian buttons for each flag set, the default button from the flags, Esc on
// Cancel (or the lone OK).
TEST(Prompter, QtMessageBoxButtons) {
  struct Row {
    const char* Name;
    int Flags;
    QStringList Texts;
    QString Default;
    // Empty when the box is expected to have no escape button, as in the yes-no rows.
    QString Escape;
  };
  const Row rows[] = {
      {"ok", MB_OK, {QStringLiteral("ОК")}, QStringLiteral("ОК"), QStringLiteral("ОК")},
      {"yes-no", MB_YESNO, {QStringLiteral("Да"), QStringLiteral("Нет")}, QStringLiteral("Да"), QString()},
      {"yes-no default no", MB_YESNO | MB_DEFBUTTON2, {QStringLiteral("Да"), QStringLiteral("Нет")},
       QStringLiteral("Нет"), QString()},
      {"yes-no-cancel", MB_YESNOCANCEL | MB_DEFBUTTON3,
       {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, QStringLiteral("Отмена"),
       QStringLiteral("Отмена")},
      {"ok-cancel", MB_OKCANCEL, {QStringLiteral("ОК"), QStringLiteral("Отмена")}, QStringLiteral("ОК"),
       QStringLiteral("Отмена")},
  };
  for (const Row& row : rows) {
    std::unique_ptr<QMessageBox> box(TQtPrompter::CreateMessageBox(QStringLiteral("Текст"), QStringLiteral("Заголовок"), row.Flags));
    QStringList texts = ButtonTexts(box.get());
    // Both lists are sorted because button order depends on the platform's layout; the row checks
    // which buttons exist, not where they stand.
    texts.sort();
    QStringList expected = row.Texts;
    expected.sort();
    EXPECT_EQ(texts, expected) << row.Name;
    // Stops the test before the next line would dereference a null button.
    ASSERT_NE(box->defaultButton(), nullptr) << row.Name;
    EXPECT_EQ(box->defaultButton()->text(), row.Default) << row.Name;
    EXPECT_EQ(box->escapeButton() ? box->escapeButton()->text() : QString(), row.Escape) << row.Name;
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Заголовок")) << row.Name;
  }
}

// The Qt prompter runs its box and answers the ID of the button pressed.
TEST(Prompter, QtPrompterAnswersThePressedButton) {
  TQtPrompter prompter;
  // Queued before the call because MessageBox blocks: the zero timer fires inside the box's own
  // event loop, when the box is already the active modal widget.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons())
      if (b->text() == QStringLiteral("Нет")) b->click();
  });
  // IDNO belongs to neither the default button (Yes) nor the Esc button (Cancel), so it can only
  // come from the click.
  EXPECT_EQ(prompter.MessageBox(QStringLiteral("Сохранить?"), QString(), MB_YESNOCANCEL), IDNO);
}

// Qt's own dialogs read in Russian once the translations are loaded.
TEST(Prompter, QtStandardButtonsAreRussian) {
  QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
  // Button texts may carry an & marking the shortcut letter, so it is removed before comparing.
  EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Да"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Нет"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
  EXPECT_EQ(QLocale().language(), QLocale::Russian);
}

// Titles and masks alternate between bars, and each pair becomes one Qt filter with the mask in
// brackets.
TEST(Prompter, NameFilters) {
  // The mask is appended even when the title already shows it.
  EXPECT_EQ(TQtPrompter::NameFilters(QStringLiteral("Текстовый файл *.txt|*.txt")),
            QStringList{QStringLiteral("Текстовый файл *.txt (*.txt)")});
  // Four pieces give two filters, and the semicolon between masks becomes the space Qt expects.
  EXPECT_EQ(TQtPrompter::NameFilters(QStringLiteral("Все|*.*|SQL|*.sql;*.txt")),
            (QStringList{QStringLiteral("Все (*.*)"), QStringLiteral("SQL (*.sql *.txt)")}));
  EXPECT_TRUE(TQtPrompter::NameFilters(QString()).isEmpty());
}
