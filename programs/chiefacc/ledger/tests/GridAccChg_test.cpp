// The mass change of accounts: the swap check, a swap through a temporary account, a refused
// deletion that stops the run, the renumbering of the list and a run resumed after a failure.
#include "AmbDBGrid.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "GridAccChg.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "QueryInGrid.h"
#include "ScriptedPrompter.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

using ledgertest::U;

namespace {

// Each case writes its account pairs straight into BuhAccChg, opens the list, runs it through its
// action or method, and reads the outcome back from the database with Names and Done. The chart
// and the marks are therefore checked as stored, not as the grid shows them.
class GridAccChgTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // Rows numbers its pairs from 1 each time it is called, so rows left by an earlier case would
    // repeat the numbers and take part in this case's run.
    Admin->Exec(QStringLiteral("TRUNCATE BuhAccChg RESTART IDENTITY"));
  }
  void TearDown() override {
    // The hook is shared by the whole program and may hold a lambda that refers to locals of a
    // finished case, so it is cleared here, even when the case ended early on a failed assertion.
    QueryInGridHooks::Shown = nullptr;
    LedgerTest::TearDown();
  }
  // Stores pairs written as "Src->Dst", numbered from 1 in the order given. "201->" splits into
  // "201" and an empty text, which is how a case asks for a deletion. A pair without the arrow
  // would have no second part to read, and the values are put into the SQL unquoted, so they must
  // hold no apostrophe.
  void Rows(const QStringList& Pairs) {
    int nn = 0;
    for (const QString& p : Pairs) {
      const QStringList parts = p.split(QStringLiteral("->"));
      Admin->Exec(QStringLiteral("INSERT INTO BuhAccChg (NN, Src, Dst) VALUES (%1, '%2', '%3')").arg(++nn).arg(parts.at(0), parts.at(1)));
    }
  }
  // Joins the sub-accounts of 101 in chart P1 as "path=name", sorted by path. An account that was
  // moved outside 101 drops out of the text, and 101 itself is not matched because the pattern
  // needs the dot.
  QString Names() {
    return Scalar(QStringLiteral("SELECT string_agg(Path||'='||Name, ' ' ORDER BY Path) FROM buhplan WHERE Plan_Id='P1' AND Path LIKE '101.%'"));
  }
  // Gives one digit per row in the order of NN, with a null mark read as 0: "100" says that the
  // first of three rows was applied and the other two were not.
  QString Done() { return Scalar(QStringLiteral("SELECT string_agg(COALESCE(Ok,0)::text, '' ORDER BY NN) FROM BuhAccChg")); }
};

// The two rows form a ring: 101.1 goes to 101.2 while 101.2 goes to 101.1, so neither target is
// free when its row comes up. The run is refused before the first row is touched.
TEST_F(GridAccChgTest, ASwapOfTwoRowsIsShownBothWaysAndChangesNothing) {
  Rows({QStringLiteral("101.1->101.2"), QStringLiteral("101.2->101.1")});
  QStringList shown;
  // The hook collects the title, then the labels, then one text per row into a single list. The
  // comparison after the run depends on this order.
  QueryInGridHooks::Shown = [&](TGridTools& Window) {
    TDataSet* ds = Window.GetDataSet();
    QStringList labels;
    for (const char* f : {"Src0", "Dst0", "Src1", "Dst1"}) labels << ds->FieldByName(QLatin1String(f))->DisplayLabel();
    shown << Window.windowTitle() << labels.join(QLatin1Char(','));
    // The row number is part of the query's result but is kept out of the user's sight.
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("NN0"))->Visible());
    for (ds->First(); !ds->Eof(); ds->Next())
      shown << ds->FieldByName(QStringLiteral("Src0"))->AsString() + QStringLiteral(">") + ds->FieldByName(QStringLiteral("Dst0"))->AsString();
  };
  amb::test::ScriptedPrompter prompter;
  auto list = Open<TGridAccChg>();
  amb::test::grabPng(list.get(), amb::test::screensFolder() + QStringLiteral("/GridAccChg.png"));
  list->BtnApply->trigger();
  EXPECT_EQ(shown, (QStringList{U("Нельзя переводить счета"), U("Старый0,Новый0,Старый1,Новый1"), QStringLiteral("101.1>101.2"),
                                QStringLiteral("101.2>101.1")}));
  // No answer was scripted and no text was recorded: the refusal comes before the question that
  // starts a run.
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Names(), U("101.1=Здания 101.2=Машины"));
  EXPECT_EQ(Done(), QStringLiteral("00"));
}

// Traced by row: the buildings leave 101.1 for Tmp1, the machines take the freed 101.1, then Tmp1
// moves to 101.2. This works only in the order of NN, since each target is freed by the row before
// it.
TEST_F(GridAccChgTest, ATemporaryAccountSwapsTwoAccounts) {
  Rows({QStringLiteral("101.1->Tmp1"), QStringLiteral("101.2->101.1"), QStringLiteral("Tmp1->101.2")});
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  auto list = Open<TGridAccChg>();
  list->BtnApply->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Изменить счета в плане P1")});
  EXPECT_EQ(Names(), U("101.1=Машины 101.2=Здания"));
  EXPECT_EQ(Done(), QStringLiteral("111"));
  // A stored mark of 1 is shown as an asterisk, and the open list already has the new value
  // without being opened again.
  EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("Ok"))->DisplayText(), QStringLiteral("*"));
}

