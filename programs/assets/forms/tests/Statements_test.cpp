// The asset statements on the real test cluster: hand-computed tables over a small register of
// cards, movement lines and monthly snapshots, for March to April 2024 with April the
// calculation period.
#include "../../register/tests/AssetsFixture.h"

#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormFltTurn.h"
#include "QGrpEdtForm.h"
#include "GridCards.h"
#include "GuiTest.h"
#include "MonthYearEdit.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "RepLoss.h"
#include "RepPresMF.h"
#include "ResultWindow.h"
#include "SqlUtils.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

using assetstest::U;

// Months are held as their first day, in the calculation period as well as in the CalcMY and DocMY
// columns.
TDateTime M(int Year, int Month) { return TDateTime::EncodeDate(Year, Month, 1); }

// The helpers write cards, movement lines and monthly snapshots straight into the tables, so a
// case controls what each source says about a card. Where the sources disagree on purpose, the
// figure in the result shows which of them was used.
class StatementsTest : public assetstest::AssetsTest {
protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Exec(QStringLiteral("TRUNCATE MfMoveDoc"));
    CalcPeriod() = M(2024, 4);
  }
  // The calculation period and the two statements belong to the whole program and not to one case.
  // They are released and reset before the base class takes down its own part.
  void TearDown() override {
    FreeTurnoverStatement();
    FreeSummaryAvailability();
    CalcPeriod() = TDateTime();
    AssetsTest::TearDown();
  }
  // Account is quoted here, but BegDate and ExitMY are put in as SQL text, so a caller passes a
  // date with its own quotes and leaves NULL bare. An exit month also sets FlgExit, which keeps
  // the two columns in step. The arg calls fill the lowest marker left, so their order must follow
  // the numbers in the text.
  void Card(int Num, const char* Account, const char* Cost, const char* BegDate, const char* ExitMY = "NULL", int Reg = 20) {
    Exec(QStringLiteral("INSERT INTO MFCard (OfcKey, OfcNum, Name, Cost, BudCode, Plan_Id, Reg, Account, BegDate, ExitMY, FlgExit,"
                        " Place, SbdCode) VALUES (%1, %1, 'Card %1', %2, 5, 'P1', %3, '%4', %5, %6, %7, '04', 1)")
             .arg(Num)
             .arg(QLatin1String(Cost))
             .arg(Reg)
             .arg(QLatin1String(Account), QLatin1String(BegDate), QLatin1String(ExitMY))
             .arg(QLatin1String(ExitMY) == QLatin1String("NULL") ? 0 : 1));
  }
  // A line in a document of its own; the sides' subdivision, cost and wear as given.
  void Move(int Doc, int Dir, const char* Date, int Card, const char* DbAcc, const char* KrAcc, const char* DbCost, const char* KrCost,
            int DbSbd = 1, int KrSbd = 1, const char* DbLoss = "0", const char* KrLoss = "0") {
    // Doc is the key of a new document, so a case can use a number once. DocMY is cut from the
    // date, 2024-02-15 giving 2024-02-01, and the header and its line therefore agree on the
    // month.
    Exec(QStringLiteral("INSERT INTO MfMoveDoc (i_key, FlgDir, DocDate, DocMY, Plan_Id, Reg) VALUES (%1, %2, '%3',"
                        " date_trunc('month', TIMESTAMP '%3'), 'P1', 20)")
             .arg(Doc)
             .arg(Dir)
             .arg(QLatin1String(Date)));
    // In these lines the Db side holds the card before the movement and the Kr side the card after
    // it. A receipt has no Db account and a write-off no Kr account; both are passed as nullptr.
    // Budget and place are the same on both sides, so a line changes just the account,
    // subdivision, cost or wear that its caller sets.
    Exec(QStringLiteral("INSERT INTO MFMove (FlgDir, DocCode, DocDate, DocMY, OfcCode, OfcNum, Name, DbAccount, KrAccount, DbCost,"
                        " KrCost, DbSbdCode, KrSbdCode, DbLoss, KrLoss, DbBudCode, KrBudCode, DbPlace, KrPlace) VALUES (%1, %2, '%3',"
                        " date_trunc('month', TIMESTAMP '%3'), %4, %4, 'Card %4', %5, %6, %7, %8, %9, %10, %11, %12, 5, 5, '04', '04')")
             .arg(Dir)
             .arg(Doc)
             .arg(QLatin1String(Date))
             .arg(Card)
             .arg(Lit(DbAcc), Lit(KrAcc), QLatin1String(DbCost), QLatin1String(KrCost))
             .arg(DbSbd)
             .arg(KrSbd)
             .arg(QLatin1String(DbLoss), QLatin1String(KrLoss)));
  }
  // Loss is the wear before the month's charge and LastSum the charge itself. A card with 100 and
  // 10 in March therefore has 110 in April. Month must be the first day of a month, as it goes
  // into CalcMY unchanged.
  void Snapshot(int Card, const char* Month, const char* Account, const char* Cost, const char* Loss = "0", const char* LastSum = "0",
                int Sbd = 1) {
    Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode, OfcNum, Name, CalcMY, Account, Cost, Loss, LastSum, SbdCode, FlgExit, Place)"
                        " VALUES (%1, %1, 'Card %1', '%2', '%3', %4, %5, %6, %7, 0, '04')")
             .arg(Card)
             .arg(QLatin1String(Month), QLatin1String(Account), QLatin1String(Cost), QLatin1String(Loss), QLatin1String(LastSum))
             .arg(Sbd));
  }
  // A null pointer becomes the bare word NULL, because a quoted one would be stored as text.
  static QString Lit(const char* Text) { return Text ? QLatin1Char('\'') + QLatin1String(Text) + QLatin1Char('\'') : QStringLiteral("NULL"); }
  // Rows of a query on the statement's own connection, cells joined by "|".
  QStringList Rows(const QString& Sql) {
    // The statements leave their results in temporary tables, which another session could not see;
    // hence the current database name.
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({Sql});
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList cells;
      for (int i = 0; i < q.FieldCount(); ++i) cells << q.Fields(i)->AsString();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  // The result window's rows of the next run, each as alias=value of the named fields.
  static QStringList ResultRows(QPushButton* Ok, const QStringList& Fields) {
    // The rows are gathered while the result window is open, since its data set is read through
    // the window. The list stays empty if no window comes up.
    QStringList rows;
    formstest::ClickForResult(Ok, [&](TShowQueryForm* Result) {
      TDataSet* d = Result->GetDataSet();
      for (d->First(); !d->Eof(); d->Next()) {
        QStringList cells;
        // A field that the result lacks is written as a question mark, so the comparison fails
        // with a readable row instead of following a null pointer.
        for (const QString& f : Fields) cells << (d->FindField(f) ? d->FindField(f)->AsString() : QStringLiteral("?"));
        rows << cells.join(QLatin1Char('|'));
      }
    });
    return rows;
  }
};

