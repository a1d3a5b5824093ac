// The folder window and the file dialog run modally offscreen, answered as a user answers them.
#include "FileDialogs.h"
#include "FormString.h"

#include "AmbEditCustom.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds a printer through the namespace of the type, and QString is global, so this
// cannot move into the unnamed namespace below. With it a failed comparison prints readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives null when the modal window is of another class.
TFormSelectDir* SelectDir(QWidget* w) { return qobject_cast<TFormSelectDir*>(w); }

}  // namespace

// SelectFolder does not return until its window closes, so the answers are registered with onModal
// before the call. What the window showed is collected in locals and compared after the call.
TEST(SelectFolder, ShowsTheFolderAndAnswersTheChoice) {
  QTemporaryDir temp;
  QDir(temp.path()).mkpath(QStringLiteral("sub"));
  // The temporary QFile closes at the end of the statement and leaves an empty file behind.
  QFile(temp.path() + QStringLiteral("/f.txt")).open(QIODevice::WriteOnly);

  // OK returns the folder shown; the lists show its subfolders and files.
  QString dir = temp.path();
  QStringList files, folders;
  QString title;
  amb::test::onModal([&](QWidget* w) {
    TFormSelectDir* form = SelectDir(w);
    // A failed ASSERT leaves only this lambda, not the whole test.
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    EXPECT_EQ(form->BtnOk->text(), U("Выбрать"));
    EXPECT_EQ(form->BtnCancel->text(), U("Закрыть"));
    // Both lists are read before the subfolder is entered, while they still describe the starting
    // folder.
    for (int i = 0; i < form->FileList->count(); ++i) files << form->FileList->item(i)->text();
    // Names are compared without the blanks around them; for the same reason the search below
    // matches by ending.
    for (int i = 0; i < form->DirList->count(); ++i) folders << form->DirList->item(i)->text().trimmed();
    // Entering the subfolder through the list changes the typed folder.
    auto found = form->DirList->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    // Raising the signal stands for the user activating the row. The folder shown becomes /sub,
    // and OK returns that.
    emit form->DirList->itemActivated(found.first());
    form->BtnOk->click();
  });
  EXPECT_TRUE(SelectFolder(dir, 0, U("Папка отчётов")));
  EXPECT_EQ(title, U("Папка отчётов"));
  EXPECT_EQ(dir, temp.path() + QStringLiteral("/sub"));
  EXPECT_EQ(files, QStringList{QStringLiteral("f.txt")});
  EXPECT_EQ(folders.last(), QStringLiteral("sub"));
  // The list starts at the root and ends with the subfolder of the folder shown.
  EXPECT_EQ(folders.first(), QStringLiteral("/"));

  // Closing otherwise leaves the variable alone.
  amb::test::onModal([&](QWidget* w) { QTest::keyClick(w, Qt::Key_F10); });
  // F10 ends the window with false, and the variable keeps /sub from the first choice.
  EXPECT_FALSE(SelectFolder(dir, 0, QString()));
  EXPECT_EQ(dir, temp.path() + QStringLiteral("/sub"));
}

TEST(SelectFolder, TypedFolderIsAskedAboutAndCreated) {
  QTemporaryDir temp;
  // Neither of the two levels exists yet, so a single Yes has to create both.
  const QString wanted = temp.path() + U("/новая/папка");
  amb::test::ScriptedPrompter prompter;
  // Each press of OK on a missing folder asks once: the first answer refuses, the second agrees.
  prompter.AnswerNo().AnswerYes();
  QString dir = temp.path();
  bool stayedOpen = false;
  amb::test::onModal([&](QWidget* w) {
    TFormSelectDir* form = SelectDir(w);
    EXPECT_FALSE(form->DirEdit->isReadOnly());
    form->DirEdit->setText(wanted);
    form->BtnOk->click();  // No: the window stays
    // Has to be read between the two presses, because the second one closes the window.
    stayedOpen = QApplication::activeModalWidget() == w;
    form->BtnOk->click();  // Yes
  });
  EXPECT_TRUE(SelectFolder(dir, 1 | 2 | 4, U("Выбор")));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Создать папку?"), U("Создать папку?")}));
  EXPECT_EQ(dir, wanted);
  EXPECT_TRUE(QFileInfo(wanted).isDir());
}