TEST_F(GridAccChgTest, ADeletionOfAnAccountInUseStopsTheRun) {
  // This entry uses account 201, which is what makes its deletion in the second row fail.
  AddEntry(AddDoc("U-1", 2, 1, "5"), "201", "401.10", "5", 2, 1);
  Rows({QStringLiteral("101.2->101.5"), QStringLiteral("201->"), QStringLiteral("101.1->101.6")});
  amb::test::ScriptedPrompter prompter;
  // Two answers are needed: the yes starts the run, the OK closes the message about account 201.
  prompter.AnswerYes().Answer(IDOK);
  auto list = Open<TGridAccChg>();
  list->BtnApply->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Изменить счета в плане P1"), U("Счет 201 - используется")}));
  // The stop does not undo the first row: 101.2 has become 101.5 and keeps its mark, while the
  // third row was not reached, so 101.1 still has its name.
  EXPECT_EQ(Done(), QStringLiteral("100"));
  EXPECT_EQ(Names(), U("101.1=Здания 101.5=Машины"));
  // The list stands on the row that stopped the run.
  EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("Src"))->AsString(), QStringLiteral("201"));
}

TEST_F(GridAccChgTest, ARowMovedUpTakesItsPlaceAndTheOthersCloseUp) {
  Rows({QStringLiteral("a->1"), QStringLiteral("b->2"), QStringLiteral("c->3"), QStringLiteral("d->4"), QStringLiteral("e->5")});
  auto list = Open<TGridAccChg>();
  TDataSet* ds = list->GetDataSet();
  ds->Last();
  // The handler is set before the action is triggered, because the change window is modal and has
  // to be filled in and closed while the trigger is still running.
  amb::test::onModal([](QWidget* Window) {
    auto* form = qobject_cast<TFormAccChg*>(Window);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->PDstName->isVisible());
    // The old number 5 is selected so that the typed 2 replaces it instead of being added to it.
    form->ENN->selectAll();
    amb::test::typeText(form->ENN, QStringLiteral("2"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
  });
  list->BtnChange->trigger();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Src||NN, ' ' ORDER BY NN) FROM BuhAccChg")), QStringLiteral("a1 e2 b3 c4 d5"));
  // A deleted row leaves no gap.
  Admin->Exec(QStringLiteral("DELETE FROM BuhAccChg WHERE Src='b'"));
  // After the deletion the numbers are 1, 2, 4 and 5. Renumbering gives 1 to 4 and keeps the order
  // of the rows.
  list->Renumber(0, 0);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Src||NN, ' ' ORDER BY NN) FROM BuhAccChg")), QStringLiteral("a1 e2 c3 d4"));
}

TEST_F(GridAccChgTest, ARunResumedAfterAFailureAppliesTheRemainingRowsOnce) {
  Rows({QStringLiteral("101.1->101.5"), QStringLiteral("101.2->101.6"), QStringLiteral("302->303")});
  // The mark of the second row fails once, after its transfer ran.
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION pg_temp_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
      " IF NEW.Src='101.2' THEN RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$;"
      "CREATE TRIGGER accchg_fail BEFORE UPDATE OF Ok ON BuhAccChg FOR EACH ROW EXECUTE FUNCTION pg_temp_fail();"));
  amb::test::ScriptedPrompter prompter;
  // One yes for each of the two runs.
  prompter.AnswerYes().AnswerYes();
  auto list = Open<TGridAccChg>();
  // The method is called directly so that the exception reaches the assertion; Qt does not support
  // exceptions thrown through a signal.
  EXPECT_ANY_THROW(list->ApplyChanges());
  EXPECT_EQ(Done(), QStringLiteral("100"));
  // The second account is still 101.2: its transfer was undone together with the mark that failed.
  // The first row's transfer and mark stay.
  EXPECT_EQ(Names(), U("101.2=Машины 101.5=Здания"));
  // The trigger goes first, since PostgreSQL refuses to drop a function that a trigger still uses.
  Admin->Exec(QStringLiteral("DROP TRIGGER accchg_fail ON BuhAccChg; DROP FUNCTION pg_temp_fail()"));
  // The second run passes over the row already marked and takes up the other two.
  list->BtnApply->trigger();
  EXPECT_EQ(Done(), QStringLiteral("111"));
  EXPECT_EQ(Names(), U("101.5=Здания 101.6=Машины"));
  // The third row was applied in the second run only: 302 is gone and 303 stands once.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Path, ' ' ORDER BY Path) FROM buhplan WHERE Plan_Id='P1' AND Path LIKE '30%'")),
            QStringLiteral("303"));
}

}  // namespace
