// Budget data documents: the list of one kind, the header window with its line pages and its
// entries, on the real test database.
#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "BuhRecords.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltNumeric.h"
#include "GridBuhRbsHdr.h"
#include "GuiTest.h"
#include "PrLimit.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"
#include "LedgerFixture.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using ledgertest::U;

namespace {

// Runs budget data documents through their real windows and checks the outcome in the database.
// The helpers insert headers and lines by plain SQL, so a document has no entries until its record
// is updated with RePost set or its window posts it. The usual order is AddHdr, then AddLine,
// which also brings the header sum up to date, then Read, so that the record carries the final
// sum, then Open. Checks read the tables through a separate query instead of trusting what the
// window shows.
class BuhRbsTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // The four accounts added to buhplan are the ones AddHdr writes into each header. The settings
    // row names accounts without their last part: 501.15 here becomes 501.15.1 in a new document.
    Admin->Exec(U("TRUNCATE BuhRbsHdr, BuhRbsLst, BuhSetAnIspBud;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, SrcFin, ByCosgu) VALUES"
                  " ('P1','501.15.1','1','ЛБО получено',0,0,2,0), ('P1','501.13.1','1','ЛБО к распределению',0,0,2,0),"
                  " ('P1','503.15.1','1','БА получено',0,0,2,0), ('P1','503.13.1','1','БА к распределению',0,0,2,0);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12, Acc503_05, Acc_503_12, Acc501_03, Acc503_03, Acc_501_14, Acc_503_14)"
                  " VALUES ('P1','501.15','501.13','503.15','503.13','501.03','503.03','501.14','503.14')"));
    // Has to follow the SQL above: the accounts were written past the application, so anything it
    // remembers of them from an earlier test must be read again.
    MarkReportAccountsStale();
  }
  void TearDown() override {
    // The list goes first because it is a window with an open data set on the test database, which
    // the base class then takes down.
    List.reset();
    LedgerTest::TearDown();
  }
  // Returns the Id of the new header. The four accounts are the same for whatever kind is passed,
  // and the sum stays 0 until AddLine runs.
  int AddHdr(int Kind, const char* Num, int Month, int Day, const char* Plan = "P1", int DebReg = 7, int CreReg = 8) {
    return Scalar(QStringLiteral("INSERT INTO BuhRbsHdr (FlgType, Plan_Id, BudCode, NumReg, DateReg, SumDoc, ZhoCode, Reg, DebReg, CreReg,"
                                 " DebLBO, CreLBO, DebBA, CreBA, Comm) VALUES (%1,'%2',5,'%3','%4',0,3,7,%5,%6,"
                                 "'501.15.1','501.13.1','503.15.1','503.13.1','') RETURNING Id")
                      .arg(Kind)
                      .arg(QLatin1String(Plan), U(Num), Iso(Month, Day))
                      .arg(DebReg)
                      .arg(CreReg))
        .toInt();
  }
  // Group 0 is posted on the header's LBO accounts, group 1 on its BA accounts. The second
  // statement sums the lines of both groups anew, so lines of 100, 40 and 25 leave 165 in the
  // header. Entries are not touched: a line added after posting has none.
  void AddLine(int Hdr, int Group, const char* Cbc, const char* Cosgu, const char* Sum) {
    Admin->Exec(QStringLiteral("INSERT INTO BuhRbsLst (HdrCode, FlgType, CBC, COSGU, SumLst) VALUES (%1,%2,'%3','%4',%5);"
                               "UPDATE BuhRbsHdr SET SumDoc=(SELECT SUM(SumLst) FROM BuhRbsLst WHERE HdrCode=%1) WHERE Id=%1")
                    .arg(Hdr)
                    .arg(Group)
                    .arg(QLatin1String(Cbc), QLatin1String(Cosgu), QLatin1String(Sum)));
  }
  // Puts the entries of one document into a single string, ordered by debit account and then by
  // sum as a number, so 40 comes before 100. A NULL in one of the joined columns makes that
  // entry's text NULL and string_agg drops it, which shows up as a missing entry.
  QString Entries(int Hdr) {
    return Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,2)||' '||DebCBC||'/'||DebCOSGU||' '||CreCBC||'/'||"
                                 "CreCOSGU||' '||Sign||Value::int||' '||to_char(DateReg,'MM-DD')||to_char(DateDoc,'MM-DD')||' '||Table_Id||'/'||HTable_Id,"
                                 " '; ' ORDER BY Deb, SumPrv) FROM BUHPROV WHERE HDoc_Id=%1")
                      .arg(Hdr));
  }
  // NonModal is set before Execute so that the test gets control back while the list is open. The
  // date filter is switched off so that it can't hide the fixture's documents. The fixture owns
  // the window: the next OpenList destroys the previous one, and a pointer kept from it is then
  // dead.
  TGridBuhRbsHdr* OpenList(int Kind) {
    List = std::make_unique<TGridBuhRbsHdr>();
    List->NonModal = true;
    List->SetKind(Kind);
    List->FltDateReg->SetIsOn(false);
    List->Execute();
    QApplication::processEvents();
    return List.get();
  }
  // The record stays with the caller. Tests declare it ahead of the window, so that at the end of
  // a test the window is destroyed first.
  std::unique_ptr<TFormBuhRbsHdr> Open(TFldsRec* Rec, int Mode) {
    std::unique_ptr<TFormBuhRbsHdr> form(TChildFormAvto::CreateForRecord<TFormBuhRbsHdr>(nullptr, Mode, Rec));
    form->show();
    QApplication::processEvents();
    return form;
  }
  // EXPECT is used because ASSERT can't return from a function with a result. A missing key
  // therefore fails the test but still hands back a record.
  std::unique_ptr<TBuhRbsHdrRec> Read(int Key) {
    auto rec = std::make_unique<TBuhRbsHdrRec>(Db->DatabaseName);
    EXPECT_TRUE(rec->ReadByKey(Variant(Key)));
    return rec;
  }
  // Clicks the tab with the mouse, so the page change takes the same path as a user's and whatever
  // the window does on it happens too. Page 0 holds the limits, page 1 the BA lines, page 2 the
  // entries.
  static void ClickTab(TFormBuhRbsHdr* Form, int Index) {
    QTabBar* bar = Form->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(Index).center());
    QApplication::processEvents();
  }
  // "Добавить" on the lines page, a line of CBC2 of 50 typed in its window and stored.
  static void AddCbc2LineOf50(TGridBuhRbsLst* Lines) {
    // The handler is registered before "Добавить" is triggered, because the line window is modal
    // and the trigger comes back only after it has closed.
    amb::test::onModal([](QWidget* Window) {
      auto* line = qobject_cast<TFormBuhRbsLst*>(Window);
      ASSERT_NE(line, nullptr) << Window->metaObject()->className();
      line->ECBC->setText(QStringLiteral("CBC2"));
      // Qt doesn't report setText as a user's edit, so the record gets the code directly and the
      // test doesn't depend on the edit passing it on.
      line->Record->FieldByName(QStringLiteral("CBC"))->SetAsString(QStringLiteral("CBC2"));
      line->ECOSGU->SetKeyValue(Variant(QStringLiteral("310")));
      line->ESumLst->setFocus();
      // The sum shows "0,00": it is typed over.
      line->ESumLst->selectAll();
      amb::test::typeText(line->ESumLst, QStringLiteral("50"));
      line->BtnOk->click();
    });
    Lines->BtnAdd->trigger();
    QApplication::processEvents();
  }
  std::unique_ptr<TGridBuhRbsHdr> List;
};

