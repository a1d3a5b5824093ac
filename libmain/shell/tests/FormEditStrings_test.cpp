/*
 * Works the modal text editor, the log viewer, the scale window and the dialog base through their
 * real widgets, then checks what each call returned and what it stored. A modal call blocks the
 * test, so a case first hands its action to OnModal and then makes the call; the action has to
 * close the window, or the call would not return. Messages and file questions are met by a
 * ScriptedPrompter, filled before the window opens. The fixture supplies the folder and the
 * settings stores, and puts the shared scale pair back afterwards.
 */
#include "FormEditStrings.h"

#include "AmbFormIni.h"
#include "AmbStyle.h"
#include "GuiTest.h"
#include "ScaleSizeForm.h"
#include "ScriptedPrompter.h"
#include "ShellTestFiles.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <gtest/gtest.h>

using amb::test::ScriptedPrompter;

namespace {

// Runs Action on the modal window that the next call opens.
template <class T>
void OnModal(std::function<void(T*)> Action) {
  // Action is captured by copy: OnModal returns before the window opens, so a reference to its
  // parameter would dangle by the time the callback runs.
  amb::test::onModal([Action](QWidget* w) {
    auto* window = qobject_cast<T*>(w);
    // A window of another type ends the callback here, before Action could be given a null
    // pointer.
    ASSERT_NE(window, nullptr);
    Action(window);
  });
}

class DialogTest : public ShellFilesTest {
protected:
  void TearDown() override {
    // CommonStyle outlives a case. The scale case expects to find 8 as the old size and leaves 9
    // and 10 behind, so without this reset the outcome would depend on the order of the cases.
    CommonStyle->OldScaleSize = CommonStyle->NewScaleSize = 8;
    ShellFilesTest::TearDown();
  }
};

}  // namespace

// Without CanSave only "Выход" is offered and Lines never change, whatever was typed.
TEST_F(DialogTest, EditStringListWithoutSave) {
  QStringList lines{QStringLiteral("первая"), QStringLiteral("вторая")};
  OnModal<TFormEditStrings>([](TFormEditStrings* f) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Примечание"));
    EXPECT_FALSE(f->BtnOk->isVisible());
    EXPECT_EQ(f->BtnCancel->text(), QStringLiteral("Выход"));
    EXPECT_EQ(f->Memo->toPlainText(), QStringLiteral("первая\nвторая"));
    f->Memo->setFocus();
    amb::test::typeText(f->Memo, QStringLiteral("новый текст"));
    f->BtnCancel->click();
  });
  EXPECT_FALSE(EditStringList(QStringLiteral("Примечание"), lines, false));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("первая"), QStringLiteral("вторая")}));
}

