// Pages of edit windows: page windows made on demand, mandatory pages, guarded page changes.
#include "WindowTestSupport.h"

using namespace wintest;
using amb::test::ScriptedPrompter;

namespace {

class EditPagesTest : public WindowDbTest {
protected:
  // Rows go in through Admin, not through the window under test, so a lines list that is already
  // open goes on showing its old rows until it is reopened.
  void AddLine(int Hdr, const QString& Text) {
    Admin->Rows(QStringLiteral("INSERT INTO TstLine (HdrCode, Txt) VALUES ($1, $2)"), {QString::number(Hdr), Text});
  }
  // Turns the page as a user does, with a mouse click in the middle of the tab. The click may be
  // refused, so callers check currentIndex() afterwards.
  static void ClickTab(TAmbPageControl* Pages, int Index) {
    QTest::mouseClick(Pages->tabBar(), Qt::LeftButton, Qt::NoModifier, Pages->tabBar()->tabRect(Index).center());
  }
};

// A new document whose lines page is empty is not saved: the lines page comes to the front with
// its message; with a line the save goes through.
TEST_F(EditPagesTest, EmptyMandatoryPageStopsTheSaveAndComesToTheFront) {
  auto rec = DocRec();
  rec->ClearValues();
  TTestDocPagesEdit w;
  w.SetModeAndRecord(actAdd, rec.get());
  ASSERT_EQ(Docs(), 0) << "nothing is written before Сохранить";
  int code = 0;

  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  int pageAfterRefusal = -1;
  bool openAfterRefusal = false;
  // The handler has to be set up before ShowModal, which does not return until the window is
  // closed. A failed ASSERT inside only leaves the handler, so what is checked later is copied to
  // locals whose starting values would fail the checks.
  WhenModal<TTestDocPagesEdit>([&](TTestDocPagesEdit* e) {
    EXPECT_EQ(e->Pages->currentIndex(), 0);
    ASSERT_NE(e->Lines(), nullptr) << "a mandatory page is opened with the window";
    EXPECT_TRUE(e->Lines()->IsDataSetActive());
    amb::test::typeText(e->EName, QStringLiteral("Счет 1"));
    // Ctrl+Enter is the first attempt to save. The window is on page 0 and the lines list is
    // empty, so the save is refused and the index moves from 0 to 1; both results are read at
    // once, while the window is still open.
    Key(e->EName, Qt::Key_Return, Qt::ControlModifier);
    pageAfterRefusal = e->Pages->currentIndex();
    openAfterRefusal = e->isVisible();

    // As a lines page does before its first line: the document is stored for its key.
    ASSERT_TRUE(e->SaveFromPage());
    // The key exists only after SaveFromPage has stored the document, and the two lines below need
    // it for HdrCode.
    code = rec->FieldByName(QStringLiteral("Code"))->GetAsInteger();
    AddLine(code, QStringLiteral("Бумага"));
    AddLine(code, QStringLiteral("Скрепки"));
    // Without this the list would still hold its empty result from before the two inserts, and the
    // next save would meet an empty mandatory page again.
    e->Lines()->Reopen();
    amb::test::grabPng(e, amb::test::screensFolder() + QStringLiteral("/edit-window.png"));
    // The second attempt, now with two lines. The prompter was given one answer and its texts are
    // compared as a whole list, so another message on this save would fail the test.
    Key(e, Qt::Key_F2);
  });
  EXPECT_EQ(w.ShowModal(), mrOk);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Обязательный ввод на странице Строки!")});
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(pageAfterRefusal, 1);
  EXPECT_EQ(DocName(code), QStringLiteral("Счет 1"));
}

// Adding a line to a new document stores the document first, for the key its lines hang on;
// "Выход" asks, and "Нет" takes it back.
TEST_F(EditPagesTest, APagesFirstLineStoresItsNewDocumentFirst) {
  auto rec = DocRec();
  rec->ClearValues();
  TTestDocPagesEdit w;
  w.SetModeAndRecord(actAdd, rec.get());
  // Starting at -1 keeps a handler that never ran from passing: docsBefore must become 0 and
  // docsAfter 1.
  int docsBefore = -1, docsAfter = -1;
  QString name;
  ScriptedPrompter prompter;
  prompter.Answer(IDNO);
  WhenModal<TTestDocPagesEdit>([&](TTestDocPagesEdit* e) {
    amb::test::typeText(e->EName, QStringLiteral("Счет 2"));
    ClickTab(e->Pages, 1);
    docsBefore = Docs();
    // Only the documents are counted around this call: 0 before, because turning to the lines page
    // stores nothing, and 1 after, because a line needs the key of a stored document.
    e->Lines()->BtnAdd->trigger();
    docsAfter = Docs();
    name = DocName(rec->FieldByName(QStringLiteral("Code"))->GetAsInteger());
    EXPECT_TRUE(e->BtnCancel->isEnabled()) << "what was stored is taken back, so the window can be left";
    // F10 leaves the window and brings up the question, which gets IDNO. The document counted a
    // moment ago must then be gone, so Docs() is 0 again after ShowModal.
    Key(e, Qt::Key_F10);
  });
  w.ShowModal();
  EXPECT_EQ(docsBefore, 0);
  EXPECT_EQ(docsAfter, 1);
  EXPECT_EQ(name, QStringLiteral("Счет 2"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Сохранить?")});
  EXPECT_EQ(Docs(), 0);
}

// Lines added, changed and removed by their own window while the document is open are the
// document's: "Нет" to "Сохранить?" leaves the tables as they were when the window opened, a new
// document included; "Да" keeps them.
TEST_F(EditPagesTest, LeavingADocumentUnsavedTakesBackWhatItsLinesStored) {
  // Gives all lines as one text in the order they were added, such as
  // "Альфа:Бумага,Альфа:Скрепки". string_agg over no rows is NULL, and COALESCE turns that into
  // the empty text which the "new, no" case expects.
  const auto lines = [this] {
    return Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(d.Name || ':' || l.Txt, ',' ORDER BY l.Code), '') "
                                        "FROM TstLine l JOIN TstDoc d ON d.Code = l.HdrCode"));
  };
  struct Row {
    const char* Name;
    bool Existing;
    int Answer;
    const char* Docs;
    const char* Lines;
  };
  const Row rows[] = {
      {"new, no", false, IDNO, "", ""},
      {"existing, no", true, IDNO, "Альфа", "Альфа:Бумага,Альфа:Скрепки"},
      {"existing, yes", true, IDYES, "Альфа", "Альфа:Ножницы,Альфа:Клей"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // Each case starts from empty tables. Lines go before documents because they refer to them
    // through HdrCode.
    Admin->Exec(QStringLiteral("DELETE FROM TstLine; DELETE FROM TstDoc;"));
    int code = 0;
    if (row.Existing) {
      code = AddDocs({QStringLiteral("Альфа")})[0];
      AddLine(code, QStringLiteral("Бумага"));
      AddLine(code, QStringLiteral("Скрепки"));
    }
    auto rec = DocRec(code);
    if (!row.Existing) rec->ClearValues();
    TTestDocPagesEdit w;
    w.SetModeAndRecord(row.Existing ? actChange : actAdd, rec.get());
    ScriptedPrompter prompter;
    prompter.Answer(row.Answer);
    QString whileOpen;
    WhenModal<TTestDocPagesEdit>([&](TTestDocPagesEdit* e) {
      if (!row.Existing) amb::test::typeText(e->EName, QStringLiteral("Новый"));
      ClickTab(e->Pages, 1);
      TTestLineList* list = e->Lines();
      list->EditFormClass = TFormClass::Of<TTestLineEdit>();
      // Sets up the answer for the next line window only, so it is called right before each
      // command that opens one. With a text it replaces the line's text and confirms; with nullptr
      // it just confirms, as deleting needs.
      const auto lineWindow = [](const char* Text) {
        WhenModal<TTestLineEdit>([Text](TTestLineEdit* l) {
          if (Text) {
            // Typing then replaces the old text; otherwise "Ножницы" would be added to "Скрепки"
            // when the line is changed.
            l->ETxt->selectAll();
            amb::test::typeText(l->ETxt, QString::fromUtf8(Text));
          }
          l->BtnOk->click();
        });
      };
      lineWindow("Клей");
      list->BtnAdd->trigger();
      // An existing document goes through all three operations. It starts with Бумага and Скрепки,
      // Клей is added, Бумага is deleted, and Скрепки becomes Ножницы. A changed line keeps its
      // Code, so the order by Code gives Ножницы, Клей.
      if (row.Existing) {
        // The lowest Code belongs to Бумага, which was inserted first. The key is given before
        // Reopen, so that the reopened list stands on that row when the command runs.
        list->LocateKey(Variant(Count(QStringLiteral("SELECT min(Code) FROM TstLine"))));
        list->Reopen();
        lineWindow(nullptr);
        list->BtnDelete->trigger();
        // The text is part of the condition because the newly added Клей has the highest Code of
        // all.
        list->LocateKey(Variant(Count(QStringLiteral("SELECT max(Code) FROM TstLine WHERE Txt = 'Скрепки'"))));
        list->Reopen();
        lineWindow("Ножницы");
        list->BtnChange->trigger();
      }
      // Read before the window is left: the line changes are already in the tables by now, so
      // "Нет" has to undo stored rows and not merely drop pending input.
      whileOpen = lines();
      Key(e, Qt::Key_F10);
    });
    w.ShowModal();
    EXPECT_EQ(whileOpen, row.Existing ? QStringLiteral("Альфа:Ножницы,Альфа:Клей") : QStringLiteral("Новый:Клей"));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Сохранить?")});
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COALESCE(string_agg(Name, ','), '') FROM TstDoc")), QString::fromUtf8(row.Docs));
    EXPECT_EQ(lines(), QString::fromUtf8(row.Lines));
    // Taking the changes back, or keeping them, must also raise no database error on the way.
    EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
  }
}

// The same stored document is opened once to change and once to view. The host's mode alone
// decides the list's set of actions: the full record set in the first case, and view, print and
// export in the second.
TEST_F(EditPagesTest, PageListsOfferWhatTheHostsModeAllows) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  AddLine(codes[0], QStringLiteral("Бумага"));
  struct Row {
    int Mode;
    TActionSet Actions;
  };
  for (const Row& row : {Row{actChange, RecordActionSet()}, Row{actView, MakeActionSet({actView, actPrint, actExport})}}) {
    SCOPED_TRACE(row.Mode);
    auto rec = DocRec(codes[0]);
    TTestDocPagesEdit w;
    w.SetModeAndRecord(row.Mode, rec.get());
    // ShowPlain returns with the window open, so the checks can follow in plain order without a
    // modal handler; the window is then closed through BtnCancelClick.
    w.ShowPlain();
    TTestLineList* lines = w.Lines();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Actions, row.Actions);
    EXPECT_EQ(lines->BtnAdd->isVisible(), row.Mode == actChange);
    EXPECT_TRUE(lines->BtnView->isVisible());
    EXPECT_FALSE(lines->BtnSelect->isVisible()) << "an embedded list selects nothing";
    EXPECT_EQ(lines->GetRecordCount(), 1) << "the lines of this document only";
    EXPECT_EQ(lines->MasterWindow.data(), &w);
    w.BtnCancelClick();
  }
}

