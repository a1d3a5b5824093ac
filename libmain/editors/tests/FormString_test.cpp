// The string input dialog driven as a user drives it: typed text, F2 / Enter / F10 / Esc, the
// kinds of request and the required check.
#include "FormString.h"

#include "AmbEditCustom.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <ostream>

// Stands outside the unnamed namespace because googletest finds it by argument-dependent lookup,
// beside QString itself. Failed comparisons then print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The modal callbacks receive a plain QWidget, so the parts are reached by object name; renaming
// them in the dialog makes this return null.
TAmbEditCustom* Edit(QWidget* Window) { return Window->findChild<TAmbEditCustom*>(QStringLiteral("EValue")); }
QPushButton* Ok(QWidget* Window) { return Window->findChild<QPushButton*>(QStringLiteral("BtnOk")); }

// The dialog as the user has it: the active window (a test run alone has no other).
void Activate(QWidget* Window) {
  Window->activateWindow();
  // Sets the active window inside Qt as well, since the window system may ignore or delay the
  // request above, and keyboard focus depends on activation.
  QApplication::setActiveWindow(Window);
  (void)QTest::qWaitForWindowActive(Window);
}

// Clears the edit and types Text into it.
void Retype(QWidget* Window, const QString& Text) {
  // Activation comes first, because setFocus takes effect only once the window is active.
  Activate(Window);
  TAmbEditCustom* e = Edit(Window);
  e->setFocus();
  // Selecting everything before Delete makes the typed text replace the old value instead of being
  // added to it.
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  amb::test::typeText(e, Text);
}

}  // namespace

TEST(FormString, KindNamesOkAndLocksInput) {
  struct Row {
    int Kind;
    const char* Ok;
    bool OkVisible;
    bool InputEnabled;
  } rows[] = {
      {1, "Добавить", true, true}, {2, "Сохранить", true, true}, {3, "Удалить", true, false},
      {4, "Сохранить", false, false}, {6, "Печать", true, true}, {8, "Добавить", true, true},
      {0, "Сохранить", true, true},
  };
  // The same form goes through the kinds in turn, so the row for kind 6 also proves that the
  // hidden button and locked input of kind 4 are undone.
  TFormString form;
  for (const Row& r : rows) {
    form.SetActionKind(r.Kind);
    EXPECT_EQ(form.BtnOk->text(), U(r.Ok)) << "kind " << r.Kind;
    // The form is never shown, so isVisible() would be false for any child; isHidden() tells
    // whether the button itself was hidden.
    EXPECT_EQ(!form.BtnOk->isHidden(), r.OkVisible) << "kind " << r.Kind;
    EXPECT_EQ(form.EValue->isEnabled(), r.InputEnabled) << "kind " << r.Kind;
  }
  EXPECT_EQ(form.BtnOk->toolTip(), QStringLiteral("F2"));
  EXPECT_EQ(form.BtnCancel->toolTip(), QStringLiteral("F10"));
  EXPECT_EQ(form.BtnCancel->text(), U("Отказ"));
}

// Each row opens the dialog with "старое", types, and leaves by one key.
TEST(FormString, KeysConfirmOrCancelTheTypedText) {
  struct Row {
    const char* Name;
    int Kind;
    bool Required;
    const char* Typed;  // null: nothing typed
    Qt::Key Key;
    bool Result;
    const char* Value;
  } rows[] = {
      {"F2 takes the typed text", 2, true, "Склад №3", Qt::Key_F2, true, "Склад №3"},
      {"Enter takes it too", 1, false, "Январь", Qt::Key_Return, true, "Январь"},
      {"F10 cancels", 2, false, "другое", Qt::Key_F10, false, "старое"},
      {"Esc cancels", 2, false, "другое", Qt::Key_Escape, false, "старое"},
      {"blanks are kept as typed", 2, false, "  ", Qt::Key_F2, true, "  "},
      {"delete keeps the value", 3, false, nullptr, Qt::Key_F2, true, "старое"},
  };
  for (const Row& r : rows) {
    // Passed by reference as both the starting text and the result, so after F10 or Esc it must
    // still hold the old text.
    QString value = U("старое");
    QString caption, prompt, shown;
    amb::test::onModal([&](QWidget* w) {
      caption = w->windowTitle();
      prompt = w->findChild<QLabel*>(QStringLiteral("LValue"))->text();
      shown = Edit(w)->text();
      // The delete row types nothing, as kind 3 disables the input.
      if (r.Typed) Retype(w, U(r.Typed));
      // The key goes where a user's key press would land. With the input disabled there may be no
      // focus widget, and then the window receives it.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, r.Key);
    });
    // Blocks until the key sent by the callback closes the dialog, so the callback has to be
    // registered before this call.
    const bool result = TFormString::InputString(U("Заголовок"), U("Название"), r.Kind, r.Required, value);
    EXPECT_EQ(result, r.Result) << r.Name;
    EXPECT_EQ(value, U(r.Value)) << r.Name;
    EXPECT_EQ(caption, U("Заголовок")) << r.Name;
    EXPECT_EQ(prompt, U("Название")) << r.Name;
    EXPECT_EQ(shown, U("старое")) << r.Name;
  }
}