// Saving a kind-0 document posts one entry per line on the pair of its group; saving again
// after a change of the comment only posts them again.
TEST_F(BuhRbsTest, SavingPostsOneEntryPerLine) {
  // Two lines of group 0 and one of group 1, so that both account pairs are used and one of them
  // twice.
  const int hdr = AddHdr(0, "Р-1", 6, 10);
  AddLine(hdr, 0, "CBC1", "211", "100");
  AddLine(hdr, 0, "CBC2", "310", "40");
  AddLine(hdr, 1, "CBC3", "211", "25");
  auto rec = Read(hdr);
  auto form = Open(rec.get(), actChange);
  form->BtnOk->click();
  QApplication::processEvents();
  // Entries joins DateReg and DateDoc without a gap, so 10 June reads as 06-1006-10 and both dates
  // must be the header's.
  const QString date = QDate(Y, 6, 10).toString(QStringLiteral("MM-dd")).repeated(2);
  // Group 0 gives 40 and 100 on 501.15.1>501.13.1, group 1 gives 25 on 503.15.1>503.13.1. The
  // debit and the credit side both carry the line's CBC and COSGU.
  EXPECT_EQ(Entries(hdr), QStringLiteral("501.15.1>501.13.1=40.00 CBC2/310 CBC2/310 =0 %1 buhrbslst/buhrbshdr; "
                                         "501.15.1>501.13.1=100.00 CBC1/211 CBC1/211 =0 %1 buhrbslst/buhrbshdr; "
                                         "503.15.1>503.13.1=25.00 CBC3/211 CBC3/211 =0 %1 buhrbslst/buhrbshdr")
                              .arg(date));
  // Spoils each entry on purpose. A save that left the entries alone would show 1.00 three times
  // below, while 25, 40 and 100 can only come from the lines.
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET SumPrv=1 WHERE HDoc_Id=%1").arg(hdr));
  rec = Read(hdr);
  form = Open(rec.get(), actChange);
  form->EComm->setFocus();
  amb::test::typeText(form->EComm, U("только комментарий"));
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SumPrv::numeric(19,2)::text, ',' ORDER BY SumPrv) FROM BUHPROV WHERE HDoc_Id=%1").arg(hdr)),
            QStringLiteral("25.00,40.00,100.00"));
}