// ---- shared machinery ----

TEST_F(StatementsTest, StandardConditionsWriteTheBudgetOnlyWhenOneIsChosen) {
  // Budget 0 stands for no budget chosen: its condition is left out together with the AND, while
  // the plan condition is written either way.
  struct Row {
    int Budget;
    const char* Expected;
  } rows[] = {{0, "l.Plan_Id='P1'"}, {5, "Bud.Id=5 AND l.Plan_Id='P1'"}};
  for (const Row& r : rows) {
    SetCurrentBudCode(r.Budget);
    EXPECT_EQ(MfStdConditions(QStringLiteral("Bud.Id"), QStringLiteral("l.Plan_Id")), QLatin1String(r.Expected)) << r.Budget;
  }
}

TEST_F(StatementsTest, AFieldSwitchedOffWritesNeitherItsConditionNorItsChangeCondition) {
  // Fields are read through two functions: the filter writes conditions on the column prefix given
  // here, and MfAttrChangeConds compares the Kr and Db sides of the same attributes. Both must
  // follow the switch of a field, so the checks go from all off, to two on, to one off again.
  TDBFlt flt;
  TMfFltFields f;
  AddMfAttrFields(&flt, f, -1, QStringLiteral("Mov.Kr"));
  AddMfCbcFilter(&flt, f, QStringLiteral("Mov.KrCbc"));
  EXPECT_EQ(flt.GetSqlWhere(), QString());
  EXPECT_EQ(MfAttrChangeConds(f, QStringLiteral("Mov"), QStringLiteral("<>")), QString());
  auto* sbd = static_cast<TFltSelect*>(f.FltSbd);
  sbd->SetValue(Variant(3));
  sbd->SetIsOn(true);
  f.FltCBC->SetIsOn(true);
  EXPECT_TRUE(flt.GetSqlWhere().contains(QLatin1String("Mov.KrSbdCode"))) << flt.GetSqlWhere().toStdString();
  // The classification code is wrapped in COALESCE because a comparison with NULL is not true in
  // SQL. A change from NULL to a code would otherwise go unnoticed, while NULL and an empty text
  // are meant to count as equal.
  EXPECT_EQ(MfAttrChangeConds(f, QStringLiteral("Mov"), QStringLiteral("<>")),
            QStringLiteral("Mov.KrSbdCode<>Mov.DbSbdCode AND COALESCE(Mov.KrCbc,'')<>COALESCE(Mov.DbCbc,'')"));
  sbd->SetIsOn(false);
  EXPECT_FALSE(flt.GetSqlWhere().contains(QLatin1String("SbdCode"))) << flt.GetSqlWhere().toStdString();
  EXPECT_FALSE(MfAttrChangeConds(f, QStringLiteral("Mov"), QStringLiteral("=")).contains(QLatin1String("SbdCode")));
}