// With CanSave and "ОК" the edited lines come back; a blank text empties them; "Отказ" keeps
// them. Cyrillic typed key by key reaches the memo.
TEST_F(DialogTest, EditStringListSaves) {
  // One line of three blanks: the list is not empty, yet the memo shows nothing, so the text typed
  // below comes back alone, without leading blanks.
  QStringList lines{QStringLiteral("   ")};
  OnModal<TFormEditStrings>([](TFormEditStrings* f) {
    EXPECT_EQ(f->Memo->toPlainText(), QString()) << "a blank list shows as empty";
    EXPECT_EQ(f->BtnOk->text(), QStringLiteral("ОК"));
    EXPECT_EQ(f->BtnCancel->text(), QStringLiteral("Отказ"));
    EXPECT_EQ(f->Memo->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(f->Memo->font().pixelSize(), 13);
    f->Memo->setFocus();
    amb::test::typeText(f->Memo, QStringLiteral("Счет №5"));
    f->BtnOk->click();
  });
  EXPECT_TRUE(EditStringList(QStringLiteral("Текст"), lines, true));
  EXPECT_EQ(lines, QStringList{QStringLiteral("Счет №5")});

  OnModal<TFormEditStrings>([](TFormEditStrings* f) {
    // Two lines of blanks count as one blank text: the result is an empty list, not two blank
    // strings, and the call still returns true because the change was confirmed.
    f->Memo->setPlainText(QStringLiteral("  \n "));
    f->BtnOk->click();
  });
  EXPECT_TRUE(EditStringList(QStringLiteral("Текст"), lines, true));
  EXPECT_TRUE(lines.isEmpty());

  // The step before emptied the list; it is filled again so that a kept value can be told from a
  // cleared one.
  lines = QStringList{QStringLiteral("было")};
  OnModal<TFormEditStrings>([](TFormEditStrings* f) {
    f->Memo->setPlainText(QStringLiteral("стало"));
    f->BtnCancel->click();
  });
  EXPECT_FALSE(EditStringList(QStringLiteral("Текст"), lines, true));
  EXPECT_EQ(lines, QStringList{QStringLiteral("было")});
}

// The log viewer: nothing for no lines; "Файл" asks for a file in the folder used last, writes
// the lines and remembers the folder; "Печать" and "Выход" are there.
TEST_F(DialogTest, ShowLogSavesToFile) {
  // No action is queued for this call: with no lines ShowLog has to return by itself, without
  // opening a window.
  ShowLog(QStringLiteral("Протокол"), {});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  ScriptedPrompter prompter;
  const QString target = FDir.path() + QStringLiteral("/logs/протокол.txt");
  QDir().mkpath(FDir.path() + QStringLiteral("/logs"));
  // One answer for each of the two clicks on "Файл" below: first a path, then an empty string,
  // which stands for a cancelled file dialog.
  prompter.AnswerFile(target).AnswerFile(QString());
  OnModal<TFormEditLog>([](TFormEditLog* f) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Протокол"));
    EXPECT_EQ(f->BtnOk->text(), QStringLiteral("Файл"));
    EXPECT_EQ(f->BtnOk->toolTip(), QStringLiteral("Сохранить в файл"));
    EXPECT_EQ(f->BtnCancel->text(), QStringLiteral("Выход"));
    EXPECT_EQ(f->BtnPrint->text(), QStringLiteral("Печать"));
    EXPECT_EQ(f->BtnPrint->toolTip(), QStringLiteral("Распечатать лог"));
    EXPECT_FALSE(f->BtnOk->icon().isNull());
    // The print button ends 5 pixels to the left of the file button.
    EXPECT_EQ(f->BtnPrint->x() + f->BtnPrint->width() + 5, f->BtnOk->x());
    // The cursor is at the start, so a long log opens at its first line.
    EXPECT_EQ(f->Memo->textCursor().position(), 0);
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible()) << "\"Файл\" does not close the viewer";
    f->BtnOk->click();  // cancelled this time
    f->BtnCancel->click();
  });
  ShowLog(QStringLiteral("Протокол"), {QStringLiteral("строка 1"), QStringLiteral("строка 2")});
  ASSERT_EQ(prompter.Asked().size(), 2);
  EXPECT_EQ(prompter.Asked()[0].Text, QStringLiteral("Файл протокола"));
  EXPECT_EQ(prompter.LastFilter, QStringLiteral("Текстовый файл *.txt|*.txt"));
  EXPECT_EQ(prompter.LastDefaultExt, QStringLiteral("txt"));
  // This is the folder offered by the second question. It already equals the folder of the first
  // save, so the viewer remembers it at once and not when it closes.
  EXPECT_EQ(prompter.LastInitialDir, FDir.path() + QStringLiteral("/logs"));
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file is UTF-8, and the last line ends with a newline too.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("строка 1\nстрока 2\n"));
  EXPECT_EQ(Store->ReadString(QStringLiteral("FormEditLog"), QStringLiteral("SaveDir"), QString()),
            FDir.path() + QStringLiteral("/logs"));
}

// The scale window refuses to confirm zeros; on OK the pair goes to the common style and the
// per-user file; "Отказ" changes nothing.
TEST_F(DialogTest, ScaleSizeForm) {
  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // Differs from the old size of 8, so a window that mixed up its two fields would be noticed.
  CommonStyle->NewScaleSize = 10;
  OnModal<TScaleSizeForm>([](TScaleSizeForm* f) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Пропорциональное изменение"));
    EXPECT_EQ(f->eOld->value(), 8);
    EXPECT_EQ(f->eNew->value(), 10);
    // The zero brings up the warning, which takes the one scripted answer, and the window stays
    // open; the second click, with 9, closes it.
    f->eOld->setValue(0);
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible());
    f->eOld->setValue(9);
    f->BtnOk->click();
  });
  EXPECT_TRUE(TScaleSizeForm::Execute());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Нельзя задавать нулевые значения!")});
  EXPECT_EQ(CommonStyle->OldScaleSize, 9);
  EXPECT_EQ(User->ReadInteger(QStringLiteral("ScaleSize"), QStringLiteral("OldScaleSize"), 0), 9);
  EXPECT_EQ(User->ReadInteger(QStringLiteral("ScaleSize"), QStringLiteral("NewScaleSize"), 0), 10);

  OnModal<TScaleSizeForm>([](TScaleSizeForm* f) {
    // Cancelling skips the check for zeros: the window closes with the zero still in its field,
    // and the style keeps 10.
    f->eNew->setValue(0);
    f->BtnCancel->click();
  });
  EXPECT_FALSE(TScaleSizeForm::Execute());
  EXPECT_EQ(CommonStyle->NewScaleSize, 10);
}

// The dialog base keeps its size and place once shown.
TEST_F(DialogTest, EditFormKeepsItsPlacement) {
  {
    TEditForm form;
    EXPECT_FALSE(form.AmbFormIni1->AutoSave());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("EditForm"));
    form.show();
    EXPECT_TRUE(form.AmbFormIni1->AutoSave());
    // The inner scope destroys this form, so the second one below can take its geometry from
    // nowhere but the store.
    form.setGeometry(60, 70, 400, 250);
  }
  // The key is the form's name with an underscore; the value starts with x, y, width and height.
  EXPECT_EQ(User->ReadString(QStringLiteral("FormSize"), QStringLiteral("EditForm_"), QString()),
            QStringLiteral("60,70,400,250,0"));
  TEditForm form;
  form.show();
  EXPECT_EQ(form.geometry(), QRect(60, 70, 400, 250));
}
