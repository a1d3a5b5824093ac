// Documents of typical operations: the entries the database makes for them, their list and
// their edit window, on the real database.
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "ComponentUtils.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EntryPagesFixture.h"
#include "FldEdit.h"
#include "FltNumeric.h"
#include "GridBuhDoc.h"
#include "LibMainHooks.h"
#include "MenuBuh.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using entrytest::U;

namespace {

class GridBuhDocTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    ResetBudgetState();
    // The codes are given by hand because the tests name templates 1 and 2 directly. Template 1
    // has two lines and template 2 has one, so switching between them also changes the number of
    // entries. The account marks are in mixed case on purpose.
    Admin->Exec(U("TRUNCATE BuhOperDoc;"
                  "INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (1,'P1','1','Поступление'), (2,'P1','2','Списание');"
                  "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm, DebCOSGU) VALUES"
                  " (10, 1,'дб','Кр','%',18,'НДС','310'), (11, 1,'ДБ','201','/',0,'Делим на ноль',NULL),"
                  " (20, 2,'401.10','КР','*',2,'Двойная',NULL)"));
  }
  void TearDown() override {
    ResetBudgetState();
    EntryPagesTest::TearDown();
  }
  // A new document of Template for Sum, written through its record.
  int NewDoc(int Template, const char* Sum, const char* Table = "BuhOperDoc") {
    // Written through the record, as the program does it, and not by plain SQL. DateReg is a day
    // later than DateDoc, so the entries show which of the two they took.
    TBODTableRec rec(Db->DatabaseName);
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("NumDoc"))->SetAsString(QStringLiteral("Д-1"));
    rec.FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(D(6, 1));
    rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(D(6, 2));
    rec.FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::Parse(QLatin1String(Sum)));
    rec.FieldByName(QStringLiteral("Deb"))->SetAsString(QStringLiteral("101.1"));
    rec.FieldByName(QStringLiteral("Cre"))->SetAsString(QStringLiteral("201"));
    rec.FieldByName(QStringLiteral("OperCode"))->SetAsInteger(Template);
    rec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(5);
    rec.FieldByName(QStringLiteral("Table_Id"))->SetAsString(QLatin1String(Table));
    rec.FieldByName(QStringLiteral("HTable_Id"))->SetAsString(QLatin1String(Table));
    EXPECT_TRUE(rec.Insert());
    // Insert has put the new key into the record by now; the tests use it to find the entries.
    return rec.FieldByName(QStringLiteral("Code"))->GetAsInteger();
  }
  // Deb>Cre=Sum centres/date/number/ids of the entries of document Code.
  QString DocEntries(int Code) {
    // One NULL in a || chain makes the whole text NULL, and string_agg skips NULLs, so an entry
    // without DebCOSGU would vanish from the result; COALESCE turns it into '-'. Ordering by key
    // keeps the entries in the order they were made.
    return Scalar(QStringLiteral("SELECT string_agg(Deb||'>'||Cre||'='||SumPrv::numeric(19,2)||' '||Reg||DebReg||CreReg||' '||"
                                 "to_char(DateReg,'MM-DD')||' '||NumDoc||' '||Table_Id||Doc_Id||'/'||HTable_Id||HDoc_Id||' '||"
                                 "COALESCE(DebCOSGU,'-')||' '||BudCode, '; ' ORDER BY KeyProv) FROM BUHPROV WHERE OperDocCode=") +
                  QString::number(Code));
  }
};

