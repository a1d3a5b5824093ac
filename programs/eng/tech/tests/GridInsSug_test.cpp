// The control of inspections on the real test cluster: open suggestions only and the control
// date bound, the next suggestion number, the month range, the half-year's "passed" switch and
// the engineer's assignments.
#include "AmbQuery.h"
#include "DataSet.h"
#include "EngRecords.h"
#include "EngReportTest.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridEngAgh.h"
#include "GridInsSug.h"
#include "GuiTest.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Serves three windows: the suggestions list TGridInsSug and the two statistics, TgridPrsObs and
// TgridPrsScr. Some tests add or delete suggestions themselves, which is harmless to the others
// because SetUp empties and refills the tables each time.
class GridInsSugTest : public EngReportTest {
protected:
  void SetUp() override {
    // InspNum is the number of inspections an object needs: 1 for Гараж, while 0 and NULL both
    // fall back to the default. Suggestion 1 has an ExcDate and so counts as closed; 2 and 3 are
    // open and differ in CntDate. Act 2 has no agreement and no suggestions.
    Seed(U(
        "TRUNCATE EngObj, EngObjPrs, EngHst, EngInspect, EngSug, AgrHdr RESTART IDENTITY;"
        "DELETE FROM Employee WHERE keyemp IN (7, 8);"
        "INSERT INTO Employee (keyemp, family, Name) VALUES (7, 'Петров', 'Иван'), (8, 'Сидоров', 'Олег');"
        "INSERT INTO EngObj (ObjKey, Kind, Name, InspNum) VALUES (1, 1, 'Склад', 0), (2, 1, 'Офис', NULL), (3, 1, 'Гараж', 1);"
        "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper) VALUES (1, 0, '2024-01-01', 0), (2, 0, '2024-01-01', 0), (3, 0, '2024-01-01', 0);"
        "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode) VALUES (5, 1, 'Т-5', 1, 1, 0);"
        // Склад inspected once in the first half of 2025, Офис twice, Гараж in March and in July.
        "INSERT INTO EngInspect (InsKey, ObjCode, AgrCode, DocDate, DocNum, EmpCode) VALUES"
        " (1, 1, 5, '2025-03-10', 'A1', 7), (2, 2, 0, '2025-03-12', 'A2', 7), (3, 2, 0, '2025-04-02', 'A3', 8),"
        " (4, 3, 0, '2025-05-20', 'A4', 8), (5, 3, 0, '2025-07-01', 'A5', 7);"
        "INSERT INTO EngSug (SugKey, InsCode, SugNum, CntDate, ExcDate, Suggest) VALUES"
        " (1, 1, 1, '2025-04-01', '2025-03-30', 'Решетки'), (2, 1, 2, '2025-06-01', NULL, 'Дверь'), (3, 1, 3, '2025-08-01', NULL, 'Шлейф');"
        // The engineer 7: Склад only until 2024, Офис from 2025.
        "INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate, EndDate) VALUES"
        " (2, 7, 1, '2024-01-01', '2024-12-31'), (2, 7, 2, '2025-01-01', NULL), (1, 7, 3, '2024-01-01', NULL);"));
  }
  // Keeps the dataset's own order, so the expected strings also pin the sorting, and leaves the
  // cursor at the end.
  static QStringList Column(TDataSet* Ds, const char* Field) {
    QStringList out;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) out << Ds->FieldByName(QLatin1String(Field))->AsString();
    return out;
  }
  // Accepts both statistics windows, since TgridPrsScr converts to TgridPrsObs. The filter pointer
  // may be null, hence the test before use.
  static void NoOwner(TgridPrsObs& Grid) {
    if (Grid.FltOwner) Grid.FltOwner->SetIsOn(false);
  }
};

