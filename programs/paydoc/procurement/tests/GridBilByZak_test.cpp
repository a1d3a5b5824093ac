// The page "СФ" of the procurement window on the real test cluster, driven through its buttons:
// the selector offers only received bills no procurement holds, with the procurement's dates
// and supplier preset; a bill is attached, copied into the item lines once and detached.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormZakHdr.h"
#include "GridBilByZak.h"
#include "GuiTest.h"
#include "LogRecAvto.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "ZakPageTestFixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Sets up five bills of which two suit procurement 8001; each of the others misses by one
// condition, be it direction, an existing link or the date. A bill that wrongly appears in the
// selector therefore points to the condition that failed.
class GridBilByZakTest : public ZakPageTestFixture {
protected:
  void SetUp() override {
    // Connect comes first because the statements below go through Admin, and the window's record
    // is opened last, when its row exists.
    Connect();
    // The bill numbers 10 and 9 are texts, chosen so that sorting as text and sorting by value
    // give different orders. The item lines of 9101 add up to its sum, 300 + 400 = 700.
    // Procurement 8001 has its own COSGU and Cbc, which the copied lines are later checked for.
    Admin->Exec(U("DELETE FROM TblToTbl; DELETE FROM ZakLst; DELETE FROM ZakHdr WHERE Id IN (8001, 8002);"
                  "DELETE FROM listnom WHERE KeyBill BETWEEN 9101 AND 9105; DELETE FROM bill WHERE keybill BETWEEN 9101 AND 9105;"
                  "DELETE FROM Firm WHERE code IN (9501, 9502);"
                  "INSERT INTO Firm (code, shifr, name, del, path) VALUES (9501, 'ПОСТ', 'ООО Поставщик', 0, '\\'), (9502, 'ДР', 'ООО Другой', 0, '\\');"
                  "INSERT INTO ZakHdr (Id, NumReg, DateReg, DateBeg, DateEnd, SupCode, COSGU, Cbc, TypeCode) VALUES"
                  " (8001, 11, '2026-03-01', '2026-03-01', '2026-03-31', 9501, '310', '90101130000000000244', 1),"
                  " (8002, 12, '2026-03-02', NULL, NULL, NULL, '225', '111', 1);"
                  // 9101 and 9102 received from the supplier in March; 9103 sent by us; 9104 held by
                  // procurement 8002; 9105 received in April.
                  "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SprRec, CodeRec, SumPrc, SumPay) VALUES"
                  " (9101, 1, '10', '2026-03-05', 1, 9501, 700, 0), (9102, 1, '9', '2026-03-06', 1, 9501, 50, 50),"
                  " (9103, 0, '1', '2026-03-07', 1, 9501, 1, 0), (9104, 1, '2', '2026-03-08', 1, 9501, 2, 0),"
                  " (9105, 1, '3', '2026-04-02', 1, 9501, 3, 0);"
                  "INSERT INTO TblToTbl (DstId, DstTbl, SrcId, SrcTbl) VALUES (9104, 'bill', 8002, 'zakhdr');"
                  "INSERT INTO listnom (keylsn, KeyBill, CodeNom, Descr, Quantity, Cost, SumAll) VALUES"
                  " (9401, 9101, NULL, 'А4', 2, 150, 300), (9402, 9101, NULL, 'А3', 1, 400, 400)"));
    ASSERT_TRUE(OpenOn(8001));
  }
  // The rows of the page as "number|sum", the totals row as "ИТОГО:|sum".
  static QStringList Rows(TGridBilByZak* Page) {
    QStringList rows;
    TDataSet* ds = Page->GetDataSet();
    // This walk leaves the cursor at the end of the list. A test that goes on to use a button of
    // the page must first locate its bill again.
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << (ds->FieldByName(QStringLiteral("IsAll"))->AsInteger() == 1 ? ds->FieldByName(QStringLiteral("DateReg"))->DisplayText()
                                                                           : ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed()) +
                  QLatin1Char('|') + ds->FieldByName(QStringLiteral("SumPrc"))->AsString();
    return rows;
  }
};

