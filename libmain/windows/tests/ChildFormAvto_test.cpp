// The record edit-window base: modes and captions, the save, ask and cancel sequence, its keys.
#include "WindowTestSupport.h"

using namespace wintest;
using amb::test::ScriptedPrompter;

namespace {

TEST(ChildFormAvtoTest, ModeGivesTitleAndButtons) {
  struct Row {
    int Mode;
    const char* Title;
    bool OkVisible;
    const char* OkText;
    int ResultMode;
  };
  // Copying shares its title with adding, but ResultMode still tells them apart. Viewing hides the
  // OK button, whose text stays at the default.
  const Row rows[] = {
      {actAdd, "Документ (Добавление)", true, "Сохранить", actAdd},
      {actChange, "Документ (Изменение)", true, "Сохранить", actChange},
      {actDelete, "Документ (Удаление)", true, "Удалить", actDelete},
      {actView, "Документ (Просмотр)", false, "Сохранить", actView},
      {actCopy, "Документ (Добавление)", true, "Сохранить", actCopy},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Title);
    std::unique_ptr<TTestDocEdit> w(TChildFormAvto::CreateForRecord<TTestDocEdit>(nullptr, row.Mode, nullptr));
    EXPECT_EQ(w->ResultMode, row.ResultMode);
    w->ShowPlain();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(row.Title));
    EXPECT_EQ(w->BtnOk->isVisible(), row.OkVisible);
    EXPECT_EQ(w->BtnOk->text(), QString::fromUtf8(row.OkText));
    EXPECT_EQ(w->BtnCancel->text(), QStringLiteral("Выход"));
    EXPECT_EQ(w->BtnOk->objectName(), QStringLiteral("BtnOk"));
  }
}

TEST(ChildFormAvtoTest, WindowWithoutOwnCaptionIsCalledRecord) {
  // An empty title, the class name and the class name without its leading T all count as having no
  // caption, and "Запись" stands in for them.
  for (const char* title : {"", "TTestDocEdit", "TestDocEdit"}) {
    SCOPED_TRACE(title);
    TTestDocEdit w;
    w.setWindowTitle(QString::fromUtf8(title));
    w.SetModeAndRecord(actChange, nullptr);
    w.ShowPlain();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Запись (Изменение)"));
  }
  TTestDocEdit w;
  // Set before the mode is applied, because that is when captions may be replaced. Deleting would
  // otherwise give "Документ (Удаление)", "Удалить" and "Выход".
  w.FixedCaptions = true;
  w.SetModeAndRecord(actDelete, nullptr);
  w.ShowPlain();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Документ"));
  EXPECT_EQ(w.BtnOk->text(), QStringLiteral("Сохранить")) << "fixed captions stay as designed";
  EXPECT_EQ(w.BtnCancel->text(), QStringLiteral("Отказ"));
}

TEST(ChildFormAvtoTest, KeysCancelSaveAndLeavePlainEnterToTheEditors) {
  ScriptedPrompter prompter;
  int result = -1;
  // ShowModal blocks until the window closes, so the keys to press are registered beforehand and
  // run while it is open.
  WhenModal<TTestDocEdit>([](TTestDocEdit* w) {
    Key(w->EName, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible()) << "Enter in an editor does not close the window";
    Key(w->EName, Qt::Key_F10);
  });
  {
    // This window lives in its own block and is destroyed before the second one is created, so the
    // next callback can meet only the new window.
    std::unique_ptr<TTestDocEdit> w(TChildFormAvto::CreateForRecord<TTestDocEdit>(nullptr, actChange, nullptr));
    result = w->ShowModal();
  }
  EXPECT_EQ(result, mrCancel);

  WhenModal<TTestDocEdit>([](TTestDocEdit* w) { Key(w->EName, Qt::Key_F2); });
  std::unique_ptr<TTestDocEdit> w(TChildFormAvto::CreateForRecord<TTestDocEdit>(nullptr, actChange, nullptr));
  EXPECT_EQ(w->ShowModal(), mrOk);
}

