// The date input and the dBase file dialog driven through their buttons.
#include "AmbEditCustom.h"
#include "DateEdit.h"
#include "FormDate.h"
#include "FormDbfExport.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

// A required date cannot be confirmed empty, an optional one can; "Выход" keeps the date.
TEST(InputDialogs, DateInput) {
  struct Row {
    const char* Case;
    bool Required;
    bool Clear;   // empty the date before "Выбрать"
    bool Cancel;  // press "Выход" (after a refused OK)
    bool Result;
    TDateTime After;
  };
  const TDateTime start = TDateTime::EncodeDate(2024, 5, 17);
  const Row rows[] = {
      {"kept", true, false, false, true, start},
      {"required empty", true, true, true, false, start},
      {"optional empty", false, true, false, true, TDateTime()},
  };
  for (const Row& row : rows) {
    amb::test::ScriptedPrompter prompter;
    // A reply is queued only for the row that will be refused, and the Pending check at the end
    // proves that it was used up.
    if (row.Required && row.Clear) prompter.Answer(IDOK);
    amb::test::onModal([&](QWidget* window) {
      // Gives null when the modal window is of another type, and the assertion then stops the
      // callback before the pointer is used.
      auto* form = qobject_cast<TFormDate*>(window);
      ASSERT_TRUE(form) << row.Case;
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Срок")) << row.Case;
      EXPECT_EQ(form->BtnOk->text(), QStringLiteral("Выбрать"));
      EXPECT_EQ(form->BtnCancel->text(), QStringLiteral("Выход"));
      EXPECT_EQ(form->eDate->Date(), start) << row.Case;
      // The date is emptied in the dialog's edit only. In the "required empty" row the caller's
      // date must still be 17 May 2024 after cancelling.
      if (row.Clear) form->eDate->SetDate(TDateTime());
      QTest::mouseClick(form->BtnOk, Qt::LeftButton);
      QApplication::processEvents();
      if (row.Cancel) {
        EXPECT_TRUE(form->isVisible()) << row.Case;
        // value(0) yields an empty string when nothing was asked, so a missing message fails the
        // check instead of indexing an empty list.
        EXPECT_TRUE(prompter.Texts().value(0).startsWith(QStringLiteral("Обязательный ввод!"))) << row.Case;
        form->BtnCancel->click();
      }
    });
    TDateTime date = start;
    // The date is both input and output: confirming an optional empty date returns true and a zero
    // date, so the result alone does not tell whether a date was given.
    EXPECT_EQ(InputDate(QStringLiteral("Срок"), date, row.Required), row.Result) << row.Case;
    EXPECT_EQ(date, row.After) << row.Case;
    EXPECT_EQ(prompter.Pending(), 0) << row.Case;
  }
}

// Import refuses a missing file; export asks before writing over an existing one.
TEST(InputDialogs, DbfFileDialog) {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("old.dbf"));
  QFile f(existing);
  // Opening for writing creates the file; it stays empty, since only its existence matters to the
  // dialog here.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString missing = dir.filePath(QStringLiteral("new.dbf"));
  struct Row {
    const char* Case;
    bool Load;
    const QString* File;
    int Answer;  // IDYES/IDNO to the question, 0 none asked
    const char* Message;
    bool Accepted;
  };
  // The same file leads to opposite outcomes in the two modes: an existing one is accepted for
  // import but needs a yes for export, while a missing one is refused for import and needs no
  // question for export.
  const Row rows[] = {
      {"import missing", true, &missing, IDOK, "Файл :%1 не существует!", false},
      {"import existing", true, &existing, 0, nullptr, true},
      {"export new", false, &missing, 0, nullptr, true},
      {"export over, yes", false, &existing, IDYES, "Файл :%1 существует! Переписать?", true},
      {"export over, no", false, &existing, IDNO, "Файл :%1 существует! Переписать?", false},
  };
  for (const Row& row : rows) {
    amb::test::ScriptedPrompter prompter;
    if (row.Answer) prompter.Answer(row.Answer);
    int result = -1;
    amb::test::onModal([&](QWidget* window) {
      auto* form = qobject_cast<TFormDbfExport*>(window);
      ASSERT_TRUE(form) << row.Case;
      EXPECT_EQ(form->BtnOk->text(), row.Load ? QStringLiteral("Загрузить") : QStringLiteral("Сохранить")) << row.Case;
      form->SetFileName(*row.File);
      // Set in the dialog so that WinFormat() can be checked after an accepted row, which proves
      // that the option survives closing.
      form->eWinFormat->setChecked(true);
      form->BtnOk->click();
      QApplication::processEvents();
      // A refused OK leaves the dialog open, and without this Cancel ShowModal would not return.
      // After an accepted OK it is already hidden and the click is skipped.
      if (form->isVisible()) form->BtnCancel->click();
    });
    TFormDbfExport form;
    form.SetLoadMode(row.Load);
    result = form.ShowModal();
    EXPECT_EQ(result == mrOk, row.Accepted) << row.Case;
    if (row.Message) {
      // Compares the whole list, so a second message would fail too; %1 is replaced by the full
      // path.
      EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(row.Message).arg(*row.File)}) << row.Case;
    } else {
      EXPECT_TRUE(prompter.Texts().isEmpty()) << row.Case;
    }
    if (row.Accepted) {
      EXPECT_TRUE(form.WinFormat()) << row.Case;
    }
  }
  // The file button offers the dialog of the mode.
  amb::test::ScriptedPrompter prompter;
  // Queues the path that the file dialog will answer with, so no real dialog opens.
  prompter.AnswerFile(missing);
  TFormDbfExport form;
  // Calls the button's handler directly with the edit as its sender, so the form need not be
  // shown.
  form.EFileName->OnButtonClick(form.EFileName);
  // The name is accepted though the file does not exist; the existence checks above follow a press
  // of OK.
  EXPECT_EQ(form.FileName(), missing);
  EXPECT_EQ(prompter.LastDefaultExt, QStringLiteral("dbf"));
  EXPECT_EQ(prompter.LastFilter, QStringLiteral("DBase (*.dbf)|*.dbf|Все (*.*)|*.*"));
}