// Writing the document makes its entries: "ДБ"/"КР" in any case stand for its own accounts,
// "%" 18 takes 18 percent, "/" 0 gives 0; its own centre, dates, number, ids and budget.
TEST_F(GridBuhDocTest, DocumentMakesTheEntriesOfItsTemplate) {
  const int code = NewDoc(1, "1000.00");
  const QString c = QString::number(code);
  // Template 1 on 1000.00: the first line gives 1000 * 18 / 100 = 180.00, the second divides by 0
  // and gives 0.00. "777" is Reg, DebReg and CreReg side by side, 06-02 is DateReg, and the table
  // id arrives in lower case.
  EXPECT_EQ(DocEntries(code), QStringLiteral("101.1>201=180.00 777 06-02 Д-1 buhoperdoc%1/buhoperdoc%1 310 5; "
                                             "101.1>201=0.00 777 06-02 Д-1 buhoperdoc%1/buhoperdoc%1 - 5")
                                  .arg(c));
  // Having no parent document, the row carries its own code in both id columns.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Doc_Id||'/'||HDoc_Id FROM BuhOperDoc")), c + QLatin1Char('/') + c);

  // Another centre's entries keep their centre when the template changes them.
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET Reg=9, DebReg=9, CreReg=9"));
  // Template 2 has a single line, so two entries become one: 50 * 2 = 100.00, with debit 401.10
  // from the template and credit 201 from the document. The centre stays 9, not the user's 7.
  Admin->Exec(QStringLiteral("UPDATE BuhOperDoc SET OperCode=2, SumDoc=50"));
  EXPECT_EQ(DocEntries(code), QStringLiteral("401.10>201=100.00 999 06-02 Д-1 buhoperdoc%1/buhoperdoc%1 - 5").arg(c));
  // An update that changes nothing leaves the entries as they are.
  const QString keys = Scalar(QStringLiteral("SELECT string_agg(KeyProv::text, ',') FROM BUHPROV"));
  // Keys are compared and not contents: entries deleted and made again would look the same but
  // have new keys.
  Admin->Exec(QStringLiteral("UPDATE BuhOperDoc SET SumDoc=SumDoc"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyProv::text, ',') FROM BUHPROV")), keys);

  Admin->Exec(QStringLiteral("DELETE FROM BuhOperDoc"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BUHPROV")), QStringLiteral("0"));
}

// Half a ten-thousandth goes to the even neighbour; another document's entries stay.
TEST_F(GridBuhDocTest, SumsRoundHalfToEvenAndDocumentsKeepApart) {
  Admin->Exec(U("INSERT INTO buhhoper (code, Plan_Id, name) VALUES (3,'P1','Доли');"
                "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value) VALUES (30, 3,'ДБ','КР','%',50), (31, 3,'ДБ','КР','*',1.5)"));
  // For 0.0001 the exact results are 0.00005 and 0.00015, which become 0.0000 and 0.0002. For
  // 0.0003 they are 0.00015 and 0.00045, which become 0.0002 and 0.0004. Rounding halves up would
  // give 0.0001 and 0.0005 at the two ends.
  Admin->Exec(QStringLiteral("INSERT INTO BuhOperDoc (Code, OperCode, SumDoc, Deb, Cre) VALUES (1, 3, 0.0001, '1', '2'), (2, 3, 0.0003, '1', '2')"));
  auto sums = [&](int Code) {
    return Scalar(QStringLiteral("SELECT string_agg(SumPrv::text, ' ' ORDER BY KeyProv) FROM BUHPROV WHERE OperDocCode=") + QString::number(Code));
  };
  EXPECT_EQ(sums(1), QStringLiteral("0.0000 0.0002"));
  EXPECT_EQ(sums(2), QStringLiteral("0.0002 0.0004"));
}

TEST_F(GridBuhDocTest, ListFollowsChartBudgetAndOwnership) {
  NewDoc(1, "10");
  const int other = NewDoc(2, "20", "OfCard");
  // Neither row has a template, so the budget 6 document must be listed with an empty template
  // name. The P2 document must not be listed at all.
  Admin->Exec(U("INSERT INTO BuhOperDoc (Plan_Id, NumDoc, BudCode, Table_Id, HTable_Id) VALUES ('P2','Чужой план',5,'buhoperdoc','buhoperdoc'),"
                " ('P1','Бюджет 6',6,'buhoperdoc','buhoperdoc')"));
  TGridBuhDoc list;
  // No filter window may open here, and the date filter is off because the documents are dated in
  // June.
  list.AskFilter = false;
  list.FltDateReg->SetIsOn(false);
  auto rows = [&] {
    // The query is closed and built again on every call, so a budget chosen in between takes
    // effect. Sorting the result keeps the test free of the list's own order.
    list.SetQueryActive(false);
    list.BuildQuery();
    RunQuery(list.qSelect, true);
    QStringList out;
    for (list.qSelect->First(); !list.qSelect->Eof(); list.qSelect->Next())
      out << list.qSelect->FieldByName(QStringLiteral("NumDoc"))->AsString() + QLatin1Char('/') +
                 list.qSelect->FieldByName(QStringLiteral("HboName"))->AsString();
    list.qSelect->Close();
    out.sort();
    return out;
  };
  EXPECT_EQ(rows(), (QStringList{U("Бюджет 6/"), U("Д-1/Поступление"), U("Д-1/Списание")}));
  EXPECT_EQ(list.ListCaption(), U("Документы типовых операций"));
  // With a budget chosen, the budget 6 document leaves the list and the caption gains a part in
  // brackets.
  SetCurrentBudCode(5);
  EXPECT_EQ(rows(), (QStringList{U("Д-1/Поступление"), U("Д-1/Списание")}));
  EXPECT_TRUE(list.ListCaption().startsWith(U("Документы типовых операций (")));

  // Add only with a budget; another workstation's document opens for viewing whatever was asked.
  list.SetDataSet(list.qSelect);
  list.DataRec = list.CreateRecord();
  for (int budget : {0, 5}) {
    SetCurrentBudCode(budget);
    int action = actAdd;
    // CheckAction changes the action through its argument: without a budget the add becomes
    // actNone. When it allows the add it also fills the record, which is checked after the loop,
    // where the last budget was 5.
    list.CheckAction(action, Variant(0));
    EXPECT_EQ(action, budget == 0 ? int(actNone) : int(actAdd)) << budget;
  }
  EXPECT_EQ(list.DataRec->FieldByName(QStringLiteral("HTable_Id"))->GetAsString(), QStringLiteral("buhoperdoc"));
  EXPECT_EQ(list.DataRec->FieldByName(QStringLiteral("BudCode"))->GetAsInteger(), 5);
  for (int asked : {int(actChange), int(actDelete), int(actCopy)}) {
    static_cast<TTableRec*>(list.DataRec)->ClearValues();
    list.DataRec->FieldByName(QStringLiteral("Code"))->SetAsInteger(other);
    // The record is read afresh for each action, because CheckAction judges the document by it.
    // This one was written with the table id "OfCard", so changing, deleting and copying all turn
    // into viewing.
    ASSERT_TRUE(static_cast<TTableRec*>(list.DataRec)->Read());
    int action = asked;
    list.CheckAction(action, Variant(other));
    EXPECT_EQ(action, int(actView)) << asked;
  }
  // The test frees the record it had the list create and clears the pointer, so the list does not
  // keep an address of freed memory.
  delete list.DataRec;
  list.DataRec = nullptr;
}

// The window saves the document as soon as the template is chosen and shows the new entries;
// a closed entry date is refused and nothing is saved.
TEST_F(GridBuhDocTest, WindowSavesOnChangeAndShowsTheEntries) {
  amb::test::ScriptedPrompter prompter;
  SetCurrentBudCode(5);
  const int code = NewDoc(1, "1000");
  TBODTableRec rec(Db->DatabaseName);
  rec.FieldByName(QStringLiteral("Code"))->SetAsInteger(code);
  ASSERT_TRUE(rec.Read());
  TFormBuhDoc form;
  form.SetModeAndRecord(actChange, &rec);
  form.ShowPlain();
  QApplication::processEvents();
  TGridBuhDocProv* page = form.EntriesPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetRecordCount(), 2);
  // These entries come from the template, so the page offers neither adding nor deleting them.
  EXPECT_FALSE(InActionSet(actAdd, page->Actions));
  EXPECT_FALSE(InActionSet(actDelete, page->Actions));

  form.EMainOper->setFocus();
  form.EMainOper->clear();
  // Typed key by key into an emptied, focused field, as a clerk would do it. The table is then
  // read without pressing OK, which proves the save on choice.
  amb::test::typeText(form.EMainOper, QStringLiteral("2"));
  ASSERT_TRUE(form.EMainOper->IsValid());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT OperCode FROM BuhOperDoc")), QStringLiteral("2"));
  EXPECT_EQ(page->GetRecordCount(), 1);
  // Template 2 doubles the sum: 1000 * 2 = 2000 in one entry, where the page had two before.
  EXPECT_EQ(page->EntriesTotal, Currency::Parse(QStringLiteral("2000")));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/typical-operation-document.png")));

  // Everything before 1 July is closed now, which covers both the new date, 15 June, and the
  // stored one, 2 June.
  CloseBefore(7, 1);
  prompter.Answer(IDOK);
  form.EDateReg->setText(QStringLiteral("15.06.") + QString::number(Y));
  form.EDateReg->PostToField();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Дата документа меньше даты\nпоследнего закрытого периода проводок")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT to_char(DateReg,'MM-DD') FROM BuhOperDoc")), QStringLiteral("06-02"));
  // Validating the record is refused as well, and needs an answer of its own scripted beforehand.
  prompter.Answer(IDOK);
  EXPECT_FALSE(form.ValidateRecord());
}

