// The operation window, the bulk text change of marked entries and the paired entry view, on
// the real database.
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "FormProvs.h"
#include "GridProv.h"
#include "GridProvDblClick.h"
#include "GuiTest.h"
#include "IAmbDBGrid.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

using entrytest::U;

// A plain list of the entries of document 'tst' 1.
class TTstEntryList : public TGridParProv {
  Q_OBJECT
public:
  // Q_INVOKABLE puts the constructor into the meta-object, so the class can also be created
  // through QMetaObject::newInstance. Q_OBJECT in a .cpp file needs the moc output included at the
  // end of this file, or the meta-object would be undefined at link time.
  Q_INVOKABLE explicit TTstEntryList(QWidget* Parent = nullptr) : TGridParProv(Parent) {
    SetTableId(QStringLiteral("tst"));
    SetDocTable(1);
    SetRights(RecordActionSet());
  }
};

namespace {

// Budget state outlives a single test, so it is reset on both sides of each one: a budget chosen
// in one test must not narrow what the next one sees.
class FormProvsTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    ResetBudgetState();
  }
  void TearDown() override {
    ResetBudgetState();
    EntryPagesTest::TearDown();
  }
  // Entries of document 'tst' 1 (or of Table/Doc), one per centre in Regs.
  void AddEntries(std::initializer_list<int> Regs, const char* Table = "tst", int Doc = 1) {
    // A centre may repeat: {7, 7} gives two entries that differ in nothing but the key the
    // database assigns. The four-argument arg() replaces the markers in one pass, so text inside a
    // value is not taken for a marker. The centre goes into Reg, DebReg and CreReg alike.
    for (int reg : Regs)
      Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id, NumDoc, DateDoc, DateReg, Deb, Cre, SumPrv, Comm, Table_Id, Doc_Id, HTable_Id,"
                                 " HDoc_Id, Reg, DebReg, CreReg, BudCode) VALUES ('P1','N1','%1','%1','101.1','201',10,'old','%2',%3,'%2',%3,%4,%4,%4,5)")
                      .arg(Iso(6, 1), QLatin1String(Table), QString::number(Doc), QString::number(reg)));
  }
  // Opens the operation window in Mode on a copy of the first entry of 'tst' 1 (an empty
  // record for a new operation).
  std::unique_ptr<TFormProvs> Open(int Mode) {
    // The fixture owns the record and the form gets a raw pointer to it. In the tests the form is
    // a local that dies first, and Rec can be read afterwards to see what the window wrote into
    // it.
    Rec = std::make_unique<TProvRec>(Db->DatabaseName);
    Rec->ClearValues();
    if (Mode != actAdd) {
      // The lowest key of the whole table is taken, whatever its document, so a test must add the
      // entries of 'tst' 1 before those of another document and before calling Open.
      Rec->FieldByName(QStringLiteral("KeyProv"))->SetAsInteger(Scalar(QStringLiteral("SELECT MIN(KeyProv) FROM BUHPROV")).toInt());
      EXPECT_TRUE(Rec->Read());
    } else {
      // The same date and budget as in AddEntries, so a new operation starts with values an entry
      // can take over.
      Rec->FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(D(6, 1));
      Rec->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(5);
    }
    auto form = std::make_unique<TFormProvs>();
    form->SetModeAndRecord(Mode, Rec.get());
    form->ShowPlain();
    QApplication::processEvents();
    return form;
  }
  std::unique_ptr<TProvRec> Rec;
};

// Two entries added to a new operation go when the operation is cancelled.
TEST_F(FormProvsTest, CancelledNewOperationLeavesNoEntries) {
  amb::test::ScriptedPrompter prompter;
  // A bystander entry of another document. It must survive the cancel, and the counts below leave
  // it out.
  AddEntries({7}, "other", 99);
  auto form = Open(actAdd);
  TGridProvsProv* page = form->EntriesPage();
  ASSERT_NE(page, nullptr);
  for (int i = 0; i < 2; ++i) {
    // The handler is set before PerformAction, because that call runs the modal entry window and
    // comes back after it has closed. Each pass opens one window and so needs its own handler.
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormProv*>(W);
      ASSERT_NE(f, nullptr);
      f->EDeb->setText(QStringLiteral("101.1"));
      f->ECre->setText(QStringLiteral("201"));
      f->eSumPrv->setText(QStringLiteral("5"));
      f->EDebCOSGU->setText(QStringLiteral("211"));
      f->ECreCOSGU->setText(QStringLiteral("211"));
      f->BtnOk->click();
    });
    page->PerformAction(actAdd, false);
  }
  // The window gives the operation its ids, so its entries are found by excluding 'other'. IS
  // DISTINCT FROM also counts a row whose Table_Id is NULL, which <> would pass over.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BUHPROV WHERE Table_Id IS DISTINCT FROM 'other'")), QStringLiteral("2"));
  // One distinct Doc_Id for two rows: the second entry joined the operation started by the first.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT Doc_Id) FROM BUHPROV WHERE Table_Id IS DISTINCT FROM 'other'")), QStringLiteral("1"));
  // The record handed to the window now stands on a real entry and carries the operation's total,
  // 5 + 5 = 10.
  EXPECT_NE(Rec->FieldByName(QStringLiteral("KeyProv"))->GetAsInteger(), 0);
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("SumPrv"))->GetAsCurrency(), Currency::Parse(QStringLiteral("10")));
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/operation-window.png")));
  // The answer has to be scripted before the cancel, which asks its question at once. After "No"
  // the aggregate is a single 'other'; a leftover entry would lengthen the list.
  prompter.Answer(IDNO);
  form->BtnCancelClick();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id, ',') FROM BUHPROV")), QStringLiteral("other"));
}