// The header window on each of its pages, for a person to look at.
TEST_F(BuhRbsTest, Pictures) {
  const int hdr = AddHdr(0, "Р-1", 6, 10);
  AddLine(hdr, 0, "00201040000000000500", "211", "100");
  AddLine(hdr, 0, "00201040000000000500", "310", "40");
  AddLine(hdr, 1, "00201040000000000500", "211", "25");
  auto rec = Read(hdr);
  // RePost makes Update write the entries although no field of the record has changed. Without it
  // the entries page would have nothing to show.
  rec->RePost = true;
  ASSERT_TRUE(rec->Update());
  auto form = Open(rec.get(), actChange);
  // In the order of the tabs, since the loop uses the same index for the page and for the name of
  // its picture.
  const char* names[] = {"lbo", "ba", "entries"};
  for (int page = 0; page < 3; ++page) {
    ClickTab(form.get(), page);
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/chiefacc_budget_data_%1.png").arg(QLatin1String(names[page]))));
  }
  // Taken after the loop, whose last click opened page 2, so its data set is expected to be active
  // with one entry for each of the three lines.
  auto* entries = qobject_cast<TGridParProvRbs*>(form->GetPageForm(2));
  ASSERT_NE(entries, nullptr);
  ASSERT_TRUE(entries->GetDataSet() && entries->GetDataSet()->Active());
  EXPECT_EQ(entries->GetRecordCount(), 3);
  form->BtnCancel->click();
  QApplication::processEvents();
}