// Esc leaves as F10 does: at once when nothing waits to be saved, after the question when
// something does.
TEST(ChildFormAvtoTest, EscLeavesAsF10Does) {
  ScriptedPrompter prompter;
  for (const int mode : {actView, actChange}) {
    SCOPED_TRACE(mode);
    std::unique_ptr<TTestDocEdit> w(TChildFormAvto::CreateForRecord<TTestDocEdit>(nullptr, mode, nullptr));
    w->ShowPlain();
    Key(w->EName, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
  }
  // No answer has been queued so far; an empty list shows that neither viewing nor an unchanged
  // record led to a question.
  EXPECT_TRUE(prompter.Asked().isEmpty());
  TTestDocEdit w;
  w.SetModeAndRecord(actChange, nullptr);
  w.ShowPlain();
  // Raising the flag by hand stands for an edit, as this window has no record that could be
  // modified.
  w.PageDataChangedFlag = true;
  prompter.Answer(IDCANCEL);
  Key(w.EName, Qt::Key_Escape);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Сохранить?")});
  EXPECT_TRUE(w.isVisible()) << "\"Отмена\" stays";
  // Cancel left the window open with its change still pending, so the second Esc asks again, and
  // this time "Нет" closes it.
  prompter.Answer(IDNO);
  Key(w.EName, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

class EditWindowDbTest : public WindowDbTest {
protected:
  // Counts writes through the log table, because the document itself looks the same whether an
  // untouched record was written or not.
  int Updates() { return Count(QStringLiteral("SELECT count(*) FROM TstLog WHERE Op = 'UPDATE'")); }
  // A new document "Альфа" shown for change in W with its name typed over as "Бета"; its code.
  int ShowRenamedDoc(TTestDocEdit& W, std::unique_ptr<TTableRec>& Rec) {
    const int code = AddDocs({QStringLiteral("Альфа")}).value(0);
    Rec = DocRec(code);
    // The window works with the record through a plain pointer while Rec keeps ownership. Callers
    // declare Rec before the window so that the window is destroyed first.
    W.SetModeAndRecord(actChange, Rec.get());
    W.ShowPlain();
    // The field is changed as well as the editor, so the record counts as modified and both hold
    // the same name when the window is closed.
    Rec->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("Бета"));
    W.EName->setText(QStringLiteral("Бета"));
    return code;
  }
};

TEST_F(EditWindowDbTest, UntouchedRecordIsNotWrittenWhenOnlyChangesAreWritten) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  auto rec = DocRec(codes[0]);
  struct Row {
    const char* Name;
    const char* Typed;
    int Updates;
  };
  for (const Row& row : {Row{"untouched", "", 0}, Row{"changed", "-2", 1}}) {
    SCOPED_TRACE(row.Name);
    // The log is emptied on each pass, so the count covers just this window's save and not the
    // insert or an earlier pass.
    Admin->Exec(QStringLiteral("DELETE FROM TstLog"));
    TTestDocEdit w;
    w.UpdateChangedOnly = true;
    w.SetModeAndRecord(actChange, rec.get());
    WhenModal<TTestDocEdit>([&](TTestDocEdit* e) {
      // Typing appends to the name already shown: "Альфа" plus "-2" gives the "Альфа-2" checked at
      // the end. The empty string in the first pass types nothing.
      amb::test::typeText(e->EName, QString::fromUtf8(row.Typed));
      Key(e->EName, Qt::Key_F2);
    });
    EXPECT_EQ(w.ShowModal(), mrOk);
    EXPECT_EQ(Updates(), row.Updates);
  }
  EXPECT_EQ(DocName(codes[0]), QStringLiteral("Альфа-2"));
}

TEST_F(EditWindowDbTest, WithoutModeCheckTheNewRecordIsWrittenOnlyOnOk) {
  // Cancel goes first because it leaves the table empty. After the OK pass one document exists,
  // and the check for zero at opening would fail.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    auto rec = DocRec();
    rec->ClearValues();
    TTestDocEdit w;
    w.NoModeCheck = true;
    w.SetModeAndRecord(actAdd, rec.get());
    EXPECT_EQ(Docs(), 0) << "nothing inserted when the window opens";
    WhenModal<TTestDocEdit>([ok](TTestDocEdit* e) {
      amb::test::typeText(e->EName, QStringLiteral("Новый"));
      Key(e->EName, ok ? Qt::Key_F2 : Qt::Key_F10);
    });
    w.ShowModal();
    EXPECT_EQ(Docs(), ok ? 1 : 0);
  }
}