// A new operation whose date the clerk has not typed yet takes its first entry by the page's
// "Добавить" without a word about the empty date.
TEST_F(FormProvsTest, NewOperationWithoutADateTakesAnEntry) {
  amb::test::ScriptedPrompter prompter;
  auto form = Open(actAdd);
  // The control alone is emptied here, after Open has put 1 June into the record.
  form->EDateDoc->clear();
  TGridProvsProv* page = form->EntriesPage();
  ASSERT_NE(page, nullptr);
  // Stays empty if no window appears, so the class name check below also proves that the handler
  // ran.
  QString opened;
  amb::test::onModal([&](QWidget* W) {
    opened = QString::fromLatin1(W->metaObject()->className());
    W->close();
  });
  page->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(opened, QStringLiteral("TFormProv"));
  // Compared before the cancel, so a question asked by the cancel itself cannot be mistaken for
  // one about the date.
  EXPECT_EQ(prompter.Texts(), QStringList());
  form->BtnCancelClick();
}

TEST_F(FormProvsTest, DeletingAnOperationDeletesAllItsEntries) {
  // The window is opened on one entry of document 1, yet OK has to remove all three. Document 2
  // shows the limit of the deletion: the remaining ids must read "2", while a survivor would give
  // something like "1,2".
  AddEntries({7, 7, 7});
  AddEntries({7}, "tst", 2);
  auto form = Open(actDelete);
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Doc_Id::text, ',') FROM BUHPROV")), QStringLiteral("2"));
}

// Number and date rewrite the operation's entries; a date of a closed period is refused.
TEST_F(FormProvsTest, NumberAndDateRewriteTheEntries) {
  amb::test::ScriptedPrompter prompter;
  AddEntries({7, 7});
  // Everything before 1 May is closed, so 10 June can be posted below and 20 April cannot.
  CloseBefore(5, 1);
  auto form = Open(actChange);
  form->ENumDoc->setText(QStringLiteral("N2"));
  // Posting the field writes to the entries at once; OK is not pressed anywhere in this test, and
  // the table is read straight after the posts.
  ASSERT_TRUE(form->ENumDoc->PostToField());
  form->EDateDoc->setText(QStringLiteral("10.06.") + QString::number(Y));
  ASSERT_TRUE(form->EDateDoc->PostToField());
  // DateReg moves together with DateDoc. Both rows give the same text, so the aggregate needs no
  // ORDER BY.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(NumDoc||' '||to_char(DateDoc,'MM-DD')||' '||to_char(DateReg,'MM-DD'), ';') FROM BUHPROV")),
            QStringLiteral("N2 06-10 06-10;N2 06-10 06-10"));
  // The last entry date follows an accepted change. It is compared again after the refusal, when
  // it must still be 10 June.
  EXPECT_EQ(BuhState().LastEntryDate, D(6, 10));

  prompter.Answer(IDOK);
  form->EDateDoc->setText(QStringLiteral("20.04.") + QString::number(Y));
  // The refusal shows the message, which takes the scripted OK, and then leaves PostToField by an
  // exception. The checks after it cover what must be unchanged: the rows, the text in the control
  // and the last entry date.
  EXPECT_ANY_THROW(form->EDateDoc->PostToField());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Дата документа меньше\r\nдаты последнего закрытого периода проводок")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DISTINCT to_char(DateDoc,'MM-DD'), ';') FROM BUHPROV")), QStringLiteral("06-10"));
  EXPECT_EQ(form->EDateDoc->text(), QStringLiteral("10.06.") + QString::number(Y));
  EXPECT_EQ(BuhState().LastEntryDate, D(6, 10));
}