// A line added on the limits page changes the header sum at once; its entry appears when the
// entries page opens.
TEST_F(BuhRbsTest, NewLineChangesTheSumAndTheEntriesOnTheEntriesPage) {
  const int hdr = AddHdr(0, "Р-1", 6, 10);
  AddLine(hdr, 0, "CBC1", "211", "100");
  auto rec = Read(hdr);
  rec->RePost = true;
  ASSERT_TRUE(rec->Update());
  // Read anew so that the window starts from the stored document and from a record on which the
  // test has not set RePost. The posting seen later is then the window's own.
  rec = Read(hdr);
  auto form = Open(rec.get(), actChange);
  auto* lines = qobject_cast<TGridBuhRbsLst*>(form->GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  amb::test::ScriptedPrompter prompter;
  AddCbc2LineOf50(lines);
  EXPECT_EQ(form->ESumDoc->text().trimmed().remove(QLatin1Char(' ')), QStringLiteral("150,00"));
  // The new line is stored and counted in the sum, but still only the entry of CBC1 exists: adding
  // a line doesn't post it.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE HDoc_Id=%1").arg(hdr)), QStringLiteral("1"));
  // Opening the entries page is what posts the document again, giving CBC2 its entry of 50.
  ClickTab(form.get(), 2);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DebCBC||'='||SumPrv::numeric(19,2), ',' ORDER BY DebCBC) FROM BUHPROV WHERE HDoc_Id=%1").arg(hdr)),
            QStringLiteral("CBC1=100.00,CBC2=50.00"));
  // What the line stored is asked about; "Да" keeps the document with it.
  prompter.Answer(IDYES);
  // The question comes up inside this click, so the answer has to be queued before it.
  form->BtnCancel->click();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts().last(), U("Сохранить?"));
  EXPECT_FALSE(form->isVisible());
}

// The entries the header posted again when the entries page opened go back with the line on
// "Нет": the document, its lines and its entries are as they were.
TEST_F(BuhRbsTest, LeavingUnsavedTakesBackTheEntriesPostedAgain) {
  const int hdr = AddHdr(0, "Р-1", 6, 10);
  AddLine(hdr, 0, "CBC1", "211", "100");
  auto rec = Read(hdr);
  rec->RePost = true;
  ASSERT_TRUE(rec->Update());
  // Holds the header sum, the lines and the entries with their keys. Rows deleted and inserted
  // again with the same values would get new keys and be noticed, so an equal string means the old
  // rows are back. The document needs a line and an entry, because one NULL part would make the
  // whole string NULL.
  const auto state = [&] {
    return Scalar(QStringLiteral("SELECT (SELECT SumDoc::numeric(19,2)::text FROM BuhRbsHdr WHERE Id=%1)||' | '||"
                                 "(SELECT string_agg(Id||':'||CBC||'='||SumLst::numeric(19,2), ',' ORDER BY Id) FROM BuhRbsLst WHERE HdrCode=%1)||' | '||"
                                 "(SELECT string_agg(KeyProv||':'||DebCBC||'='||SumPrv::numeric(19,2), ',' ORDER BY KeyProv) FROM BUHPROV WHERE HDoc_Id=%1)")
                      .arg(hdr));
  };
  const QString before = state();
  rec = Read(hdr);
  auto form = Open(rec.get(), actChange);
  auto* lines = qobject_cast<TGridBuhRbsLst*>(form->GetPageForm(0));
  ASSERT_NE(lines, nullptr);
  amb::test::ScriptedPrompter prompter;
  AddCbc2LineOf50(lines);
  ClickTab(form.get(), 2);
  // Proves that a second entry was really written. Without it, the comparison after "Нет" would
  // also pass if nothing had been posted.
  ASSERT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE HDoc_Id=%1").arg(hdr)), QStringLiteral("2")) << "posted again";
  prompter.Answer(IDNO);
  form->BtnCancel->click();
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(prompter.Texts().last(), U("Сохранить?"));
  EXPECT_EQ(state(), before);
}