// In a view the pages of a panel still turn and their lists still work; the fields beside and on
// them do not take input. Opened again to change, the same window takes input everywhere.
TEST_F(EditPagesTest, ViewTurnsThePagesOfAPanel) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  AddLine(codes[0], QStringLiteral("Бумага"));
  auto rec = DocRec(codes[0]);
  TTestDocPagesEdit w(nullptr, true);
  w.SetModeAndRecord(actView, rec.get());
  w.ShowPlain();
  EXPECT_FALSE(w.EHead->isEnabled());
  EXPECT_FALSE(w.EName->isEnabled());
  ClickTab(w.Pages, 1);
  QApplication::processEvents();
  ASSERT_EQ(w.Pages->currentIndex(), 1) << "the tab of a view turns";
  TTestLineList* lines = w.Lines();
  ASSERT_NE(lines, nullptr);
  EXPECT_TRUE(lines->BtnView->isVisible() && lines->BtnView->isEnabled()) << "the page's list works in a view";
  ClickTab(w.Pages, 0);
  QApplication::processEvents();
  EXPECT_EQ(w.Pages->currentIndex(), 0);

  // The window is still on screen when its mode changes, so the fields that the view disabled have
  // to be enabled again, not merely left as they were.
  w.SetModeAndRecord(actChange, rec.get());
  QApplication::processEvents();
  EXPECT_TRUE(w.EHead->isEnabled());
  EXPECT_TRUE(w.EName->isEnabled());
  w.BtnCancelClick();
}