// A centre-20 user changes the rows of centres 5 and 20; the row of centre 30 stays marked.
TEST_F(FormProvsTest, BulkChangeKeepsRowsOutOfReachMarked) {
  // Set before the change is run, since the user's own centre decides which of the three rows may
  // be altered: 5 and 20 are within reach of 20, and 30 is not.
  Cou->CouNo = 20;
  AddEntries({5, 20, 30});
  TTstEntryList list;
  list.ShowPlain();
  list.Reopen();
  QApplication::processEvents();
  IAmbDBGrid* grid = list.GetGridIntf();
  ASSERT_EQ(list.GetRecordCount(), 3);
  TDataSet* ds = list.GetDataSet();
  // Marking works on the current row, so the data set is walked to mark all three. The cursor then
  // goes back to the first row.
  for (ds->First(); !ds->Eof(); ds->Next()) grid->SetCurrentRowSelected(true);
  ds->First();
  auto answer = [](const QString& Text, bool Tick) {
    // Captured by value, because the handler runs after this lambda has returned and its
    // parameters are gone.
    amb::test::onModal([=](QWidget* W) {
      auto* dlg = qobject_cast<TFormProvsChg*>(W);
      ASSERT_NE(dlg, nullptr);
      EXPECT_FALSE(dlg->PDeb->isVisible());
      dlg->LComm->setChecked(Tick);
      dlg->EComm->setText(Text);
      amb::test::grabPng(dlg, amb::test::screensFolder() + QStringLiteral("/entries-bulk-change.png"));
      dlg->BtnOk->click();
    });
  };
  answer(U("Новое"), true);
  EXPECT_TRUE(ChangeMarkedEntries(&list));
  // ChgDate is compared as well: it is filled on the two changed rows and stays NULL on the row of
  // centre 30, which shows that row was not written at all.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Reg||' '||Comm||' '||(ChgDate IS NOT NULL), ';' ORDER BY Reg) FROM BUHPROV")),
            U("5 Новое true;20 Новое true;30 old false"));
  // The marks of the changed rows are gone and one is left. Its bookmark is followed to prove that
  // it belongs to centre 30.
  ASSERT_EQ(grid->GetSelectedCount(), 1);
  ds->GotoBookmark(grid->GetSelectedBookmark(0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Reg"))->AsInteger(), 30);

  // With no mark the current row alone changes.
  grid->SetCurrentRowSelected(false);
  // GotoBookmark left the cursor on the row of centre 30, so that was the mark just removed.
  // Moving to the first row makes centre 5 the current one, and the next change must touch it
  // alone.
  ds->First();
  answer(U("Одна"), true);
  EXPECT_TRUE(ChangeMarkedEntries(&list));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Reg||' '||Comm, ';' ORDER BY Reg) FROM BUHPROV")), U("5 Одна;20 Новое;30 old"));
}

TEST_F(FormProvsTest, ReachOfACentre) {
  struct TCase {
    int Own;
    int Reg;
    bool Reached;
  };
  // Reach is not symmetrical between centres: 20 reaches the lower 5 but not 30, while 100 reaches
  // the higher 140 but not 99. Centre 7 has its own rows and not those of 8.
  const TCase cases[] = {{20, 5, true}, {20, 20, true}, {20, 30, false}, {100, 99, false}, {100, 100, true},
                         {100, 140, true}, {7, 7, true}, {7, 8, false}};
  for (const TCase& c : cases) {
    Cou->CouNo = c.Own;
    EXPECT_EQ(EntryWithinReach(c.Reg), c.Reached) << c.Own << " " << c.Reg;
  }
  // The switch "Ambrel" lifts the limit only for a user with rights over all centres.
  Cou->CouNo = 20;
  // Both conditions are tried apart and together: the switch alone gives no access to 30, the
  // switch with the rights row does, and the rights row without the switch does not.
  Arm->Switches << QStringLiteral("AMBREL");
  EXPECT_FALSE(EntryWithinReach(30));
  Admin->Exec(QStringLiteral("INSERT INTO CouHdrRights (Id, UsrCode, Kind) VALUES (1, %1, 2)").arg(Db->GetUserCode()));
  // The rights row went in through SQL, behind the program's back, so the rights held in memory
  // are dropped before the next check.
  ResetCouRights();
  EXPECT_TRUE(EntryWithinReach(30));
  Arm->Switches.clear();
  EXPECT_FALSE(EntryWithinReach(30));
  // The rights row and the switch are both taken back, so a later test starts with the ordinary
  // reach.
  Admin->Exec(QStringLiteral("DELETE FROM CouHdrRights"));
  ResetCouRights();
}