// A new document is written when its window opens and again as soon as its template is chosen,
// its entries taking the own centre; cancelled, it goes with them.
TEST_F(GridBuhDocTest, NewDocumentWrittenOnTemplateAndCancelledAway) {
  amb::test::ScriptedPrompter prompter;
  SetCurrentBudCode(5);
  TGridBuhDoc list;
  list.DataRec = list.CreateRecord();
  // The order matters: ClearValues comes before CheckAction, which fills in the table id and
  // budget, and clearing later would wipe them out again.
  static_cast<TTableRec*>(list.DataRec)->ClearValues();
  int action = actAdd;
  list.CheckAction(action, Variant(0));
  ASSERT_EQ(action, int(actAdd));
  // Sum and accounts go in before the template is chosen, since the entries are made from them at
  // that moment: 100 * 18 / 100 = 18.00 and, for the division by 0, 0.00.
  list.DataRec->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::Parse(QStringLiteral("100")));
  list.DataRec->FieldByName(QStringLiteral("Deb"))->SetAsString(QStringLiteral("101.1"));
  list.DataRec->FieldByName(QStringLiteral("Cre"))->SetAsString(QStringLiteral("201"));
  {
    // The form lives in an inner block so that it is destroyed before the record it works on is
    // deleted below.
    TFormBuhDoc form;
    form.SetModeAndRecord(actAdd, list.DataRec);
    form.ShowPlain();
    QApplication::processEvents();
    form.EMainOper->setText(QStringLiteral("1"));
    ASSERT_TRUE(form.EMainOper->IsValid());
    const QString code = Scalar(QStringLiteral("SELECT Code FROM BuhOperDoc"));
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SumPrv::numeric(19,2)||' '||Reg||DebReg||CreReg, ';' ORDER BY KeyProv) FROM BUHPROV")),
              QStringLiteral("18.00 777;0.00 777"));
    EXPECT_EQ(form.EntriesPage()->GetRecordCount(), 2);
    prompter.Answer(IDNO);
    form.BtnCancelClick();
    QApplication::processEvents();
  }
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BuhOperDoc")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BUHPROV")), QStringLiteral("0"));
  delete list.DataRec;
  list.DataRec = nullptr;
}

