// List windows run add, change, copy, view and delete through edit windows, under document locks,
// and stand on the right row afterwards.
#include "WindowTestSupport.h"

using namespace wintest;
using amb::test::ScriptedPrompter;

namespace {

class RecordActionTest : public WindowDbTest {
protected:
  // A document list shown as a plain window, edit windows of TTestDocEdit.
  std::unique_ptr<TTestDocList> ShowList(bool lockDocuments = false) {
    auto list = std::make_unique<TTestDocList>();
    list->EditFormClass = TFormClass::Of<TTestDocEdit>();
    list->LockDocuments = lockDocuments;
    list->NonModal = true;
    list->Execute();
    return list;
  }
  static int CurrentCode(TFormDataSet& list) { return list.CurrentKey().ToInt(); }
};

TEST_F(RecordActionTest, SelectorAnswersTheRowChosenWithEnter) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма")});
  TTestDocList list;
  WhenModal<TTestDocList>([](TTestDocList* w) {
    Key(w->Grid, Qt::Key_Down);
    Key(w->Grid, Qt::Key_Return);
  });
  EXPECT_EQ(list.Execute(), codes[1]);
  EXPECT_EQ(list.StoredKeyValue().ToInt(), codes[1]);
  EXPECT_FALSE(list.IsDataSetActive()) << "a selector closes its query after the show";

  WhenModal<TTestDocList>([](TTestDocList* w) { Key(w->Grid, Qt::Key_Escape); });
  EXPECT_EQ(list.Execute(), 0);
}

// A selector answers the key itself, so a chosen key 0 and Cancel both read 0 from Execute;
// ExecuteSelect tells them apart.
TEST_F(RecordActionTest, ChosenKeyZeroIsNotCancel) {
  Admin->Exec(QStringLiteral("INSERT INTO TstDoc (Code, Name) VALUES (0, 'Нулевой'), (5, 'Пятый')"));
  TTestDocList list;
  Variant key(99);
  WhenModal<TTestDocList>([](TTestDocList* w) { Key(w->Grid, Qt::Key_Return); });
  EXPECT_TRUE(list.ExecuteSelect(key));
  EXPECT_EQ(key.ToInt(), 0);

  WhenModal<TTestDocList>([](TTestDocList* w) { Key(w->Grid, Qt::Key_Escape); });
  EXPECT_FALSE(list.ExecuteSelect(key));
}

// A new record is written by "Сохранить" and by nothing before it.
TEST_F(RecordActionTest, AddWritesNothingBeforeSaveAndOkWritesIt) {
  AddDocs({QStringLiteral("Альфа")});
  auto list = ShowList();
  ASSERT_TRUE(list->isVisible());

  int whileOpen = -1;
  WhenModal<TTestDocEdit>([&](TTestDocEdit* e) {
    whileOpen = Docs();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Документ (Добавление)"));
    EXPECT_EQ(e->BtnCancel->text(), QStringLiteral("Выход"));
    EXPECT_EQ(e->ResultMode, actAdd);
    amb::test::typeText(e->EName, QStringLiteral("Набрано"));
    Key(e->EName, Qt::Key_F10);
  });
  Key(list->Grid, Qt::Key_Insert);
  EXPECT_EQ(whileOpen, 1) << "nothing is in the table while the window is open";
  EXPECT_EQ(Docs(), 1) << "nor after Выход";

  WhenModal<TTestDocEdit>([](TTestDocEdit* e) {
    amb::test::typeText(e->EName, QStringLiteral("Бета"));
    Key(e->EName, Qt::Key_Return, Qt::ControlModifier);
  });
  Key(list->Grid, Qt::Key_Insert);
  ASSERT_EQ(Docs(), 2);
  const int added = Count(QStringLiteral("SELECT max(Code) FROM TstDoc"));
  EXPECT_EQ(DocName(added), QStringLiteral("Бета"));
  EXPECT_EQ(CurrentCode(*list), added) << "the list stands on the written row";
  EXPECT_EQ(list->GetRecordCount(), 2);
}