TEST(SelectFolder, FailedCreationIsReportedAndRefused) {
  QTemporaryDir temp;
  const QString file = temp.path() + QStringLiteral("/file.txt");
  QFile(file).open(QIODevice::WriteOnly);
  // A path below a regular file can never become a folder, so the creation is sure to fail
  // whatever rights the user has.
  const QString impossible = file + QStringLiteral("/sub");
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  QString dir = temp.path();
  amb::test::onModal([&](QWidget* w) {
    SelectDir(w)->DirEdit->setText(impossible);
    // One press is enough: after the message the window closes, the function answers false and the
    // variable keeps its starting value.
    SelectDir(w)->BtnOk->click();
  });
  EXPECT_FALSE(SelectFolder(dir, 1 | 2, QString()));
  EXPECT_EQ(dir, temp.path());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Папка \"") + impossible + U("\" не создана")});
}

// The form is used directly here, without a modal loop, so no answers need to be registered.
TEST(SelectFolder, SetDirectoryAndEditable) {
  QTemporaryDir temp;
  TFormSelectDir form;
  form.SetDirectory(temp.path());
  EXPECT_EQ(form.GetDirectory(), temp.path());
  // An empty name is ignored and the folder stays as it was.
  form.SetDirectory(QString());
  EXPECT_EQ(form.GetDirectory(), temp.path());
  // A folder that does not exist is replaced by the current directory of the process and is not an
  // error.
  form.SetDirectory(temp.path() + QStringLiteral("/missing"));
  EXPECT_EQ(form.GetDirectory(), QDir::currentPath());
  // Editing as designed until switched on and off again.
  EXPECT_FALSE(form.DirEdit->isReadOnly());
  form.SetEditable(false);
  EXPECT_FALSE(form.DirEdit->isReadOnly());
  form.SetEditable(true);
  form.SetEditable(false);
  EXPECT_TRUE(form.DirEdit->isReadOnly());

  // One subfolder and one file, so that both lists have something to show in the picture.
  QDir(temp.path()).mkpath(U("Отчёты/2005"));
  QFile(temp.path() + U("/Отчёты/итоги.xlsx")).open(QIODevice::WriteOnly);
  form.SetDirectory(temp.path() + U("/Отчёты"));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/select-folder.png")));
}

TEST(SelectFolder, NewFolderButton) {
  QTemporaryDir temp;
  QDir(temp.path()).mkpath(QStringLiteral("есть"));
  amb::test::ScriptedPrompter prompter;
  QString dir = temp.path();
  QStringList chosen;
  amb::test::onModal([&](QWidget* w) {
    TFormSelectDir* form = SelectDir(w);
    EXPECT_EQ(form->BtnNewFolder->toolTip(), U("Создать папку"));
    // A new name and the name of an existing folder: both end selected, no message.
    for (const char* name : {"отчёты", "есть"}) {
      // The form moves into the folder it has just made. Without this reset the second name would
      // be created inside the first instead of being found beside it.
      form->SetDirectory(temp.path());
      // The button opens a second modal window and waits for it, so its answer is registered while
      // the outer one is still running. The name is captured by value because it changes with each
      // turn of the loop.
      amb::test::onModal([&, name](QWidget* input) {
        auto* f = qobject_cast<TFormString*>(input);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), U("Введите название папки"));
        EXPECT_EQ(f->BtnOk->text(), U("Добавить"));
        amb::test::typeText(f->EValue, U(name));
        // F2 confirms the input window as its button would.
        QTest::keyClick(f->EValue, Qt::Key_F2);
      });
      form->BtnNewFolder->click();
      chosen << form->GetDirectory();
    }
    form->BtnOk->click();
  });
  EXPECT_TRUE(SelectFolder(dir, 0, QString()));
  EXPECT_EQ(chosen, (QStringList{temp.path() + U("/отчёты"), temp.path() + U("/есть")}));
  EXPECT_TRUE(QFileInfo(temp.path() + U("/отчёты")).isDir());
  // The second name already exists and is simply selected: no question or message appears for
  // either name.
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