// The defaults of a new document by kind; kind 3 leaves the debit centre to the user.
TEST_F(BuhRbsTest, NewDocumentTakesTheAccountsOfItsKind) {
  struct Row {
    int Kind;
    const char* Expected;
  };
  // Debit centre, then the debit and credit accounts of LBO and of BA. Kind 0 takes 501.15 to
  // 501.13 from the settings; for kinds 1 and 3 the 501.13 account moves to the debit side,
  // against 501.03 and 501.14. The 503 accounts follow the same pattern.
  const Row rows[] = {{0, "7 501.15.1 501.13.1 503.15.1 503.13.1"},
                      {1, "7 501.13.1 501.03.1 503.13.1 503.03.1"},
                      {3, "- 501.13.1 501.14.1 503.13.1 503.14.1"}};
  for (const Row& row : rows) {
    TGridBuhRbsHdr* list = OpenList(row.Kind);
    // CheckAction gets the action by reference and can change it, so a value still equal to actAdd
    // means the new document was not refused. The list's DataRec is read only after this call,
    // when it holds the defaults.
    int action = actAdd;
    list->CheckAction(action, Variant(0));
    ASSERT_EQ(action, actAdd);
    TFldsRec* rec = list->DataRec;
    const auto text = [rec](const char* F) { return rec->FieldByName(QString::fromLatin1(F))->GetAsString(); };
    const TFldRec* deb = rec->FieldByName(QStringLiteral("DebReg"));
    // An empty debit centre is written as a dash, so that it can't be mistaken for a centre
    // numbered 0.
    EXPECT_EQ((deb->IsNull() ? QStringLiteral("-") : deb->GetAsString()) + QLatin1Char(' ') + text("DebLBO") + QLatin1Char(' ') +
                  text("CreLBO") + QLatin1Char(' ') + text("DebBA") + QLatin1Char(' ') + text("CreBA"),
              QString::fromLatin1(row.Expected))
        << row.Kind;
    EXPECT_EQ(rec->FieldByName(QStringLiteral("CreReg"))->GetAsInteger(), 7);
    EXPECT_EQ(rec->FieldByName(QStringLiteral("FlgType"))->GetAsInteger(), row.Kind);
  }
}

// The list holds the documents of its kind and of the current chart only.
TEST_F(BuhRbsTest, ListShowsItsKindAndChart) {
  // The second document differs from the first only in kind and number, the third only in chart
  // and number. If either condition were lost from the list, the count would rise to 2.
  const int mine = AddHdr(0, "A", 6, 10);
  AddHdr(1, "B", 6, 10);
  AddHdr(0, "C", 6, 10, "P2");
  TGridBuhRbsHdr* list = OpenList(0);
  ASSERT_EQ(list->GetRecordCount(), 1);
  EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("Id"))->AsInteger(), mine);
}

// A deleted header takes its lines and entries along.
TEST_F(BuhRbsTest, DeletingAHeaderRemovesLinesAndEntries) {
  const int hdr = AddHdr(0, "Р-1", 6, 10);
  // A second document with the same CBC and COSGU, there to show that the deletion goes by header
  // and not by the codes of the lines.
  const int other = AddHdr(0, "Р-2", 6, 10);
  AddLine(hdr, 0, "CBC1", "211", "100");
  AddLine(other, 0, "CBC1", "211", "5");
  auto rec = Read(hdr);
  rec->RePost = true;
  ASSERT_TRUE(rec->Update());
  // Entries must exist before the deletion, or the zero count afterwards would prove nothing.
  ASSERT_FALSE(Entries(hdr).isEmpty());
  ASSERT_TRUE(rec->Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhRbsLst WHERE HdrCode=%1").arg(hdr)), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE HDoc_Id=%1").arg(hdr)), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhRbsLst WHERE HdrCode=%1").arg(other)), QStringLiteral("1"));
}