TEST_F(StatementsTest, MonthInputsAndHalfOpenMonths) {
  TFormFltTurn form;
  // March is at index 3, so the month number is the index. The start month is worded in the
  // genitive and the end month in the nominative, to read as a phrase from one to the other.
  EXPECT_EQ(form.BegMY->MonthList().value(3), U("Марта"));
  EXPECT_EQ(form.EndMY->MonthList().value(3), U("Март"));
  EXPECT_EQ(form.BegMY->GetValue().Value(), M(2024, 4).Value());
  // The upper bound is the first day of the next month and is itself excluded, so a time of day on
  // the 31st still falls in. December checks that the next month moves on to January 2025.
  EXPECT_EQ(MfMonthRange(QStringLiteral("l.DocMY"), M(2024, 12), MfNextMonth(M(2024, 12))),
            QStringLiteral("((l.DocMY>=%1) AND (l.DocMY<%2))").arg(SqlDateLiteral(M(2024, 12)), SqlDateLiteral(M(2025, 1))));
}

TEST_F(StatementsTest, CardChooserShowsNumberAndNameAndKeepsTheFieldWhenNothingIsChosen) {
  const int key = AddCard(7, "Компьютер", "50");
  TFormFltTurn form;
  TFltSelect* card = form.F.FltOfcCode;
  struct Row {
    const char* Case;
    bool Choose;
    int Code;
    QString Text;
  } rows[] = {{"chosen", true, key, U("7 (Компьютер)")}, {"closed without a choice", false, key, U("7 (Компьютер)")}};
  // The order of the rows matters, as both use the same field: the second closes the list without
  // a choice and expects to find what the first one chose.
  for (const Row& r : rows) {
    // The handler is registered before SelectValue, which does not return until the chooser is
    // closed.
    amb::test::onModal([&](QWidget* w) {
      auto* list = qobject_cast<TGridCards*>(w);
      ASSERT_NE(list, nullptr) << r.Case;
      if (r.Choose) {
        ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("OfcKey"), Variant(key), 0));
        list->PerformAction(actSelect, false);
      } else {
        list->close();
      }
    });
    card->SelectValue(true, QString(), false);
    EXPECT_EQ(card->SelectedCode.ToInt(), r.Code) << r.Case;
    EXPECT_EQ(card->GetValueText(0), r.Text) << r.Case;
  }
}

// ---- turnover ----