TEST_F(RecordActionTest, ChangeWritesOnOkAndKeepsTheRow) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа"), QStringLiteral("Бета")});
  auto list = ShowList();
  Key(list->Grid, Qt::Key_Down);
  WhenModal<TTestDocEdit>([](TTestDocEdit* e) {
    EXPECT_EQ(e->EName->text(), QStringLiteral("Бета"));
    e->EName->clear();
    amb::test::typeText(e->EName, QStringLiteral("Бета-2"));
    Key(e->EName, Qt::Key_F2);
  });
  Key(list->Grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(DocName(codes[1]), QStringLiteral("Бета-2"));
  EXPECT_EQ(CurrentCode(*list), codes[1]);
}

TEST_F(RecordActionTest, CopyStartsWithAnEmptyKeyAndWritesANewRow) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  auto list = ShowList();
  bool keyEmpty = false;
  list->OnSetupEditForm = [&](QObject*, int Action, bool&) {
    keyEmpty = Action == actCopy && list->DataRec->FieldByName(QStringLiteral("Code"))->IsNull();
    return true;
  };
  WhenModal<TTestDocEdit>([](TTestDocEdit* e) {
    EXPECT_EQ(e->EName->text(), QStringLiteral("Альфа"));
    Key(e->EName, Qt::Key_F2);
  });
  Key(list->Grid, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_TRUE(keyEmpty);
  EXPECT_EQ(Docs(), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TstDoc WHERE Name = 'Альфа'")), 2);
  EXPECT_NE(CurrentCode(*list), codes[0]) << "the list stands on the copy";
}

TEST_F(RecordActionTest, DeleteStandsOnTheNextRowOrOnTheNewLastRow) {
  const QList<int> codes = AddDocs({QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("Г")});
  auto list = ShowList();
  auto deleteCurrent = [&] {
    WhenModal<TTestDocEdit>([](TTestDocEdit* e) {
      EXPECT_EQ(e->BtnOk->text(), QStringLiteral("Удалить"));
      Key(e->EName, Qt::Key_F2);
    });
    Key(list->Grid, Qt::Key_Delete);
  };
  Key(list->Grid, Qt::Key_Down);  // Б
  deleteCurrent();
  EXPECT_EQ(Docs(), 3);
  EXPECT_EQ(CurrentCode(*list), codes[2]) << "the row after the deleted one";

  list->GetDataSet()->Last();  // Г
  deleteCurrent();
  EXPECT_EQ(Docs(), 2);
  EXPECT_EQ(CurrentCode(*list), codes[2]) << "the new last row";
}

// A second workstation holds the document: the change turns into a view and says who holds it.
TEST_F(RecordActionTest, DocumentLockedElsewhereOpensForViewingWithTheHoldersName) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа"), QStringLiteral("Бета")});
  TAmbQuery other;
  other.SetDatabaseName(ConnectOther()->DatabaseName);
  TDateTime date;
  QString arm = QStringLiteral("Склад"), user = QStringLiteral("Петров");
  ASSERT_FALSE(LockDoc(&other, QStringLiteral("TstDoc"), QString::number(codes[1]), date, arm, user, true, QString()));
  // The other workstation is another program: this program's lock list does not know its lock.
  AmbLockList().Remove(QStringLiteral("TstDoc"), QString::number(codes[1]));

  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  auto list = ShowList(true);
  Key(list->Grid, Qt::Key_Down);
  bool shown = false;
  WhenModal<TTestDocEdit>([&](TTestDocEdit* e) {
    shown = true;
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Документ (Просмотр)"));
    EXPECT_TRUE(e->BtnOk->isHidden());
    EXPECT_FALSE(e->EName->isEnabled());
    Key(e->EName, Qt::Key_F10);
  });
  Key(list->Grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(shown);
  ASSERT_EQ(prompter.Texts().size(), 1);
  const QString text = prompter.Texts().first();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Запись заблокирована "))) << text.toStdString();
  // The holder is named by its login, whatever name its program gave.
  EXPECT_TRUE(text.endsWith(QStringLiteral("(amb_t_user1 Склад)"))) << text.toStdString();
  EXPECT_EQ(Locks(), 1) << "the holder keeps its lock";
  EXPECT_FALSE(list->ListLock);
}

// The edit window that takes the lock itself asks whether to view the locked document.
TEST_F(RecordActionTest, EditWindowAsksToViewADocumentLockedElsewhere) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  TAmbQuery other;
  other.SetDatabaseName(ConnectOther()->DatabaseName);
  TDateTime date;
  QString arm = QStringLiteral("Склад"), user = QStringLiteral("Петров");
  ASSERT_FALSE(LockDoc(&other, QStringLiteral("TstDoc"), QString::number(codes[0]), date, arm, user, true, QString()));
  AmbLockList().Remove(QStringLiteral("TstDoc"), QString::number(codes[0]));
  auto rec = CreateTableRec(CurrentDatabaseName(), QStringLiteral("TstDoc"), QStringLiteral("Code"), QString());
  ASSERT_TRUE(rec->ReadByKey(codes[0]));

  struct Row {
    const char* Name;
    int Answer;
    bool Opens;
  };
  for (const Row& row : {Row{"view", IDYES, true}, Row{"decline", IDNO, false}}) {
    SCOPED_TRACE(row.Name);
    ScriptedPrompter prompter;
    prompter.Answer(row.Answer);
    TTestDocEdit w;
    w.TakeLock = true;
    bool aborted = false;
    try {
      w.SetModeAndRecord(actChange, rec.get());
    } catch (const EAbort&) {
      aborted = true;
    }
    EXPECT_EQ(aborted, !row.Opens);
    if (row.Opens) {
      EXPECT_EQ(w.ResultMode, actView);
      EXPECT_EQ(w.Mode, actView);
    }
    ASSERT_EQ(prompter.Asked().size(), 1);
    const auto& q = prompter.Asked().first();
    EXPECT_EQ(q.Caption, QStringLiteral("Блокировка"));
    EXPECT_EQ(q.Flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    const QStringList lines = q.Text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << q.Text.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Запись заблокирована ")));
    EXPECT_EQ(lines[1], QStringLiteral("Пользователь: amb_t_user1"));
    EXPECT_EQ(lines[2], QStringLiteral("Программа: Склад"));
    EXPECT_EQ(lines[3], QStringLiteral("Открыть на просмотр?"));
    EXPECT_FALSE(w.LockHeld);
  }
}

// Two windows of one program on one document: the second offers the first and opens nothing.
TEST_F(RecordActionTest, SecondWindowOnTheSameDocumentSwitchesToTheOpenOne) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  auto recA = CreateTableRec(CurrentDatabaseName(), QStringLiteral("TstDoc"), QStringLiteral("Code"), QString());
  auto recB = CreateTableRec(CurrentDatabaseName(), QStringLiteral("TstDoc"), QStringLiteral("Code"), QString());
  ASSERT_TRUE(recA->ReadByKey(codes[0]));
  ASSERT_TRUE(recB->ReadByKey(codes[0]));
  QPointer<TTestDocEdit> first = new TTestDocEdit;
  first->TakeLock = true;
  first->SetModeAndRecord(actChange, recA.get());
  first->ShowPlain();
  first->showMinimized();
  ASSERT_TRUE(first->LockHeld);
  ASSERT_EQ(Locks(), 1);

  ScriptedPrompter prompter;
  prompter.AnswerYes();
  TTestDocEdit second;
  second.TakeLock = true;
  EXPECT_THROW(second.SetModeAndRecord(actChange, recB.get()), EAbort);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("С этим документом вы уже работаете\r\nПерейти на него?")});
  EXPECT_FALSE(first->isMinimized()) << "the open window comes forward";
  EXPECT_FALSE(second.LockHeld);

  // The list, too, finds the document in use here and offers a view.
  prompter.Answer(IDOK);
  auto list = ShowList(true);
  WhenModal<TTestDocEdit>([](TTestDocEdit* e) {
    EXPECT_EQ(e->Mode, actView);
    Key(e->EName, Qt::Key_F10);
  });
  Key(list->Grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("С этим документом вы уже работаете"));
  EXPECT_EQ(Locks(), 1) << "the first window's lock stays";

  Key(first, Qt::Key_F10);
  QApplication::processEvents();
  EXPECT_EQ(Locks(), 0);
  delete first.data();
}