TEST_F(EditWindowDbTest, ClosingAChangedRecordAsksWhetherToSave) {
  GlbEditAskSave = true;
  struct Row {
    const char* Name;
    int Answer;
    bool Closed;
    const char* Stored;
  };
  const Row rows[] = {{"yes saves", IDYES, true, "Бета"}, {"no drops", IDNO, true, "Альфа"}, {"cancel stays", IDCANCEL, false, "Альфа"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    std::unique_ptr<TTableRec> rec;
    TTestDocEdit w;
    const int code = ShowRenamedDoc(w, rec);
    ScriptedPrompter prompter;
    prompter.Answer(row.Answer);
    w.close();
    ASSERT_EQ(prompter.Asked().size(), 1);
    EXPECT_EQ(prompter.Asked()[0].Text, QStringLiteral("Сохранить?"));
    EXPECT_EQ(prompter.Asked()[0].Caption, QStringLiteral("Запись была изменена"));
    // The low four bits of message box flags hold the button set; masking drops the icon and
    // default-button bits, which are not under test.
    EXPECT_EQ(prompter.Asked()[0].Flags & 0xF, MB_YESNOCANCEL);
    EXPECT_EQ(w.isVisible(), !row.Closed);
    EXPECT_EQ(DocName(code), QString::fromUtf8(row.Stored));
    if (w.isVisible()) {
      // After "cancel stays" the window is still open with a modified record. Clearing the
      // modified state lets it close without a second question, for which no answer is queued.
      rec->SetModified(false);
      w.BtnCancelClick();
    }
    // Removes the document so that the next pass starts with an empty table and its own "Альфа".
    Admin->Exec(QStringLiteral("DELETE FROM TstDoc"));
  }
  GlbEditAskSave = true;
}

// A changed record keeps "Выход": F10 and the close box ask whether to save; "Нет" drops the change, "Отмена" stays; with the question turned off the
// change is dropped without one.
TEST_F(EditWindowDbTest, LeavingAChangedRecordAsks) {
  struct Row {
    const char* Name;
    bool AskSave;
    int Answer;  // 0: nothing is asked
    bool Closed;
    const char* Stored;
  };
  const Row rows[] = {{"yes saves", true, IDYES, true, "Бета"},
                      {"no drops", true, IDNO, true, "Альфа"},
                      {"cancel stays", true, IDCANCEL, false, "Альфа"},
                      {"not asked", false, 0, true, "Альфа"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    GlbEditAskSave = row.AskSave;
    std::unique_ptr<TTableRec> rec;
    TTestDocEdit w;
    const int code = ShowRenamedDoc(w, rec);
    EXPECT_TRUE(w.BtnCancel->isEnabled());
    ScriptedPrompter prompter;
    // The dialog answer constants are nonzero, so 0 is free to mean that no question is expected,
    // and then none is prepared for.
    if (row.Answer) prompter.Answer(row.Answer);
    Key(w.EName, Qt::Key_F10);
    EXPECT_EQ(prompter.Asked().size(), row.Answer ? 1 : 0);
    if (row.Answer) {
      EXPECT_EQ(prompter.Asked()[0].Caption, QStringLiteral("Запись была изменена"));
    }
    EXPECT_EQ(w.isVisible(), !row.Closed);
    // In the "not asked" case the stored name is still "Альфа": with the question off, leaving
    // discards the change and does not save it silently.
    EXPECT_EQ(DocName(code), QString::fromUtf8(row.Stored));
    if (w.isVisible()) {
      // Only the "cancel stays" case gets here. The change is still pending, so closing asks once
      // more, and "Нет" lets the window go.
      prompter.Answer(IDNO);
      w.close();
      EXPECT_FALSE(w.isVisible()) << "the close box asks as F10 does";
    }
    Admin->Exec(QStringLiteral("DELETE FROM TstDoc"));
  }
  // The last case leaves the option off; it is global, so it is turned on again for the tests that
  // expect a question.
  GlbEditAskSave = true;
}

}  // namespace