class TurnoverTest : public StatementsTest {
protected:
  // The period in these cases is March to April, and a card here stands for one way of finding its
  // state at the start. Its sources carry different costs, so the result gives away the source:
  // card 4 has 260 on the card, 250 on the line that must be used, and 999 on the one that must
  // not.
  void SetUp() override {
    StatementsTest::SetUp();
    Card(1, "101.1", "100", "'2023-01-10'");                  // no snapshot, no line: the card itself
    Card(2, "101.1", "150", "'2024-05-10'");                  // taken into use after the start
    Card(3, "101.1", "170", "'2023-01-01'", "'2024-02-01'");  // disposed before the start
    Card(4, "101.3", "260", "'2023-01-01'");
    // Both documents have the same date, so the date can't tell which was last. The larger
    // document key decides, and 41 is expected to win over 40.
    Move(40, 2, "2024-02-15", 4, "101.0", "101.99", "200", "999");  // the same day, a smaller document
    Move(41, 2, "2024-02-15", 4, "101.1", "101.2", "200", "250");   // the last line before the start
    Move(42, 2, "2024-05-05", 4, "101.2", "101.3", "250", "260");   // after the period
    Card(5, "101.5", "300", "'2023-01-01'");
    Move(50, 2, "2024-04-10", 5, "101.4", "101.5", "300", "300");  // the first line from the start
    Card(6, "101.7", "450", "'2023-01-01'");
    // The card says 101.7 and 450, the snapshot 101.6 and 400; the statement must believe the
    // snapshot.
    Snapshot(6, "2024-04-01", "101.6", "400");  // the earliest snapshot from the start on
    Card(8, "101.8", "510", "'2023-01-01'");
    Snapshot(8, "2024-03-01", "101.8", "500");
    Card(9, "101.11", "600", "'2024-03-20'");
    Move(90, 1, "2024-03-20", 9, nullptr, "101.11", "0", "600");
    Card(10, "101.9", "770", "'2023-01-01'");
    Snapshot(10, "2024-03-01", "101.9", "700");
    Move(100, 2, "2024-04-10", 10, "101.9", "101.9", "700", "770");  // a revaluation
    Card(11, "101.12", "800", "'2023-01-01'", "'2024-04-01'");
    Snapshot(11, "2024-03-01", "101.12", "800");
    Move(110, 3, "2024-04-20", 11, "101.12", nullptr, "800", "0");
    Card(12, "101.1", "1200", "'2023-01-01'", "NULL", 7);  // another centre
  }
  // Per card: start account, and the counts and costs at the start, in, out and at the end.
  QStringList Turnover(const std::function<void(TFormFltTurn&)>& Setup = nullptr) {
    // Fills the statement's table without opening the result window, reads it back and drops it.
    // The centre field is switched off so that card 12 of another centre takes part. Setup runs
    // after these defaults, and so can override any of them.
    TFormFltTurn form;
    form.BegMY->SetValue(M(2024, 3));
    form.EndMY->SetValue(M(2024, 4));
    form.FltFlgExit->SetIsOn(true);
    form.F.FltCou->SetIsOn(false);
    if (Setup) Setup(form);
    form.FillTurnover();
    // A card may have several rows in the table, so they are summed by number. The start account
    // is taken from the row that has a start count; a card that came in later has none and shows a
    // dash.
    const QStringList rows = Rows(QStringLiteral(
        "SELECT OfcNum, COALESCE(MAX(CASE WHEN BegCnt=1 THEN Account END),'-'), SUM(COALESCE(BegCnt,0)), SUM(COALESCE(BegCost,0))::numeric(19,2),"
        " SUM(COALESCE(InCnt,0)), SUM(COALESCE(InCost,0))::numeric(19,2), SUM(COALESCE(OutCnt,0)), SUM(COALESCE(OutCost,0))::numeric(19,2),"
        " SUM(EndCnt), SUM(EndCost)::numeric(19,2) FROM tmp_MfTurn GROUP BY OfcNum ORDER BY OfcNum"));
    form.DropTurnover();
    return rows;
  }
};

TEST_F(TurnoverTest, StartRebuiltFromMovementsSnapshotsAndCards) {
  // Written off later in the period, without a snapshot: in use at the start.
  Card(13, "101.13", "130", "'2023-01-01'", "'2024-04-01'");
  Move(130, 3, "2024-04-20", 13, "101.13", nullptr, "130", "0");
  // The end is the start plus what came in less what went out: card 10 gives 700 + 770 - 700 =
  // 770, card 11 gives 800 - 800 = 0. Cards 2 and 3 have no row, being taken into use after the
  // period and disposed of before it.
  const QStringList expected{
      "1|101.1|1|100|0|0|0|0|1|100",    // from the card
      "4|101.2|1|250|0|0|0|0|1|250",    // the Kr side of the last transfer before the start
      "5|101.4|1|300|1|300|1|300|1|300",  // the Db side of the first transfer from the start on
      "6|101.6|1|400|0|0|0|0|1|400",    // the earliest snapshot from the start on
      "8|101.8|1|500|0|0|0|0|1|500",    // the snapshot of the start month
      "9|-|0|0|1|600|0|0|1|600",        // received in the period
      "10|101.9|1|700|1|770|1|700|1|770",  // an unchanged transfer counts on both sides
      "11|101.12|1|800|0|0|1|800|0|0",  // written off in the period
      "12|101.1|1|1200|0|0|0|0|1|1200",
      "13|101.13|1|130|0|0|1|130|0|0",
  };
  EXPECT_EQ(Turnover(), expected);
  // No table is left on the connection.
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname IN ('tmp_card','tmp_mf') AND relpersistence='t'")),
            QStringList{"0"});
}