// The window's own lock must cover the write: the row is written while the document is still
// locked, and released afterwards.
TEST_F(RecordActionTest, DocumentIsWrittenBeforeItsLockIsReleased) {
  AddDocs({QStringLiteral("Альфа")});
  auto list = ShowList(true);
  int locksWhileOpen = -1;
  WhenModal<TTestDocEdit>([&](TTestDocEdit* e) {
    locksWhileOpen = Locks();
    amb::test::typeText(e->EName, QStringLiteral("Новый"));
    Key(e->EName, Qt::Key_F2);
  });
  Key(list->Grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(locksWhileOpen, 1) << "a document is locked by its window";
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Locked FROM TstLog WHERE Op = 'UPDATE'")), QStringLiteral("1"));
  EXPECT_EQ(Locks(), 0);
}

// A write the server refuses keeps the window open, with its lock, so the user can put it right.
TEST_F(RecordActionTest, RefusedWriteKeepsTheWindowOpenAndLocked) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  struct Row {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
  };
  for (const Row& row : {Row{"add", Qt::Key_Insert, Qt::NoModifier}, Row{"change", Qt::Key_Return, Qt::ControlModifier}}) {
    SCOPED_TRACE(row.Name);
    DbErrors.clear();
    auto list = ShowList(true);
    int stayed = 0;
    int locksAfterRefusal = -1;
    WhenModal<TTestDocEdit>([&](TTestDocEdit* e) {
      e->EName->clear();
      amb::test::typeText(e->EName, QStringLiteral("плохо"));
      Key(e->EName, Qt::Key_F2);
      stayed = e->isVisible() ? 1 : 0;
      locksAfterRefusal = Locks();
      e->EName->clear();
      amb::test::typeText(e->EName, QStringLiteral("хорошо"));
      Key(e->EName, Qt::Key_F2);
    });
    Key(list->Grid, row.Key, row.Mods);
    EXPECT_EQ(DbErrors.size(), 1);
    EXPECT_EQ(stayed, 1) << "the window stays open after the refused write";
    // A new one has no row to lock yet.
    EXPECT_EQ(locksAfterRefusal, row.Key == Qt::Key_Insert ? 0 : 1) << "and keeps the document locked";
    EXPECT_EQ(Locks(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TstDoc WHERE Name = 'хорошо'")), 1);
    const QString first = QString::number(codes[0]);
    Admin->Exec(QStringLiteral("DELETE FROM TstDoc WHERE Code <> ") + first +
                QStringLiteral("; UPDATE TstDoc SET Name = 'Альфа' WHERE Code = ") + first);
  }
}

// Another workstation deleted the document while it was open here: the save tells so and the
// window stays with what was typed.
TEST_F(RecordActionTest, SavingADocumentDeletedElsewhereKeepsTheWindowAndTheTypedText) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  auto list = ShowList();
  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  bool stayed = false;
  QString typed;
  WhenModal<TTestDocEdit>([&](TTestDocEdit* e) {
    Admin->Exec(QStringLiteral("DELETE FROM TstDoc WHERE Code = ") + QString::number(codes[0]));
    e->EName->clear();
    amb::test::typeText(e->EName, QStringLiteral("Набрано"));
    Key(e->EName, Qt::Key_F2);
    stayed = e->isVisible();
    typed = e->EName->text();
    Key(e->EName, Qt::Key_F10);
  });
  Key(list->Grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(typed, QStringLiteral("Набрано"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Запись не найдена!")});
  EXPECT_EQ(Docs(), 0);
}

// A new record the server refuses (an empty name here) is not written; its window stays.
TEST_F(RecordActionTest, RefusedInsertKeepsTheWindowAndWritesNothing) {
  auto list = std::make_unique<TTestDocList>();
  list->Table = QStringLiteral("TstStrict");
  list->EditFormClass = TFormClass::Of<TTestDocEdit>();
  list->NonModal = true;
  list->Execute();
  bool stayed = false;
  WhenModal<TTestDocEdit>([&](TTestDocEdit* e) {
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TstStrict")), 0);
    Key(e->EName, Qt::Key_F2);
    stayed = e->isVisible();
    Key(e->EName, Qt::Key_F10);
  });
  list->ExecuteRecordAction(actAdd);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(DbErrors.size(), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TstStrict")), 0);
}

// The lock the list takes for a change is released however the action ends.
class TThrowingList : public TTestDocList {
public:
  bool ThrowAfterShow = false;
  bool ShowEditForm(int Action, TAmbForm* Form) override {
    const bool result = TTestDocList::ShowEditForm(Action, Form);
    if (ThrowAfterShow) throw EAmbError(QStringLiteral("сбой показа"));
    return result;
  }
};

TEST_F(RecordActionTest, ListLockIsReleasedWhenTheActionFails) {
  AddDocs({QStringLiteral("Альфа")});
  enum Way { SetupRaises, ShowRaises, CheckRefuses };
  struct Row {
    const char* Name;
    Way How;
  };
  for (const Row& row : {Row{"setup raises", SetupRaises}, Row{"show raises", ShowRaises}, Row{"check refuses", CheckRefuses}}) {
    SCOPED_TRACE(row.Name);
    TThrowingList list;
    list.EditFormClass = TFormClass::Of<TTestDocEdit>();
    list.LockDocuments = true;
    list.NonModal = true;
    list.Execute();
    int locksSeen = -1;
    auto seeLock = [&] { locksSeen = Locks(); };
    switch (row.How) {
      case SetupRaises:
        list.OnSetupEditForm = [&](QObject*, int, bool&) -> bool {
          seeLock();
          throw EAmbError(QStringLiteral("сбой настройки"));
        };
        break;
      case ShowRaises:
        list.ThrowAfterShow = true;
        WhenModal<TTestDocEdit>([&](TTestDocEdit* e) {
          seeLock();
          Key(e->EName, Qt::Key_F10);
        });
        break;
      case CheckRefuses:
        list.OnCheckAction = [&](QObject*, int, bool&) {
          seeLock();
          return false;
        };
        break;
    }
    if (row.How == CheckRefuses) EXPECT_FALSE(list.ExecuteRecordAction(actChange));
    else EXPECT_THROW(list.ExecuteRecordAction(actChange), EAmbError);
    EXPECT_EQ(locksSeen, 1) << "the list held the document during the action";
    EXPECT_EQ(Locks(), 0) << "and released it";
    EXPECT_FALSE(list.ListLock);
    EXPECT_TRUE(list.EditForm.isNull());
  }
}

TEST_F(RecordActionTest, BeforeActionMayCancelAndExecuteActionMayTakeOver) {
  AddDocs({QStringLiteral("Альфа")});
  auto list = ShowList();
  list->OnBeforeAction = [](QObject*, int& Action) { Action = actNone; };
  EXPECT_FALSE(list->ExecuteRecordAction(actAdd));
  EXPECT_EQ(Docs(), 1);

  list->OnBeforeAction = nullptr;
  int seen = 0;
  list->OnExecuteAction = [&](QObject*, int Action, bool&) {
    seen = Action;
    return true;
  };
  int changed = 0;
  list->OnDataChanged = [&](QObject*) { ++changed; };
  EXPECT_TRUE(list->ExecuteRecordAction(actDelete));
  EXPECT_EQ(seen, actDelete);
  EXPECT_EQ(Docs(), 1) << "no edit window, no delete";
  EXPECT_EQ(changed, 0);
}

TEST_F(RecordActionTest, UnreadableRecordEndsTheActionWithAMessage) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  auto list = ShowList();
  Admin->Exec(QStringLiteral("DELETE FROM TstDoc"));
  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(list->ExecuteRecordAction(actChange));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Невозможно прочитать запись!")});
  EXPECT_TRUE(list->EditForm.isNull());
  (void)codes;
}

}  // namespace

// A list reopened after an action stays on its row and keeps no old key for a later reopen.
TEST_F(RecordActionTest, ReopenAtTheCurrentRowStaysThereAndLeavesNothingPending) {
  AddDocs({QStringLiteral("Альфа"), QStringLiteral("Бета"), QStringLiteral("Гамма")});
  auto list = ShowList();
  Key(list->Grid, Qt::Key_Down);
  Key(list->Grid, Qt::Key_Down);
  const int third = CurrentCode(*list);
  list->ReopenAtCurrentRow();
  EXPECT_EQ(CurrentCode(*list), third);
  EXPECT_FALSE(list->LocatePending) << "no old key left to move the list at a later reopen";
}
