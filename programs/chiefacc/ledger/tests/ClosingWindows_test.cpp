// The windows around the closings: the balances list and its date filter, the choice of the
// closing to delete, the closing history, and the checks of lost balances and entries.
#include "AmbDBGrid.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltString.h"
#include "GridChkOst.h"
#include "GridDateOst.h"
#include "GuiTest.h"
#include "BuhOst.h"
#include "LedgerFixture.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QApplication>

using ledgertest::U;

namespace {

class ClosingWindowsTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // The history test expects exactly its own three rows, so earlier ones are cleared.
    Admin->Exec(QStringLiteral("TRUNCATE BuhPlanHst"));
  }
  void TearDown() override {
    LedgerTest::TearDown();
    // The budget state outlives the fixture object, so it is reset to keep one test's references
    // out of the next.
    ResetBudgetState();
  }
  // One text per row: the fields named, "|"-joined, as the grid shows them.
  static QStringList Shown(TGridCustomDataSet* List, const QStringList& Fields) {
    QStringList rows;
    TDataSet* ds = List->GetDataSet();
    // The walk leaves the cursor at the end of the data, so a caller that needs a particular row
    // must position it again.
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells;
      for (const QString& f : Fields) cells << ds->FieldByName(f)->DisplayText().trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  void Balance(const char* Plan, const char* Path, int Month, int Day, int Bud, const char* Deb, const char* Cosgu = "") {
    // The credit side is always 0, and Deb goes in unquoted, so it must be a valid SQL number.
    // Each arg call fills the lowest markers still left: first %1 to %3, then %4, then %5 and %6.
    Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg) VALUES"
                               " ('%1','%2','%3',%4,7,'CBC1','%5',%6,0)")
                    .arg(QLatin1String(Plan), QLatin1String(Path), Iso(Month, Day))
                    .arg(Bud)
                    .arg(QLatin1String(Cosgu), QLatin1String(Deb)));
  }
};

TEST_F(ClosingWindowsTest, BalancesListShowsTheLatestClosingOfTheChartAndBudget) {
  // Only chart P1 with budget 5 should show. The 99 differs by budget alone and the 77 by chart,
  // and the latter has the newest date, so a missing chart condition would change the chosen date.
  Balance("P1", "201", 1, 1, 5, "10");
  Balance("P1", "201", 3, 1, 5, "30");
  Balance("P1", "101.1", 3, 1, 5, "5", "310");
  Balance("P1", "201", 3, 1, 6, "99");
  Balance("P2", "101.1", 4, 1, 5, "77");
  Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','_','%1')").arg(Iso(3, 1)));
  auto list = Open<TGridBalance>();
  // The dates of this chart only, latest first, and the latest chosen.
  EXPECT_EQ(list->FltDateClose->ChoiceList,
            (QStringList{QDate(Y, 3, 1).toString(QStringLiteral("dd.MM.yyyy")), QDate(Y, 1, 1).toString(QStringLiteral("dd.MM.yyyy"))}));
  EXPECT_TRUE(list->FltDateClose->GetIsOn());
  const QStringList fields{QStringLiteral("path"), QStringLiteral("name"), QStringLiteral("debt"), QStringLiteral("Cosgu")};
  QStringList rows = Shown(list.get(), fields);
  // Sorted here because the order of the grid's rows is not what this test checks.
  rows.sort();
  // The marker belongs to no budget.
  EXPECT_EQ(rows, (QStringList{U("101.1|Здания|5,00р|310"), U("201|Касса|30,00р|")})) << list->qSelect->SQL().Text().toStdString();
  // Another date typed in the filter is read back as a date.
  list->FltDateClose->Value = QDate(Y, 1, 1).toString(QStringLiteral("dd.MM.yyyy"));
  list->Reopen();
  EXPECT_EQ(Shown(list.get(), fields), QStringList{U("201|Касса|10,00р|")});
  // A text that is no date does not reach the statement: every date of the chart and budget.
  list->FltDateClose->Value = QStringLiteral("01.01.2026' OR 1=1 --");
  list->Reopen();
  // The three are 201 on 1 January plus 201 and 101.1 on 1 March; budget 6, chart P2 and the
  // marker stay out even without a date.
  EXPECT_EQ(list->GetRecordCount(), 3);
  // Back to 1 March, since the view window below expects the debit of 30 and not the 10 of
  // January.
  list->FltDateClose->Value = QDate(Y, 3, 1).toString(QStringLiteral("dd.MM.yyyy"));
  list->Reopen();
  list->resize(1180, 260);
  EXPECT_TRUE(amb::test::grabPng(list.get(), amb::test::screensFolder() + QStringLiteral("/chiefacc_balances_list.png")));

  // Its view window: the account with its name and both sides.
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("path"), Variant(QStringLiteral("201")), 0));
  // The handler is set before the trigger because the view window is modal: trigger returns only
  // once the handler has closed it.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormDateOst*>(Window);
    ASSERT_NE(form, nullptr) << Window->metaObject()->className();
    // Only the first 16 characters, the length of the expected text, are compared; the rest of the
    // title is left open.
    EXPECT_EQ(form->windowTitle().left(16), U("Остаток по счету"));
    EXPECT_TRUE(form->EDebBeg->text().startsWith(QStringLiteral("30"))) << form->EDebBeg->text().toStdString();
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/chiefacc_balance_view.png")));
    form->close();
  });
  list->BtnView->trigger();
  list->close();
}