// A copy gets the source's lines without sums, once, and is refused at sum 0.
TEST_F(BuhRbsTest, CopyTakesTheLinesWithoutSumsOnce) {
  const int src = AddHdr(0, "Р-1", 6, 10);
  AddLine(src, 0, "CBC1", "211", "100");
  AddLine(src, 1, "CBC3", "211", "25");
  auto rec = Read(src);
  // Without Id the record no longer stands for the source, and the window stores it as a new
  // header. The source is known only through SourceKey, which is set before the record is handed
  // over.
  rec->FieldByName(QStringLiteral("Id"))->Clear();
  rec->FieldByName(QStringLiteral("SumDoc"))->Clear();
  auto form = std::make_unique<TFormBuhRbsHdr>();
  form->SourceKey = src;
  form->SetModeAndRecord(actCopy, rec.get());
  form->show();
  QApplication::processEvents();
  // The copy has its own Id as soon as the window is shown, before the user saves: its lines need
  // a header to belong to.
  const int copy = rec->FieldByName(QStringLiteral("Id"))->GetAsInteger();
  ASSERT_NE(copy, src);
  // Goes to the other lines page and back, so that lines copied once per page opening would appear
  // twice.
  ClickTab(form.get(), 1);
  ClickTab(form.get(), 0);
  QApplication::processEvents();
  // A dash stands for a sum that is NULL and not 0. Each line keeps its group, so the copy has one
  // line on each page.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(FlgType||' '||CBC||' '||COALESCE(SumLst::text,'-'), ', ' ORDER BY Id) FROM BuhRbsLst WHERE HdrCode=%1")
                       .arg(copy)),
            QStringLiteral("0 CBC1 -, 1 CBC3 -"));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().join(QLatin1Char('|')).contains(U("Не задана сумма")));
  EXPECT_TRUE(form->isVisible());
  // Leaving the copy takes its stored lines away as well, although the window had already written
  // them.
  form->BtnCancel->click();
  QApplication::processEvents();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhRbsLst WHERE HdrCode=%1").arg(copy)), QStringLiteral("0"));
}

// A document with entries in a closed period opens for viewing only.
TEST_F(BuhRbsTest, PostedDocumentInAClosedPeriodIsViewOnly) {
  // The document is posted while May is still open, and only then is a closing dated 1 June added.
  // The entry of 20 May lies before that date.
  const int hdr = AddHdr(0, "Р-1", 5, 20);
  AddLine(hdr, 0, "CBC1", "211", "100");
  auto rec = Read(hdr);
  rec->RePost = true;
  ASSERT_TRUE(rec->Update());
  CloseBefore(6, 1);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  rec = Read(hdr);
  auto form = Open(rec.get(), actChange);
  // The window was asked for actChange and switched to viewing by itself, after a message answered
  // with the queued OK.
  EXPECT_EQ(form->Mode, actView);
}

// Adds printing to the document tests. Finished workbooks are collected in Printed, so a test
// counts them and reads their rows as text joined with "|". ReportMenuClick takes the menu item: 1
// prints the current row, 3 the marked rows, 5 the whole list.
class LimitReportTest : public BuhRbsTest {
protected:
  void SetUp() override {
    BuhRbsTest::SetUp();
    // Removes the templates of both kinds used here, so each test starts without one and
    // StoreTemplate decides when printing becomes possible.
    Admin->Exec(U("DELETE FROM XLReportHdr WHERE Name IN ('Бюджетные данные РБС ГРБС ГАИФ', 'Расходные расписания')"));
    // Set before any StoreTemplate call, which files the template under the label of the current
    // arm.
    Arm->SetArmLabel(QStringLiteral("chiefacc"));
    prtest::KeepPrintedWorkbooks(Dir, Printed);
  }
  void TearDown() override {
    // Both hooks are global and outlive the fixture. They are put back here, while Dir and Printed
    // still exist, so that no later test prints into them or gets this test's settings answer.
    XLPrintWorkbookHook = nullptr;
    PrLimitHooks::EditSettings = FSavedHook;
    BuhRbsTest::TearDown();
  }
  // Saved while the fixture is being constructed, before a test body can replace the hook.
  std::function<bool(TFldsRec*)> FSavedHook = PrLimitHooks::EditSettings;
  // Documents A-1 and B-2 of kind 0 with a line each, the template stored, their list open.
  TGridBuhRbsHdr* OpenTwoDocuments(int& A, int& B) {
    A = AddHdr(0, "A-1", 6, 10);
    B = AddHdr(0, "B-2", 6, 11);
    AddLine(A, 0, "CBC1", "211", "1");
    AddLine(B, 0, "CBC1", "211", "2");
    StoreTemplate(0);
    // Opened last, so that the list already contains both documents when it reads its rows.
    return OpenList(0);
  }
  void StoreTemplate(int Kind) {
    TAmbQuery q;
    // Switched on before the text is assigned, so that :a, :n and :t are recognised as parameters
    // and can be given values below.
    q.SetParamCheck(true);
    q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES (:a, :n, :t)")});
    q.SetParamValue(QStringLiteral("a"), Variant(CurrentVirtualArm()->GetArmLabel()));
    q.SetParamValue(QStringLiteral("n"), Variant(BudDataKindName(Kind)));
    q.SetParamValue(QStringLiteral("t"), Variant(LimitDemoTemplate(Kind)));
    q.ExecSQL();
  }
  // The ASSERT leaves only this helper. A failed update marks the test as failed, but the test
  // goes on.
  void Post(int Hdr) {
    auto rec = Read(Hdr);
    rec->RePost = true;
    ASSERT_TRUE(rec->Update());
  }
  QTemporaryDir Dir;
  QStringList Printed;
};