TEST_F(TurnoverTest, CentreAndCostFieldsRestrictTheCards) {
  struct Row {
    const char* Case;
    bool Cou;
    double MinCost;
    bool EmptyCbc;
    QStringList Cards;
  } rows[] = {
      {"own centre", true, 0, false, {"1", "4", "5", "6", "8", "9", "10", "11"}},
      {"cost from 1000", false, 1000, false, {"12"}},
      // The code field reads each side's own column of the lines.
      {"no budget classification code", false, 0, true, {"1", "4", "5", "6", "8", "9", "10", "11", "12"}},
  };
  // The centre is off in the second row because card 12, the one card that costs 1000 or more,
  // belongs to another centre. In the third row the code field is on without a value, and as no
  // card or line here was given a code, all the cards are expected to pass.
  for (const Row& r : rows) {
    const QStringList got = Turnover([&](TFormFltTurn& Form) {
      Form.F.FltCou->SetIsOn(r.Cou);
      if (r.EmptyCbc) Form.F.FltCBC->SetIsOn(true);
      if (r.MinCost > 0) {
        auto* cost = static_cast<TFltNumeric*>(Form.FltCost);
        // The lower bound has a switch of its own, and setting the value is followed by turning it
        // on.
        cost->SetMinValue(r.MinCost);
        cost->SetMinOn(true);
      }
    });
    QStringList cards;
    for (const QString& row : got) cards << row.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(cards, r.Cards) << r.Case;
  }
}

// The start is read from whichever comes first after it, the snapshot or the line. Card 30 has its
// snapshot on 1 April and its line on 20 April, so it starts at 910 and ends at 910 + 930 - 920 =
// 920. Card 31 has its line in March, before the snapshot, so it starts from the Db side at 420
// and ends at 430.
TEST_F(TurnoverTest, ASnapshotFromTheStartOnCountsOnlyUpToTheFirstLine) {
  Card(30, "101.30", "900", "'2023-01-01'");
  Snapshot(30, "2024-04-01", "101.31", "910");
  Move(300, 2, "2024-04-20", 30, "101.32", "101.33", "920", "930");
  Card(31, "101.40", "400", "'2023-01-01'");
  Snapshot(31, "2024-04-01", "101.41", "410");
  Move(310, 2, "2024-03-15", 31, "101.42", "101.43", "420", "430");
  QStringList got = Turnover();
  // The cards of SetUp are in the statement as well; the pattern keeps numbers 30 and 31.
  got = got.filter(QRegularExpression(QStringLiteral("^3[01]\\|")));
  EXPECT_EQ(got, (QStringList{"30|101.31|1|910|1|930|1|920|1|920", "31|101.42|1|420|1|430|1|420|1|430"}));
}

// With subdivision 2 chosen, a line that leaves it counts as out and one that stays inside counts
// on both sides. Card 20 goes from 2 to 1, so it has a start and an out but no in. Card 21 is
// revalued within 2 and ends at 300 + 330 - 300 = 330.
TEST_F(TurnoverTest, ASubdivisionFieldReadsEachSideOfALineByWhatItChanges) {
  Exec(QStringLiteral("INSERT INTO subdivision (keysbd, name) VALUES (1, 'One'), (2, 'Two') ON CONFLICT DO NOTHING"));
  Card(20, "101.1", "100", "'2023-01-01'");
  Move(200, 2, "2024-03-10", 20, "101.1", "101.1", "100", "100", 2, 1);  // out of subdivision 2
  Card(21, "101.1", "330", "'2023-01-01'");
  Snapshot(21, "2024-03-01", "101.1", "300", "0", "0", 2);
  Move(210, 2, "2024-04-05", 21, "101.1", "101.1", "300", "330", 2, 2);  // a revaluation inside it
  const QStringList got = Turnover([](TFormFltTurn& Form) {
    auto* sbd = static_cast<TFltSelect*>(Form.F.FltSbd);
    sbd->SetValue(Variant(2));
    sbd->SetIsOn(true);
  });
  // Card 20 starts in 2 by the debit side of its first line and leaves it by the same side;
  // card 21's unchanged line counts on both sides.
  EXPECT_EQ(got, (QStringList{"20|101.1|1|100|0|0|1|100|0|0", "21|101.1|1|300|1|330|1|300|1|330"}));
}

TEST_F(TurnoverTest, ARunAfterAFailedRunCreatesItsTablesAgain) {
  TFormFltTurn form;
  form.BegMY->SetValue(M(2024, 3));
  form.EndMY->SetValue(M(2024, 4));
  // Renaming a column makes the fill fail in the database. The expectation after it is not fatal,
  // so the column gets its name back even when nothing was thrown, and the later cases find the
  // table whole.
  Exec(QStringLiteral("ALTER TABLE MFLoss RENAME COLUMN CalcMY TO CalcMonth"));
  EXPECT_ANY_THROW(form.FillTurnover());
  Exec(QStringLiteral("ALTER TABLE MFLoss RENAME COLUMN CalcMonth TO CalcMY"));
  EXPECT_NO_THROW(form.FillTurnover());
  // The form keeps its own centre here, which leaves card 12 out. Of the eight others card 11 is
  // written off, and seven remain: 1, 4, 5, 6, 8, 9 and 10.
  EXPECT_EQ(Rows(QStringLiteral("SELECT SUM(EndCnt) FROM tmp_MfTurn")), QStringList{"7"});
  form.DropTurnover();
}