TEST_F(GridInsSugTest, ControlListHoldsOpenSuggestionsUpToTheDate) {
  const struct {
    bool DateOn;
    const char* Rows;
  } cases[] = {{false, "Дверь,Шлейф"}, {true, "Дверь"}};
  for (const auto& c : cases) {
    TGridInsSug grid;
    // The date is set in both cases and only the switch differs, so the first case also shows that
    // a switched-off bound has no effect. Switched on, it limits CntDate from above: 1 June passes
    // the bound of 1 July, 1 August does not.
    grid.FltExcDate->SetMinValue(TDateTime::EncodeDate(2025, 7, 1).Value());
    grid.FltExcDate->SetIsOn(c.DateOn);
    Open(grid);
    EXPECT_EQ(Column(grid.GetDataSet(), "Suggest").join(QLatin1Char(',')), U(c.Rows)) << c.DateOn;
    // value(0) gives an empty string for an empty list, so a list without rows fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(Column(grid.GetDataSet(), "AgrNum").value(0), U("Т-5"));
  }
}

TEST_F(GridInsSugTest, AgreementOfTheRowOrTheMessage) {
  Admin->Exec(U("INSERT INTO EngSug (SugKey, InsCode, SugNum, Suggest) VALUES (4, 2, 1, 'Без договора')"));
  const auto saved = EngAghHooks::ShowAgreement;
  int shown = 0;
  EngAghHooks::ShowAgreement = [&](int AgrKey, QWidget*) { shown = AgrKey; };
  const struct {
    int SugKey, Shown;
    const char* Message;
  } cases[] = {{2, 5, nullptr}, {4, 0, "Не могу прочитать запись!"}};
  for (const auto& c : cases) {
    shown = 0;
    TGridInsSug grid;
    Open(grid);
    ASSERT_TRUE(grid.GetDataSet()->Locate(QStringLiteral("SugKey"), Variant(c.SugKey), 0));
    amb::test::ScriptedPrompter prompter;
    // An answer is queued only where a message is expected; in the other case the list of texts
    // must stay empty.
    if (c.Message) prompter.Answer(IDOK);
    grid.nAgreement->trigger();
    EXPECT_EQ(shown, c.Shown) << c.SugKey;
    EXPECT_EQ(prompter.Texts(), c.Message ? QStringList{U(c.Message)} : QStringList()) << c.SugKey;
  }
  EngAghHooks::ShowAgreement = saved;
}

TEST_F(GridInsSugTest, NextNumberFollowsTheLargestOfTheAct) {
  // Inside an act the window adds with the number proposed; the clerk only looks at it here.
  const auto proposed = [&](int Act) {
    // Declared before the grid, which is given its address, so the record is destroyed after the
    // grid.
    TEngInsRec act(CurrentDatabaseName());
    EXPECT_TRUE(act.ReadByKey(Variant(std::int64_t(Act))));
    TGridInsSug grid;
    grid.SetMasterRecord(&act);
    grid.AskFilter = false;
    grid.NonModal = true;
    grid.Execute();
    QApplication::processEvents();
    int number = 0;
    // The handler has to be in place before BtnAdd is triggered, because the modal window holds up
    // the code after the trigger. It reads the proposed number and cancels, so nothing is stored
    // and the next call starts from the same rows.
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TformEngSug*>(W);
      ASSERT_NE(f, nullptr);
      number = FieldIntOf(f->GetRecord(), U("SugNum"));
      f->BtnCancelClick();
    });
    grid.BtnAdd->trigger();
    EXPECT_EQ(amb::test::cancelModalAnswers(), 0) << Act;
    return number;
  };
  EXPECT_EQ(proposed(2), 1);
  EXPECT_EQ(proposed(1), 4);
  Admin->Exec(U("DELETE FROM EngSug WHERE SugNum IN (1, 2)"));
  // Only suggestion 3 is left in act 1, and the answer is still 4: the number is the largest plus
  // one, where a count plus one would give 2.
  EXPECT_EQ(proposed(1), 4);
}