TEST_F(FormProvsTest, PairedViewCaption) {
  // The double space before the dash and the trailing space belong to the caption. With one list
  // its own title stands alone, without a position word.
  EXPECT_EQ(EntryListsCaption(true, true, U("Счета"), U("Платежи")), U("Счета сверху  - Платежи снизу "));
  EXPECT_EQ(EntryListsCaption(false, true, U("Счета"), U("Платежи")), U("Платежи"));
  EXPECT_EQ(EntryListsCaption(true, false, U("Счета"), U("Платежи")), U("Счета"));
  AddEntries({7});
  QString title;
  // Starts as true, the opposite of the expected value, so a handler that did not run fails the
  // check.
  bool bottomShown = true;
  amb::test::onModal([&](QWidget* W) {
    title = W->windowTitle();
    bottomShown = W->findChild<QWidget*>(QStringLiteral("pPay"))->isVisible();
    W->close();
  });
  ShowEntryListWindows(new TTstEntryList, nullptr, U("Счета"), U("Платежи"));
  EXPECT_EQ(title, U("Счета"));
  EXPECT_FALSE(bottomShown);
}

// Two drill-downs of a report, one above the other; the lists stay their drill-downs' after.
TEST_F(FormProvsTest, PairedViewOfTwoDrillDowns) {
  AddEntries({7, 7});
  TGridProvDblClick top, bottom;
  // The added entries debit 101.1 and credit 201, so the upper list finds both and the lower one,
  // asking for credit 401.10, finds none. An empty lower list must still be shown.
  top.DebAccounts = QStringLiteral("101.1");
  bottom.CreAccounts = QStringLiteral("401.10");
  QString title;
  // With -1 at the start, an empty list (0) can be told from a window that did not open.
  int topRows = -1, bottomRows = -1;
  amb::test::onModal([&](QWidget* W) {
    title = W->windowTitle();
    topRows = top.ProvList()->GetRecordCount();
    bottomRows = bottom.ProvList()->GetRecordCount();
    EXPECT_TRUE(W->findChild<QWidget*>(QStringLiteral("pPay"))->isVisible());
    amb::test::grabPng(W, amb::test::screensFolder() + QStringLiteral("/entries-paired-view.png"));
    W->close();
  });
  ShowEntryLists(&top, &bottom, U("Счет 101.1"), U("Счет 401.10"));
  EXPECT_EQ(title, U("Счет 101.1 сверху  - Счет 401.10 снизу "));
  EXPECT_EQ(topRows, 2);
  EXPECT_EQ(bottomRows, 0);
  // The drill-downs outlive the window. A list left as its child would be deleted with it, so
  // after closing the list must exist and have no parent.
  ASSERT_NE(top.ProvList(), nullptr);
  EXPECT_EQ(top.ProvList()->parentWidget(), nullptr);
}

// The book and the journal reach the operation window and the bulk change through their hooks.
TEST_F(FormProvsTest, BookHooksReachTheseWindows) {
  // Cleared first, so that finding them set afterwards proves the install call did it.
  ShowOperationWindowHook = nullptr;
  ChangeMarkedEntriesHook = nullptr;
  InstallEntryBookHooks();
  EXPECT_TRUE(ShowOperationWindowHook);
  EXPECT_TRUE(ChangeMarkedEntriesHook);
  AddEntries({7, 7});
  Rec = std::make_unique<TProvRec>(Db->DatabaseName);
  Rec->FieldByName(QStringLiteral("KeyProv"))->SetAsInteger(Scalar(QStringLiteral("SELECT MIN(KeyProv) FROM BUHPROV")).toInt());
  ASSERT_TRUE(Rec->Read());
  QString caption;
  amb::test::onModal([&](QWidget* W) {
    caption = W->windowTitle();
    qobject_cast<TFormProvs*>(W)->BtnCancelClick();
  });
  // Viewing and then cancelling reports false to the caller.
  EXPECT_FALSE(ShowOperationWindowHook(actView, Rec.get()));
  EXPECT_TRUE(caption.startsWith(U("Операция"))) << caption.toStdString();
  // The hooks are global and would stay set for later tests. SelectEntriesHook is cleared too,
  // although this test checks just the other two.
  ShowOperationWindowHook = nullptr;
  ChangeMarkedEntriesHook = nullptr;
  SelectEntriesHook = nullptr;
}

}  // namespace

#include "FormProvs_test.moc"