TEST_F(TurnoverTest, TheWindowShowsTheGroupedStatement) {
  TFormFltTurn form;
  // Laid out by centre and account, as a clerk would for the picture.
  TGroupedFields& levels = form.Groups.GrpFields();
  for (int i = 0; i < levels.Count(); ++i)
    levels.Items(i)->Visible = levels.Items(i)->Alias == QLatin1String("RegName") || levels.Items(i)->Alias == QLatin1String("gAccount");
  // The levels were changed in the form's groups directly, so they are handed to the editor again
  // before the window is shown.
  form.GroupEditor()->SetGroups(&form.Groups);
  form.resize(760, 560);
  form.show();
  QApplication::processEvents();
  form.BegMY->SetValue(M(2024, 3));
  form.EndMY->SetValue(M(2024, 4));
  EXPECT_TRUE(amb::test::grabPng(&form, QDir(amb::test::screensFolder()).filePath(QStringLiteral("assets-turnover-window.png"))));
  QStringList rows;
  // The handler must be waiting before the click on Ok, since the result window opens during that
  // click. It has to close the window itself, or the click would not come back.
  amb::test::onModal([&](QWidget* Window) {
    auto* result = qobject_cast<TShowQueryForm*>(Window);
    ASSERT_NE(result, nullptr) << Window->windowTitle().toStdString();
    EXPECT_TRUE(result->windowTitle().startsWith(U("Оборотная ведомость"))) << result->windowTitle().toStdString();
    result->resize(1400, 420);
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(result, QDir(amb::test::screensFolder()).filePath(QStringLiteral("assets-turnover-statement.png"))));
    TDataSet* d = result->GetDataSet();
    // Rows of type 2 hold the grand total. It reads 7 and 7 from different cards: card 11 is there
    // at the start and gone at the end, card 9 the other way round.
    for (d->First(); !d->Eof(); d->Next())
      if (d->FindField(QStringLiteral("tmp_type"))->AsInteger() == 2)
        rows << d->FindField(QStringLiteral("BegCnt"))->AsString() + QLatin1Char('|') + d->FindField(QStringLiteral("EndCnt"))->AsString();
    result->close();
  });
  QTest::mouseClick(form.BtnOk, Qt::LeftButton);
  QApplication::processEvents();
  // The own centre only: card 12 is of another.
  EXPECT_EQ(rows, QStringList{"7|7"});
  // Closing the result must leave the filter window open.
  EXPECT_TRUE(form.isVisible());
}

// ---- wear ----

class WearTest : public StatementsTest {
protected:
  // The snapshots follow from one another: card 22 has 50 + 5 = 55 in April, and after April's
  // charge 60, which is the wear its write-off line carries. Card 23 has 25 + 5 = 30, the wear
  // that moves with it to subdivision 2.
  void SetUp() override {
    StatementsTest::SetUp();
    Card(21, "101.1", "1000", "'2023-01-01'");
    Snapshot(21, "2024-03-01", "101.1", "1000", "100", "10");
    Snapshot(21, "2024-04-01", "101.1", "1000", "110", "10");
    Card(22, "101.1", "500", "'2023-01-01'", "'2024-04-01'");  // written off in April after its charge
    Snapshot(22, "2024-03-01", "101.1", "500", "50", "5");
    Snapshot(22, "2024-04-01", "101.1", "500", "55", "5");
    Move(220, 3, "2024-04-25", 22, "101.1", nullptr, "500", "0", 1, 1, "60", "60");
    Card(23, "101.1", "300", "'2023-01-01'");  // moved to subdivision 2 in April
    Snapshot(23, "2024-03-01", "101.1", "300", "25", "5", 1);
    Snapshot(23, "2024-04-01", "101.1", "300", "30", "5", 2);
    Move(230, 2, "2024-04-05", 23, "101.1", "101.1", "300", "300", 1, 2, "30", "30");
    Card(25, "101.1", "100", "'2023-01-01'");  // worn down to its cost in the period
    Snapshot(25, "2024-03-01", "101.1", "100", "92", "3");
    Snapshot(25, "2024-04-01", "101.1", "100", "95", "2");
  }
  // Runs the script of the form directly, without its window. The months are set before
  // ScriptLines is called, as the script is built from them. The table must stay until Rows has
  // read it and be dropped afterwards, because a case may call this twice on the same connection.
  QStringList Wear(TDateTime End, TDateTime Beg = M(2024, 3)) {
    TRepLoss form;
    form.BegMY->SetValue(Beg);
    form.EndMY->SetValue(End);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign(form.ScriptLines());
    RunQueryScript(&q, false);
    const QStringList rows = Rows(QStringLiteral(
        "SELECT OfcNum, SbdCode, COALESCE(BegCnt,0), COALESCE(BegCost,0)::numeric(19,2), COALESCE(InCnt,0), COALESCE(OutCnt,0),"
        " COALESCE(OutCost,0)::numeric(19,2), EndCnt, EndCost::numeric(19,2), COALESCE(LossSum,0)::numeric(19,2),"
        " COALESCE(BegLoss,0)::numeric(19,2), COALESCE(OutLoss,0)::numeric(19,2), EndLoss::numeric(19,2), OstCost::numeric(19,2),"
        " COALESCE(InCost,0)::numeric(19,2) FROM tmp_MFMove ORDER BY OfcNum, SbdCode"));
    DropTableQuiet(&q, QStringLiteral("#MFMove"));
    return rows;
  }
};