// Leaving a page asks its window first: a page list whose own editor still lacks its value keeps
// the user on the page.
TEST_F(EditPagesTest, LeavingAPageAsksItsWindow) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  AddLine(codes[0], QStringLiteral("Бумага"));
  auto rec = DocRec(codes[0]);
  TTestDocPagesEdit w;
  w.SetModeAndRecord(actChange, rec.get());
  w.ShowPlain();
  TTestLineList* lines = w.Lines();
  ASSERT_NE(lines, nullptr);
  // The editor is put on the list window itself, not on the document's page. With
  // CheckMasterControls on, its missing value is what holds the user on page 1.
  auto* basis = new TTestFldEdit(QStringLiteral("Name"), lines, true);
  lines->layout()->addWidget(basis);
  lines->CheckMasterControls = true;
  w.Pages->setCurrentIndex(1);
  QApplication::processEvents();

  ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The click is refused: the index stays 1 and the one queued answer closes the message.
  ClickTab(w.Pages, 0);
  EXPECT_EQ(w.Pages->currentIndex(), 1);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Обязательный ввод!")});

  amb::test::typeText(basis, QStringLiteral("Основание"));
  // With the value typed in, the page may be left. The keyboard is used this time, and Ctrl+Tab
  // goes on from page 1 round to page 0.
  Key(w.Pages, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.Pages->currentIndex(), 0);
  w.BtnCancelClick();
}