// Both groups of a kind-0 document, each with the entries of its lines; a line without entries
// is still listed; the year in two digits.
TEST_F(LimitReportTest, KindZeroListsBothGroupsWithTheirEntries) {
  // Changed before the header is added, since its date is built from Y and the expected texts name
  // 2012.
  Y = 2012;
  const int hdr = AddHdr(0, "Р-5", 3, 7);
  AddLine(hdr, 0, "CBC1", "211", "100");
  AddLine(hdr, 1, "CBC3", "211", "25");
  Post(hdr);
  // Added after posting, so this line has no entries. Its 5 still counts in the group: 25 + 5
  // gives the 30 expected in the heading, while the row with entries shows 25.
  AddLine(hdr, 1, "CBC4", "310", "5");
  TGridBuhRbsHdr* list = OpenList(0);
  // Menu item 1 prints the row the list stands on, so the document is located first.
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("Id"), Variant(hdr), 0));
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  list->PrLimit->ReportMenuClick(1);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  StoreTemplate(0);
  list->PrLimit->ReportMenuClick(1);
  // One workbook after two clicks: the first, without a template, ended in its message and printed
  // nothing.
  ASSERT_EQ(Printed.size(), 1);
  const QStringList cells = prtest::SheetRows(Printed.first());
  const QString all = cells.join(QLatin1Char('\n'));
  EXPECT_TRUE(cells.contains(U("от «7» марта 2012 г."))) << all.toStdString();
  EXPECT_TRUE(cells.contains(U("к документу Бюджетные данные РБС ГРБС ГАИФ от 07.03.2012 № Р-5"))) << all.toStdString();
  // Each group starts with a heading row carrying its total, and the row right below it is the
  // first entry. The LBO group must come before the BA group.
  const int lbo = cells.indexOf(U("Доведены Лимиты бюджетных обязательств|100"));
  const int ba = cells.indexOf(U("Доведены Бюджетные ассигнования|30"));
  ASSERT_GE(lbo, 0) << all.toStdString();
  ASSERT_GT(ba, lbo) << all.toStdString();
  EXPECT_TRUE(cells.at(lbo + 1).endsWith(QStringLiteral("|100"))) << all.toStdString();
  EXPECT_TRUE(cells.at(lbo + 1).contains(QStringLiteral("501.15.1"))) << all.toStdString();
  EXPECT_TRUE(cells.at(ba + 1).contains(QStringLiteral("503.15.1"))) << all.toStdString();
  EXPECT_TRUE(cells.at(ba + 1).endsWith(QStringLiteral("|25"))) << all.toStdString();
}