// Card 21 is charged 10 + 10 = 20, has 110 before April's charge and 120 after it, and keeps 1000
// - 120 = 880. Card 23 is split over two rows whose parts are right only together: the end wear is
// -30 + 65 = 35, which is April's 30 + 5, and the residual is 30 + 235 = 265, which is 300 - 35.
// For card 25 the wear of 95 and the charges of 3 + 2 add up to its cost of 100, and no residual
// is left.
TEST_F(WearTest, ContributionsPerCardAndAttributeSet) {
  // card|sbd|beg|beg cost|in|out|out cost|end|end cost|charged|wear before the end month's charge|
  // wear of disposals|end wear|residual|in cost
  const QStringList expected{
      "21|1|1|1000|0|0|0|1|1000|20|110|0|120|880|0",
      "22|1|1|500|0|1|500|0|0|10|55|60|0|0|0",     // written off
      "23|1|1|300|0|1|300|0|0|5|0|0|-30|30|0",     // the old subdivision
      "23|2|0|0|1|0|0|1|300|5|30|0|65|235|300",    // the new one
      "25|1|1|100|0|0|0|1|100|5|95|0|100|0|0",     // fully worn
  };
  EXPECT_EQ(Wear(M(2024, 4)), expected);
}

TEST_F(WearTest, RevaluationAndReceiptLinesGiveBothSidesOnce) {
  // Revalued in April with its wear raised: out at the old cost, in at the new, the wear's
  // change charged and taken off the end wear.
  Card(26, "101.1", "200", "'2023-01-01'");
  Snapshot(26, "2024-03-01", "101.1", "200", "10", "2");
  Snapshot(26, "2024-04-01", "101.1", "250", "42", "3");
  Move(260, 2, "2024-04-10", 26, "101.1", "101.1", "200", "250", 1, 1, "20", "30");
  // Received in April with the wear it came with.
  Card(27, "101.1", "400", "'2024-04-03'");
  Snapshot(27, "2024-04-01", "101.1", "400", "44", "4");
  Move(270, 1, "2024-04-03", 27, nullptr, "101.1", "0", "400", 1, 1, "0", "40");
  const QStringList rows = Wear(M(2024, 4));
  // The line takes 200 out and brings 250 in, so the cost ends at 200 + 250 - 200 = 250. The
  // charge of 15 is made of the two monthly charges 2 + 3 and the 10 by which the line raised the
  // wear from 20 to 30.
  EXPECT_TRUE(rows.contains(QStringLiteral("26|1|1|200|1|1|200|1|250|15|42|0|55|195|250"))) << rows.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("27|1|0|0|1|0|0|1|400|44|44|0|88|312|400"))) << rows.join(QLatin1Char(' ')).toStdString();
}

TEST_F(WearTest, AnEndMonthAfterTheCalculationPeriodTakesThatPeriodsSnapshot) {
  // There is no snapshot for June, and April is the calculation period, so the first row must be
  // the same as for an end in April.
  const QStringList rows = Wear(M(2024, 6));
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.first(), QStringLiteral("21|1|1|1000|0|0|0|1|1000|20|110|0|120|880|0"));
  // A calculation period before the start: the end wear still comes from its snapshot.
  CalcPeriod() = M(2024, 3);
  // Now April is both start and end while the calculation period is March. The charge of 10 is
  // April's, but the wear starts from March's 100, which gives 110 at the end and a residual of
  // 890.
  const QStringList before = Wear(M(2024, 4), M(2024, 4));
  ASSERT_FALSE(before.isEmpty());
  EXPECT_EQ(before.first(), QStringLiteral("21|1|1|1000|0|0|0|1|1000|10|100|0|110|890|0"));
}