// Directory works both ways: it sets the folder shown at the start and takes the choice. Pressing
// OK at once returns the same folder.
TEST(SelectFolder, BrowseForFolderKeepsTheChoice) {
  QTemporaryDir temp;
  TAmbBrowseForFolder browse;
  browse.Directory = temp.path();
  amb::test::onModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), U("Выбор каталога"));
    SelectDir(w)->BtnOk->click();
  });
  EXPECT_TRUE(browse.Execute());
  EXPECT_EQ(browse.Directory, temp.path());
}

// The clerk types the file's name and presses the dialog's "Open" or "Save" button.
void ChooseName(QFileDialog* Dialog, const QString& Name) {
  // This is the object name inside Qt's own dialog. A native system dialog has no such child,
  // which is why the test below also checks that the native one is switched off.
  auto* edit = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  // Real key presses make the dialog react to the text as it does for a user, including the state
  // of its button checked below.
  QTest::keyClicks(edit, Name);
  auto* buttons = Dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  QPushButton* ok = nullptr;
  // The button is found by its role, since its caption differs between opening and saving.
  for (QAbstractButton* b : buttons->buttons())
    if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) ok = qobject_cast<QPushButton*>(b);
  ASSERT_NE(ok, nullptr);
  // A click on a disabled button would do nothing and leave the dialog open.
  ASSERT_TRUE(ok->isEnabled());
  QTest::mouseClick(ok, Qt::LeftButton);
}

TEST(SelectFileName, QtDialogTakesTheFiltersAndTheChoice) {
  QTemporaryDir temp;
  // The file has to exist, because the first call below opens a file.
  QFile(temp.path() + QStringLiteral("/q.sql")).open(QIODevice::WriteOnly);
  QString name;
  QStringList filters;
  QString title;
  amb::test::onModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    title = dialog->windowTitle();
    filters = dialog->nameFilters();
    ChooseName(dialog, QStringLiteral("q.sql"));
  });
  EXPECT_TRUE(SelectFileName(name, U("Открыть запрос"), temp.path(), QStringLiteral("sql"),
                             U("Запрос *.sql|*.sql|Все файлы *.*|*.*"), true));
  EXPECT_EQ(name, temp.path() + QStringLiteral("/q.sql"));
  EXPECT_EQ(title, U("Открыть запрос"));
  // The filter string is a row of caption and mask pairs split by bars; each pair becomes one Qt
  // filter with the mask in brackets.
  EXPECT_EQ(filters, (QStringList{U("Запрос *.sql (*.sql)"), U("Все файлы *.* (*.*)")}));

  // Save: the default extension is added; cancel leaves the name alone.
  amb::test::onModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ChooseName(dialog, QStringLiteral("new"));
  });
  QString saved;
  // "new" has no extension, so "sql" is added and the result is new.sql.
  EXPECT_TRUE(SelectFileName(saved, U("Сохранить"), temp.path(), QStringLiteral("sql"), U("Запрос *.sql|*.sql"), false));
  EXPECT_EQ(saved, temp.path() + QStringLiteral("/new.sql"));
  amb::test::onModal([&](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
  EXPECT_FALSE(SelectFileName(saved, U("Сохранить"), temp.path(), QStringLiteral("sql"), QString(), false));
  // Still the name from the save above; the cancelled dialog did not clear it.
  EXPECT_EQ(saved, temp.path() + QStringLiteral("/new.sql"));
}