// Marked rows print once each.
TEST_F(LimitReportTest, MarkedRowsPrintOnceInMarkOrder) {
  int a = 0, b = 0;
  TGridBuhRbsHdr* list = OpenTwoDocuments(a, b);
  // Marked in the reverse of the list's order, so the order of the printed workbooks shows which
  // of the two counts.
  for (int key : {b, a}) {
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("Id"), Variant(key), 0));
    // The mark goes to the row the data set stands on, hence the Locate before it.
    list->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  }
  list->PrLimit->ReportMenuClick(3);
  ASSERT_EQ(Printed.size(), 2);
  // The marks keep the list's order, whatever order they were set in.
  EXPECT_TRUE(prtest::SheetRows(Printed.at(0)).join(QLatin1Char('|')).contains(QStringLiteral("№ A-1")));
  EXPECT_TRUE(prtest::SheetRows(Printed.at(1)).join(QLatin1Char('|')).contains(QStringLiteral("№ B-2")));
}

// "All" prints every document of the list once and leaves the list on its row, enabled again.
TEST_F(LimitReportTest, AllRowsPrintAndTheListStaysOnItsRow) {
  int a = 0, b = 0;
  TGridBuhRbsHdr* list = OpenTwoDocuments(a, b);
  // On the first row: the walk through the list ends on the last.
  list->GetDataSet()->First();
  const int first = list->GetDataSet()->FieldByName(QStringLiteral("Id"))->AsInteger();
  list->PrLimit->ReportMenuClick(5);
  ASSERT_EQ(Printed.size(), 2);
  // The two sheets are searched together because their order doesn't matter here. With exactly two
  // workbooks and both numbers found, neither document was printed twice.
  const QString all = prtest::SheetRows(Printed.at(0)).join(QLatin1Char('|')) + QLatin1Char('|') +
                      prtest::SheetRows(Printed.at(1)).join(QLatin1Char('|'));
  EXPECT_TRUE(all.contains(QStringLiteral("№ A-1"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("№ B-2"))) << all.toStdString();
  EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("Id"))->AsInteger(), first);
  EXPECT_TRUE(list->isEnabled());
}

// An expense schedule asks the settings first; cancelled, nothing prints.
TEST_F(LimitReportTest, ExpenseScheduleNeedsItsSettings) {
  const int hdr = AddHdr(3, "РР-1", 6, 10);
  // One line in each group, with different codes and sums, so that each can be recognised in the
  // printed rows.
  AddLine(hdr, 1, "CBC3", "211", "25");
  AddLine(hdr, 0, "CBC1", "211", "7");
  StoreTemplate(3);
  TGridBuhRbsHdr* list = OpenList(3);
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("Id"), Variant(hdr), 0));
  // Returning false stands for the user cancelling the settings window.
  PrLimitHooks::EditSettings = [](TFldsRec*) { return false; };
  list->PrLimit->ReportMenuClick(1);
  EXPECT_TRUE(Printed.isEmpty());
  // Fills one setting and accepts. The same text must turn up on the sheet, which shows that the
  // report uses the record the hook was given.
  PrLimitHooks::EditSettings = [](TFldsRec* Settings) {
    Settings->FieldByName(QStringLiteral("GRBS"))->SetAsString(U("Управление"));
    return true;
  };
  list->PrLimit->ReportMenuClick(1);
  ASSERT_EQ(Printed.size(), 1);
  const QStringList cells = prtest::SheetRows(Printed.first());
  const QString all = cells.join(QLatin1Char('\n'));
  EXPECT_TRUE(all.contains(U("ГРБС: Управление"))) << all.toStdString();
  // Compares a whole row, codes and sum together, so a sum printed against the wrong line would
  // not pass.
  EXPECT_TRUE(cells.contains(QStringLiteral("CBC3 211|25"))) << all.toStdString();
  EXPECT_TRUE(cells.contains(QStringLiteral("CBC1 211|7"))) << all.toStdString();
}

}  // namespace