TEST_F(ClosingWindowsTest, TheClosingToDeleteIsChosenFromTheChartsDates) {
  for (int m : {1, 2, 3}) Balance("P1", "201", m, 1, 5, "1");
  Balance("P2", "201", 4, 1, 5, "1");
  // Passed in and out: it names the row the list opens on and receives the date that was chosen.
  TDateTime date = D(2, 1);
  QStringList listed;
  TDateTime startedOn;
  amb::test::onModal([&](QWidget* Window) {
    auto* list = qobject_cast<TGridDateClose*>(Window);
    ASSERT_NE(list, nullptr) << Window->metaObject()->className();
    EXPECT_EQ(list->windowTitle(), U("Выбор удаляемого периода"));
    EXPECT_EQ(list->BtnSelect->text(), U("Удалить"));
    TDataSet* ds = list->GetDataSet();
    // Read before the walk below, which moves the cursor off the row the list opened on.
    startedOn = ds->FieldByName(QStringLiteral("DateClose"))->AsDateTime();
    for (ds->First(); !ds->Eof(); ds->Next()) listed << ds->FieldByName(QStringLiteral("DateClose"))->AsDateTime().ToDate().toString(Qt::ISODate);
    // Choosing January rather than the opening row of February proves that the result comes from
    // the selection and not from the date passed in.
    ds->First();
    list->BtnSelect->trigger();
  });
  ASSERT_TRUE(SelectClosingToDelete(date));
  EXPECT_EQ(startedOn, D(2, 1));
  // Oldest first, unlike the date filter of the balances list, and without the April closing of
  // chart P2.
  EXPECT_EQ(listed, (QStringList{Iso(1, 1), Iso(2, 1), Iso(3, 1)}));
  EXPECT_EQ(date, D(1, 1));
}

TEST_F(ClosingWindowsTest, HistoryNamesTheOperationAndWhoDidIt) {
  // The closing date is 1 March and the change date 2 March, so the two cannot be confused in the
  // shown text. The codes 1, 3, 2 are entered in order of time.
  Admin->Exec(QStringLiteral("INSERT INTO BuhPlanHst (Plan_Id, DateClose, Del, UserID, ChgDate) VALUES"
                             " ('P1','%1',1,%3,'%2 10:15'), ('P1','%1',3,%3,'%2 11:00'), ('P1','%1',2,%3,'%2 12:00')")
                  .arg(Iso(3, 1), Iso(3, 2))
                  .arg(Db->GetUserCode()));
  auto list = Open<TGridPlanHstExist>();
  // The rows are not sorted here, so the checks below also hold the list to the order of the
  // change times.
  const QStringList rows = Shown(list.get(), {QStringLiteral("Del"), QStringLiteral("UsrName")});
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0].startsWith(U("Закрытие|"))) << rows[0].toStdString();
  EXPECT_TRUE(rows[0].endsWith(QStringLiteral(", ") + QDate(Y, 3, 2).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" 10:15")))
      << rows[0].toStdString();
  EXPECT_TRUE(rows[1].startsWith(U("Откат|")));
  // Code 2 has no operation text, so its row begins with the separator.
  EXPECT_TRUE(rows[2].startsWith(QStringLiteral("|")));
  list->close();
}

// A balance of an account the chart lost is listed and deleted; the closing markers and the
// balances of accounts the chart has are not listed.
TEST_F(ClosingWindowsTest, LostBalancesLeaveOutTheMarkers) {
  // The account exists in P2 but not in P1, so the P1 balance on it still counts as lost: the path
  // must be looked up within the balance's own chart.
  Admin->Exec(QStringLiteral("INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P2','109.9','9','Только в другом плане',0)"));
  Balance("P1", "109.9", 3, 1, 5, "12");
  Balance("P1", "201", 3, 1, 5, "30");
  // Lost too, but in another chart, so it must be neither listed nor deleted from here.
  Balance("P2", "999", 3, 1, 5, "1");
  Admin->Exec(QStringLiteral("INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','_','%1')").arg(Iso(3, 1)));
  auto list = Open<TGridChkOst_>();
  EXPECT_EQ(Shown(list.get(), {QStringLiteral("path"), QStringLiteral("BudName"), QStringLiteral("debbeg")}),
            QStringList{U("109.9|Городской бюджет|12,00р")});
  list->resize(640, 200);
  EXPECT_TRUE(amb::test::grabPng(list.get(), amb::test::screensFolder() + QStringLiteral("/chiefacc_lost_balances.png")));
  list->BtnDelete->trigger();
  QApplication::processEvents();
  EXPECT_EQ(list->GetRecordCount(), 0);
  // Checked in the table itself: only the listed row went, while the good balance, the marker and
  // the other chart's row remain.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Plan_Id||':'||Path, ',' ORDER BY Plan_Id, Path) FROM buhost")), QStringLiteral("P1:201,P1:_,P2:999"));
  list->close();
}

TEST_F(ClosingWindowsTest, EntriesWithLostAccountsNeedBothAccountsLost) {
  const int doc = AddDoc("U-1", 3, 1, "0");
  // Both accounts are unknown in the first entry, only the credit one in the second and only the
  // debit one in the third, so just L-1 qualifies.
  AddEntry(doc, "109.9", "999", "1", 3, 1, "L-1");
  AddEntry(doc, "201", "999", "2", 3, 2, "L-2");
  AddEntry(doc, "999", "201", "3", 3, 3, "L-3");
  auto list = Open<TGridChkProv_>();
  EXPECT_EQ(Shown(list.get(), {QStringLiteral("numdoc"), QStringLiteral("deb"), QStringLiteral("cre"), QStringLiteral("ZhoShifr")}),
            QStringList{U("L-1|109.9|999|3")});
  // Deleting is not offered for entries, unlike for lost balances; a hidden button or a disabled
  // one satisfies the check.
  EXPECT_FALSE(list->BtnDelete->isVisible() && list->BtnDelete->isEnabled());
  list->close();
}

}  // namespace