// Two charges of 0.005 are rounded to 0.01 in their own rows and then added, which gives 0.02.
// Adding first and rounding afterwards would give 0.01, so the total would no longer match the
// rows above it.
TEST_F(StatementsTest, WearGrandTotalAddsBaseRowsRoundedToKopecks) {
  Card(31, "101.1", "10", "'2023-01-01'");
  Card(32, "101.1", "10", "'2023-01-01'");
  Snapshot(31, "2024-03-01", "101.1", "10", "0", "0.005");
  Snapshot(32, "2024-03-01", "101.1", "10", "0", "0.005");
  TRepLoss form;
  form.show();
  QApplication::processEvents();
  form.BegMY->SetValue(M(2024, 3));
  form.EndMY->SetValue(M(2024, 3));
  const QStringList rows = ResultRows(form.BtnOk, {QStringLiteral("tmp_type"), QStringLiteral("sLossSum")});
  EXPECT_TRUE(rows.contains(QStringLiteral("2|0,02"))) << rows.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(rows.contains(QStringLiteral("1|0,01"))) << rows.join(QLatin1Char(' ')).toStdString();
  // Nothing is left on the connection for the next run.
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname IN ('tmp_mf','tmp_mfmove') AND relpersistence='t'")),
            QStringList{"0"});
}

// ---- summary availability ----

TEST_F(StatementsTest, SummaryByCardFileAndByArchive) {
  Card(41, "101.1", "1000", "'2023-01-01'");
  // Card() writes no wear, so it is added here. It differs from the snapshot's, 120 against 100,
  // and the residual therefore tells the sources apart: 880 from the card file and 900 from the
  // archive.
  Exec(QStringLiteral("UPDATE MFCard SET Loss=120, LastSum=10 WHERE OfcKey=41"));
  Snapshot(41, "2024-03-01", "101.1", "1000", "100", "10");
  // If this row were counted, the archive's total cost would be 6000 and not 1000.
  Snapshot(99, "2024-03-01", "101.1", "5000", "0", "0");  // its card is gone
  struct Row {
    const char* Case;
    bool Archive;
    TDateTime Month;
    QString Total;  // cost|charge|wear|residual of the grand total; empty: no row at all
  } rows[] = {
      {"card file", false, TDateTime(), QStringLiteral("1000|10|120|880")},
      {"archive of March", true, M(2024, 3), QStringLiteral("1000|10|100|900")},
      {"archive of a month without a run", true, M(2024, 1), QString()},
  };
  for (const Row& r : rows) {
    TrepPresMF form;
    // The mode is set before the record is loaded, and the report id differs between the two
    // modes, so the group settings of one are not mixed with those of the other.
    form.SetArchive(r.Archive);
    form.Groups.SetReportId(U("Итоговая ведомость наличия ОС") + (r.Archive ? U(" по архиву") : U(" по картотеке")));
    form.SetModeAndRecord(actView, nullptr);
    if (r.Archive) form.eCalcMY->SetValue(r.Month);
    // The field is switched off before the window is shown and found switched on after it: showing
    // the window turns it on again.
    form.FltFlgExit->SetIsOn(false);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.FltFlgExit->GetIsOn()) << r.Case;
    const QStringList got = ResultRows(form.BtnOk, {QStringLiteral("tmp_type"), QStringLiteral("sCost"), QStringLiteral("sLastSum"),
                                                    QStringLiteral("sLoss"), QStringLiteral("sOstCost")});
    QStringList totals, base;
    for (const QString& g : got) {
      // The leading digit is the row type, 2 for the grand total and 0 for a base row. The total
      // loses this prefix so that it can be compared with the figures alone.
      if (g.startsWith(QLatin1String("2|"))) totals << g.mid(2);
      if (g.startsWith(QLatin1String("0|"))) base << g;
    }
    // For a month without snapshots the base rows are checked and not the total, so a total row
    // over nothing would not fail the case.
    if (r.Total.isEmpty()) EXPECT_TRUE(base.isEmpty()) << r.Case << ": " << got.join(QLatin1Char(' ')).toStdString();
    else EXPECT_EQ(totals, QStringList{r.Total}) << r.Case << ": " << got.join(QLatin1Char(' ')).toStdString();
  }
}

}  // namespace