// Follows one bill through the whole cycle on a single open window, so each step relies on the
// state the step before it left. The page is checked through its rows and the tables through
// Scalar, which shows that a change reached the database and not just the screen.
TEST_F(GridBilByZakTest, AttachCopyAndDetachThroughThePage) {
  TFormZakHdr form;
  ShowChanging(form);
  QTabBar* bar = form.Pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form.Pages->indexOf(form.PgBil)).center());
  QApplication::processEvents();
  auto* page = form.PgBil->findChild<TGridBilByZak*>();
  ASSERT_NE(page, nullptr);
  // The totals row stands even without bills.
  EXPECT_EQ(Rows(page), QStringList{U("ИТОГО:|")});
  EXPECT_EQ(page->BtnAdd->text(), U("Присоединить"));
  EXPECT_EQ(page->BtnDelete->text(), U("Отсоединить"));
  EXPECT_EQ(page->BtnCopy->text(), U("В спецификации"));
  // With the totals row alone there is no bill to copy, so the button must be off.
  EXPECT_FALSE(page->BtnCopy->isEnabled());

  QStringList offered;
  // Registered before BtnAdd is triggered, because the selector is modal and the trigger does not
  // return until it closes. What the selector offered is collected in a variable outside the
  // handler and compared afterwards.
  amb::test::onModal([&](QWidget* W) {
    auto* selector = qobject_cast<TGridBilNoZak*>(W);
    ASSERT_NE(selector, nullptr) << W->metaObject()->className();
    // Both date bounds and the supplier come from procurement 8001, which has all three filled in.
    EXPECT_TRUE(selector->FltDateReg->MinOn());
    EXPECT_TRUE(selector->FltDateReg->MaxOn());
    EXPECT_TRUE(selector->FltCodeRec->GetIsOn());
    TDataSet* ds = selector->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("IsAll"))->AsInteger() == 0) offered << ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed();
    // When the bill is not there, the selector must still be closed, or the trigger that opened it
    // would never return. ADD_FAILURE records the failure without leaving the handler, so reject
    // is reached.
    if (!ds->Locate(QStringLiteral("KeyBill"), Variant(9101), 0)) {
      ADD_FAILURE() << "bill 9101 not offered";
      selector->reject();
      return;
    }
    selector->BtnSelect->trigger();
  });
  page->BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(page->GetDataSet()->FieldByName(QStringLiteral("KeyBill"))->AsInteger(), 9101) << "the list stands on the attached bill";
  // Received, unattached, of March; numbers sort by value.
  EXPECT_EQ(offered, (QStringList{QStringLiteral("10"), QStringLiteral("9")}));
  // In a link row the bill is the destination and the procurement the source. Bill 9104 is linked
  // to 8002 in the same way, so the query names its SrcId.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(DstId::text, ',') FROM TblToTbl WHERE SrcId=8001 AND SrcTbl='zakhdr'")), QStringLiteral("9101"));
  EXPECT_EQ(Rows(page), (QStringList{QStringLiteral("10|700"), U("ИТОГО:|700")}));
  // Rows has just moved the cursor to the end; the picture should show the list standing on the
  // bill.
  ASSERT_TRUE(page->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(9101), 0));
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/paydoc_procurement_bills.png")));

  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(page->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(9101), 0));
  // Two answers for two triggers: each press of the copy button shows one message, first the
  // success and then the refusal.
  prompter.Answer(IDOK).Answer(IDOK);
  page->BtnCopy->trigger();
  page->BtnCopy->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Ок"), U("Номенклатура из СФ уже экспортировалась в закупку!")}));
  // Two lines and not four show that the second press wrote nothing. The descriptions come from
  // the bill's lines, while 310 and the long code are those of the procurement. Sorting by Descr
  // puts А3 first although А4 was inserted first.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Descr || '/' || COSGU || '/' || Cbc, ',' ORDER BY Descr) FROM ZakLst WHERE HdrCode=8001")),
            U("А3/310/90101130000000000244,А4/310/90101130000000000244"));

  prompter.Clear();
  prompter.AnswerYes();
  ASSERT_TRUE(page->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(9101), 0));
  page->BtnDelete->trigger();
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Отмечено записей: 1.\rУдалить их все?")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TblToTbl WHERE SrcId=8001")), QStringLiteral("0"));
  // The link is gone, but the bill itself must stay: the prompt speaks of deleting, yet only the
  // attachment is removed.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM bill WHERE keybill=9101")), QStringLiteral("1"));
  EXPECT_EQ(Rows(page), QStringList{U("ИТОГО:|")});
  // Left unsaved, what the page did is asked about, and "Нет" leaves the procurement unlinked as
  // it opened.
  prompter.Clear();
  prompter.AnswerNo();
  form.BtnCancel->click();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TblToTbl WHERE SrcId=8001")), QStringLiteral("0"));
}

// A procurement without dates and supplier opens the selector with those fields off.
TEST_F(GridBilByZakTest, NoDatesNoSupplierNoPresets) {
  TGridBilNoZak selector;
  // Empty dates and supplier 0 stand for a procurement such as 8002, where these fields are NULL.
  selector.Preset(TDateTime(), TDateTime(), 0);
  EXPECT_FALSE(selector.FltDateReg->MinOn());
  EXPECT_FALSE(selector.FltDateReg->MaxOn());
  EXPECT_FALSE(selector.FltCodeRec->GetIsOn());
  // No handler is set up here to answer a dialog, so the filter question is switched off before
  // the list opens.
  selector.AskFilter = false;
  selector.Reopen();
  QStringList offered;
  TDataSet* ds = selector.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("IsAll"))->AsInteger() == 0) offered << ds->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed();
  // Bill 9105 of April carries number 3. It was left out by the date bounds in the other test and
  // must appear now that they are off.
  EXPECT_TRUE(offered.contains(QStringLiteral("3")));
  // Number 1 was sent by us and number 2 is held by 8002, so they stay out whatever the filter
  // says. The comparison is by whole number, so the offered 10 does not count as 1.
  for (const char* none : {"1", "2"}) EXPECT_FALSE(offered.contains(QLatin1String(none))) << none;
}

}  // namespace