TEST_F(GridInsSugTest, MonthRangeIsCorrected) {
  const struct {
    int Lo, Hi;
    // A reversed range such as 5..3 is not swapped but widened to the whole year. A bound outside
    // the year is pulled to its edge: 0..2 becomes 1..2 and 11..14 becomes 11..12.
    const char* Columns;
  } cases[] = {{3, 5, "m3,m4,m5"}, {5, 3, "m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12"}, {0, 2, "m1,m2"}, {11, 14, "m11,m12"}};
  for (const auto& c : cases) {
    TgridPrsObs grid;
    grid.FltMonths->SetMinValue(c.Lo);
    grid.FltMonths->SetMaxValue(c.Hi);
    grid.FltMonths->SetValueOn(0, true);
    grid.FltMonths->SetValueOn(1, true);
    // No query is run here: CorrectFilter settles the bounds and GetColumns then builds the month
    // columns from them.
    grid.CorrectFilter();
    QStringList cols, fields;
    grid.GetColumns(cols);
    // The first seven columns do not depend on the months. In each column description, parts are
    // separated by semicolons and the second is the field name.
    for (const QString& col : cols.mid(7)) fields << col.section(QLatin1Char(';'), 1, 1);
    EXPECT_EQ(fields.join(QLatin1Char(',')), QLatin1String(c.Columns)) << c.Lo << ".." << c.Hi;
  }
  TgridPrsObs grid;
  grid.FltYear->SetValue(1800);
  grid.CorrectFilter();
  EXPECT_EQ(int(grid.FltYear->Value()), QDate::currentDate().year());
}

TEST_F(GridInsSugTest, StatisticsCountActsPerMonthAndEngineer) {
  const struct {
    int Engineer;  // 0 off
    // The engineer filter goes by assignment, not by who signed the act. Офис keeps its April act,
    // made by employee 8, because the object is assigned to 7 from 2025. Склад drops out although
    // 7 inspected it in March, as that assignment ended in 2024; Гараж drops out because its
    // assignment has GrpCode 1, not 2.
    const char* Rows;
  } cases[] = {{0, "Гараж:0:0:1|Офис:1:1:0|Склад:1:0:0"}, {7, "Офис:1:1:0"}};
  for (const auto& c : cases) {
    TgridPrsObs grid;
    NoOwner(grid);
    grid.FltYear->SetValue(2025);
    grid.FltMonths->SetMinValue(3);
    grid.FltMonths->SetMaxValue(5);
    grid.FltMonths->SetValueOn(0, true);
    grid.FltMonths->SetValueOn(1, true);
    if (c.Engineer) {
      grid.FltEng->SetValueWithText(Variant(c.Engineer), U("x"));
      grid.FltEng->SetIsOn(true);
    }
    grid.CorrectFilter();
    Open(grid);
    QStringList rows;
    TDataSet* ds = grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << QStringList{ds->FieldByName(QStringLiteral("TcoName"))->AsString(), ds->FieldByName(QStringLiteral("m3"))->AsString(),
                          ds->FieldByName(QStringLiteral("m4"))->AsString(), ds->FieldByName(QStringLiteral("m5"))->AsString()}
                  .join(QLatin1Char(':'));
    EXPECT_EQ(rows.join(QLatin1Char('|')), U(c.Rows)) << c.Engineer;
    EXPECT_EQ(Admin->Scalar(U("SELECT count(*) FROM pg_class WHERE relname IN ('tmp_prsobs','tmp_prseng')")).toInt(), 0);
  }
}

TEST_F(GridInsSugTest, HalfYearScreenListsWhoPassedOrNot) {
  const struct {
    bool FirstHalf, Passed;
    const char* Rows;
  } cases[] = {
      // Two required by default: Склад (once) has not passed, Офис (twice) has; Гараж needs one.
      {true, false, "Склад"},
      {true, true, "Гараж,Офис"},
      {false, false, "Офис,Склад"},
  };
  for (const auto& c : cases) {
    TgridPrsScr grid;
    NoOwner(grid);
    grid.FltYear->SetValue(2025);
    grid.FltFirstHalf->Value = c.FirstHalf;
    grid.FltPassed->Value = c.Passed;
    grid.CorrectFilter();
    Open(grid);
    EXPECT_EQ(Column(grid.GetDataSet(), "TcoName").join(QLatin1Char(',')), U(c.Rows)) << c.FirstHalf << c.Passed;
    QStringList cols;
    grid.GetColumns(cols);
    // The month columns follow the chosen half, so the last one is June or December.
    EXPECT_EQ(cols.last().section(QLatin1Char(';'), 1, 1), c.FirstHalf ? U("m6") : U("m12"));
  }
}

}  // namespace