TEST(FormString, RequiredBlankInputKeepsTheDialogOpen) {
  amb::test::ScriptedPrompter prompter;
  // Queues the reply to the message box that the blank input brings up.
  prompter.Answer(IDOK);
  QString value;
  bool stayedOpen = false;
  amb::test::onModal([&](QWidget* w) {
    Retype(w, QStringLiteral("   "));
    // Three blanks count as empty when a value is required, although
    // KeysConfirmOrCancelTheTypedText accepts blanks when it is not.
    QTest::keyClick(Edit(w), Qt::Key_F2);
    // The flag starts as false, so a dialog that closed too early or a callback that never ran
    // fails the check after the call.
    stayedOpen = QApplication::activeModalWidget() == w && w->isVisible();
    EXPECT_TRUE(Edit(w)->hasFocus());
    Retype(w, U("Папка"));
    QTest::keyClick(Edit(w), Qt::Key_F2);
  });
  EXPECT_TRUE(TFormString::InputString(U("Папка"), U("Название"), 1, true, value));
  EXPECT_TRUE(stayedOpen);
  // Exactly one message is expected: the blank attempt asks, and the second F2, with real text,
  // does not.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Обязательное значение")});
  EXPECT_EQ(value, U("Папка"));
}

TEST(FormString, ViewKindLeavesOnlyByCancel) {
  QString value = U("текст");
  bool stayedOpen = false;
  amb::test::onModal([&](QWidget* w) {
    EXPECT_TRUE(Ok(w)->isHidden());
    // Keys go to the window because the input of kind 4 is disabled.
    QTest::keyClick(w, Qt::Key_F2);
    QTest::keyClick(w, Qt::Key_Return);
    // Has to be read before F10, which closes the dialog.
    stayedOpen = QApplication::activeModalWidget() == w;
    QTest::keyClick(w, Qt::Key_F10);
  });
  EXPECT_FALSE(TFormString::InputString(U("Просмотр"), U("Название"), 4, false, value));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(value, U("текст"));
}

// An input that refuses to let the focus go stops Enter; the window given is reused and kept.
TEST(FormString, RefusingInputStopsEnterAndGivenWindowSurvives) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  auto* form = new TFormString;
  // Turns null if the form is deleted, which shows whether InputString left the caller's window
  // alive.
  QPointer<TFormString> alive(form);
  // Required is set on the edit while the call below passes false. The refusal therefore comes
  // from the edit not giving up its focus, not from the dialog's own check.
  form->EValue->Required = true;
  QString value;
  bool stayedOpen = false;
  amb::test::onModal([&](QWidget* w) {
    EXPECT_EQ(w, form);
    Activate(w);
    Edit(w)->setFocus();
    QTest::keyClick(Edit(w), Qt::Key_Return);
    stayedOpen = QApplication::activeModalWidget() == w;
    Retype(w, U("да"));
    QTest::keyClick(Edit(w), Qt::Key_Return);
  });
  EXPECT_TRUE(TFormString::InputString(U("Причина"), U("Текст"), 2, false, value, form));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(value, U("да"));
  EXPECT_FALSE(prompter.Asked().isEmpty());
  // Stops the test here if the form is already gone, so the delete below cannot free it twice.
  ASSERT_TRUE(alive);
  delete form;
}

TEST(FormString, ListOffersTheChoices) {
  const QStringList choices{U("Январь"), U("Склад")};
  QString value;
  QStringList offered;
  amb::test::onModal([&](QWidget* w) {
    auto* form = static_cast<TFormString*>(w);
    EXPECT_EQ(form->EValue->ButtonEditStyle(), AmbBESCustom);
    form->DropDownChoices();
    auto* menu = form->findChild<QMenu*>(QStringLiteral("ChoiceList"));
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) offered << a->text();
    // The second choice is "Склад". trigger() acts on the choice without closing the menu, so the
    // menu is closed separately.
    menu->actions().at(1)->trigger();
    menu->close();
    QTest::keyClick(Edit(w), Qt::Key_F2);
  });
  // The value starts empty and is required, so F2 can succeed only if the picked choice reached
  // the input.
  EXPECT_TRUE(TFormString::InputStringFromList(U("Сохранить как ..."), U("Название"), 2, true, &choices, value));
  {
    // A separate form, set up by hand to look like the list dialog, serves for the picture, since
    // the modal one has already finished.
    TFormString shot;
    shot.setWindowTitle(U("Сохранить как ..."));
    shot.SetPrompt(U("Название"));
    shot.EValue->SetButtonEditStyle(AmbBESCustom);
    shot.EValue->SetButtonImage(32);
    shot.SetValue(U("Склад"));
    EXPECT_TRUE(amb::test::grabPng(&shot, amb::test::screensFolder() + QStringLiteral("/string-input.png")));
  }
  EXPECT_EQ(offered, choices);
  EXPECT_EQ(value, U("Склад"));

  // The plain dialog has no button and no choices.
  TFormString form;
  QString plain;
  amb::test::onModal([&](QWidget* w) { QTest::keyClick(w, Qt::Key_F10); });
  // The form is passed in so that its button style and choices can still be examined after the
  // call. The result does not matter here.
  TFormString::InputString(U("x"), U("y"), 2, false, plain, &form);
  EXPECT_EQ(form.EValue->ButtonEditStyle(), AmbBESNone);
  EXPECT_TRUE(form.Choices().isEmpty());
}