TEST_F(EditPagesTest, HiddenPagesAreNotOpenedAndStalePagesAreReopened) {
  const QList<int> codes = AddDocs({QStringLiteral("Альфа")});
  AddLine(codes[0], QStringLiteral("Бумага"));
  {
    auto rec = DocRec(codes[0]);
    TTestDocPagesEdit w;
    // The tab is hidden before the mode is set and the window is shown, because mandatory pages
    // are opened along with the window; hidden later, the page would already have its form.
    w.Pages->setTabVisible(1, false);
    w.SetModeAndRecord(actView, rec.get());
    w.ShowPlain();
    EXPECT_EQ(w.GetPageForm(1), nullptr) << "an auto-open page on a hidden tab";
    w.BtnCancelClick();
  }
  auto rec = DocRec(codes[0]);
  TTestDocPagesEdit w;
  w.SetModeAndRecord(actView, rec.get());
  w.ShowPlain();
  w.Pages->setCurrentIndex(1);
  TTestLineList* lines = w.Lines();
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->GetRecordCount(), 1);
  // Added behind the list's back, so the count tells whether the list was read again: it stays 1
  // after the call with false and becomes 2 after the call with true.
  AddLine(codes[0], QStringLiteral("Скрепки"));
  w.SetPageRefreshNeeded(1, false);
  EXPECT_EQ(lines->GetRecordCount(), 1) << "a page that is up to date is left alone";
  w.SetPageRefreshNeeded(1, true);
  EXPECT_EQ(lines->GetRecordCount(), 2) << "the stale active page is opened again at once";
  // The reopening has been done at once, so none is left waiting for the next turn to this page.
  EXPECT_FALSE(lines->ReopenPending);
  w.BtnCancelClick();
}

}  // namespace