// From the accounting menu: the filter first, then the list of the current chart's documents.
TEST_F(GridBuhDocTest, OpenedFromTheMenuFilterFirst) {
  // Installed before the menu is used, so that its items can reach the windows behind them.
  InstallLibMainHooks();
  NewDoc(1, "1000");
  NewDoc(2, "30");
  TmenuBuh menu;
  menu.show();
  QApplication::processEvents();
  // All three start with values the final checks reject, so the test fails if the list does not
  // open.
  int rows = -1;
  QString title;
  bool addEnabled = true;
  // Two modal windows follow one another, so the handlers are nested: the one for the list is set
  // while the filter is still open, before F2 accepts the filter and lets the list appear.
  amb::test::onModal([&](QWidget* Filter) {
    amb::test::onModal([&](QWidget* W) {
      auto* list = qobject_cast<TGridBuhDoc*>(W);
      if (list) {
        rows = list->GetRecordCount();
        title = list->windowTitle();
        addEnabled = GetComponentEnabled(list->BtnAdd);
        amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/typical-operation-documents.png"));
      }
      // Closed whatever window it is; otherwise trigger() below would not return and the test
      // would hang.
      W->close();
    });
    // The documents were written in June: the date filter is switched off.
    if (auto* list = qobject_cast<TGridBuhDoc*>(menu.findChild<TGridBuhDoc*>())) list->FltDateReg->SetIsOn(false);
    QTest::keyClick(Filter, Qt::Key_F2);
  });
  menu.NGBuhDoc->trigger();
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(title, U("Документы типовых операций"));
  // No budget is chosen in this test, so adding is disabled, in line with CheckAction refusing it.
  EXPECT_FALSE(addEnabled);
}

}  // namespace
