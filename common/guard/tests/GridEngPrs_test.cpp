// Personnel of objects on the real test cluster: the standalone appointment of marked objects,
// mass changes, removals and deletes in one transaction each, the single-row way for one mark,
// and the removal filter's open end.
#include "AmbError.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "GridEngPrs.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "IAmbDBGrid.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>

namespace {

// Checks how personnel rows of objects are appointed, changed, ended and deleted through a
// TGridEngPrs list on a real database. SetUp seeds three rows in group 1 and one in group 2; each
// test opens the list on group 1, so the fourth row shows whether anything reaches beyond the
// group. The object choice and the record window are replaced by static callbacks of the grid,
// which a test assigns before it triggers a button. Results are read back by SQL as one string or
// from the list's data set.
class GridEngPrsTest : public EngArmTest {
protected:
  // The sequence is set to 10, so the next PrsKey is 11 and a test can pick out its own rows with
  // PrsKey>10. Row 2 is the only one already ended.
  void SetUp() override {
    EngArmTest::SetUp();
    Admin->Exec(U("INSERT INTO EngObj (ObjKey, Kind, Name) VALUES (1, 1, 'Банк'), (2, 1, 'Склад'), (3, 1, 'Аптека'), (4, 2, 'Квартира');"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (11, '011', 'Сидоров', 'Пётр', 'Ильич'),"
                  " (12, '012', 'Котов', 'Иван', 'Сергеевич') ON CONFLICT DO NOTHING;"
                  "INSERT INTO EngObjPrs (PrsKey, GrpCode, EmpCode, ObjCode, BegDate, BegOrder, EndDate, EndOrder) VALUES"
                  " (1, 1, 11, 1, DATE '2025-01-10', 'П-1', NULL, NULL),"
                  " (2, 1, 11, 2, DATE '2025-01-10', 'П-1', DATE '2025-05-01', 'С-5'),"
                  " (3, 1, 12, 3, DATE '2025-02-01', 'П-2', NULL, NULL),"
                  " (4, 2, 12, 1, DATE '2025-02-01', 'П-3', NULL, NULL);"
                  "SELECT setval(pg_get_serial_sequence('engobjprs','prskey'), 10)"));
  }
  // The callbacks are static, and some tests store lambdas that capture locals by reference, such
  // as stored and step. They are cleared after each test because those locals are gone by then.
  void TearDown() override {
    TGridEngPrs::ChooseObjects = nullptr;
    TGridEngPrs::EditRecord = nullptr;
    EngPrsHooks::AppointStepHook = nullptr;
    EngDbTest::TearDown();
  }
  static void Open(TGridEngPrs& Grid, int Group) {
    SetPersonnelGroup(&Grid, Group);
    Grid.BtnZoomIn->trigger();
    Grid.ShowPlain();
    Grid.Reopen();
    QApplication::processEvents();
  }
  // Each row is set to true or false explicitly, so marks from an earlier call are cleared. The
  // walk ends on the first row, whatever was marked, so a test that needs the current row on a
  // mark has to move there itself.
  static void Mark(TGridEngPrs& Grid, std::initializer_list<int> Keys) {
    QApplication::processEvents();
    TDataSet* ds = Grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      bool marked = false;
      for (int k : Keys) marked = marked || ds->FieldByName(U("PrsKey"))->AsInteger() == k;
      Grid.GetGridIntf()->SetCurrentRowSelected(marked);
    }
    ds->First();
  }
  // concat_ws skips NULLs together with their separators: row 4, open and without a comment, reads
  // 4:12:1, while an ended row adds its date and order.
  std::string Rows() {
    return Scalar(U("SELECT string_agg(concat_ws(':', PrsKey, EmpCode, ObjCode, to_char(EndDate,'YYYY-MM-DD'), EndOrder, Comm), '|' ORDER BY PrsKey)"
                    " FROM EngObjPrs"))
        .toStdString();
  }
};

// The values are collected once and written for each chosen object. Employee 12 already holds
// object 3 in this group through the open row 3, and a new row for it is still expected.
TEST_F(GridEngPrsTest, StandaloneAppointmentGivesARowPerMarkedObject) {
  TGridEngPrs grid;
  Open(grid, 1);
  EXPECT_EQ(grid.windowTitle(), U("Монтеры по объектам"));
  TGridEngPrs::ChooseObjects = [](int Kind, std::vector<int>& Keys) {
    EXPECT_EQ(Kind, 1);
    Keys = {1, 2, 3};
    return true;
  };
  bool stored = true;
  TGridEngPrs::EditRecord = [&](int Mode, TFldsRec* Rec, bool Store) {
    EXPECT_EQ(Mode, actAdd);
    stored = Store;
    SetFieldOf(Rec, U("EmpCode"), Variant(std::int64_t(12)));
    SetFieldOf(Rec, U("BegOrder"), Variant(U("П-9")));
    Rec->FieldByName(U("BegDate"))->SetAsDateTime(D(2025, 6, 1));
    return true;
  };
  grid.BtnAdd->trigger();
  EXPECT_FALSE(stored) << "the window only collects the values";
  EXPECT_EQ(Scalar(U("SELECT string_agg(concat_ws(':', GrpCode, EmpCode, ObjCode, BegOrder, BegDate::date), '|' ORDER BY PrsKey) FROM EngObjPrs"
                     " WHERE PrsKey>10")),
            U("1:12:1:П-9:2025-06-01|1:12:2:П-9:2025-06-01|1:12:3:П-9:2025-06-01"));
  EXPECT_EQ(grid.GetDataSet()->FieldByName(U("ObjCode"))->AsInteger(), 3) << "the list stands on the last row";
  grid.resize(1100, 320);
  QApplication::processEvents();
  amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/eng_personnel_list.png"));

  // A failure part-way leaves no object staffed.
  int step = 0;
  // Throws on the second of three steps, so one step has already passed when the work fails. Equal
  // Rows() before and after show that nothing of that step is kept.
  EngPrsHooks::AppointStepHook = [&] {
    if (++step == 2) throw EAmbError(U("injected"));
  };
  const std::string before = Rows();
  TEngObjPrsRec values(CurrentDatabaseName());
  values.FieldByName(U("GrpCode"))->SetAsInteger(1);
  values.FieldByName(U("EmpCode"))->SetAsInteger(11);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const bool raise = RaiseRecordErrors;
  RaiseRecordErrors = true;
  EXPECT_THROW(AppointPersonnel(&q, &values, {1, 2, 3}), EAmbError);
  // Put back by hand. EXPECT_THROW does not leave the test when it fails, so this line is still
  // reached.
  RaiseRecordErrors = raise;
  EXPECT_EQ(Rows(), before);
}

TEST_F(GridEngPrsTest, MarkedRowsChangeTogether) {
  TGridEngPrs grid;
  Open(grid, 1);
  amb::test::ScriptedPrompter prompter;
  // Removal of three marks, one already ended: only the open ones end.
  TGridEngPrs::EditRecord = [](int Mode, TFldsRec* Rec, bool Store) {
    EXPECT_EQ(Mode, actCopy);
    EXPECT_FALSE(Store);
    SetFieldOf(Rec, U("EndOrder"), Variant(U("С-9")));
    Rec->FieldByName(U("EndDate"))->SetAsDateTime(TDateTime::EncodeDate(2025, 7, 1));
    return true;
  };
  // Row 2 counts in the question, which says 3, yet it must keep its own 2025-05-01 and С-5.
  Mark(grid, {1, 2, 3});
  prompter.AnswerYes();
  grid.BtnCopy->trigger();
  EXPECT_EQ(prompter.Texts().value(0), U("Изменить 3 записей?"));
  EXPECT_EQ(Rows(), "1:11:1:2025-07-01:С-9|2:11:2:2025-05-01:С-5|3:12:3:2025-07-01:С-9|4:12:1");

  // A change with no value changes nothing.
  TGridEngPrs::EditRecord = [](int, TFldsRec*, bool) { return true; };
  Mark(grid, {1, 2});
  // The message is text number 1 of the prompter, right after the first question, so no question
  // about changing 2 rows comes before it.
  prompter.Answer(IDOK);
  grid.BtnChange->trigger();
  EXPECT_EQ(prompter.Texts().value(1), U("Ничего не меняется!"));
  TGridEngPrs::EditRecord = [](int, TFldsRec* Rec, bool) {
    SetFieldOf(Rec, U("Comm"), Variant(U("проверено")));
    return true;
  };
  // Row 2 takes the comment although it has ended: the removal passes over ended rows, a plain
  // change does not.
  Mark(grid, {1, 2});
  prompter.AnswerYes();
  grid.BtnChange->trigger();
  EXPECT_EQ(Rows(), "1:11:1:2025-07-01:С-9:проверено|2:11:2:2025-05-01:С-5:проверено|3:12:3:2025-07-01:С-9|4:12:1");

  // One mark goes the single-row way: the window writes that row itself.
  TGridEngPrs::EditRecord = [](int Mode, TFldsRec* Rec, bool Store) {
    EXPECT_EQ(Mode, actChange);
    EXPECT_TRUE(Store);
    EXPECT_EQ(FieldIntOf(Rec, U("PrsKey")), 3);
    return true;
  };
  Mark(grid, {3});
  ASSERT_TRUE(grid.GetDataSet()->Locate(U("PrsKey"), Variant(3), 0));
  grid.BtnChange->trigger();

  Mark(grid, {1, 2, 3});
  // The answers are used in order: No must leave all 4 rows, Yes deletes the three marked ones.
  // Row 4 of the other group remains.
  prompter.AnswerNo().AnswerYes();
  grid.BtnDelete->trigger();
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngObjPrs")), 4);
  Mark(grid, {1, 2, 3});
  grid.BtnDelete->trigger();
  EXPECT_EQ(prompter.Texts().last(), U("Удалить 3 записей?"));
  EXPECT_EQ(Rows(), "4:12:1");
}

// Rows 1 and 3 have no end date and are compared as if they ended on 2050-01-01. A bound of
// 2049-12-31 gives only row 2, ended 2025-05-01; a bound of 2050-01-01 is inclusive and gives all
// three rows of the group.
TEST_F(GridEngPrsTest, RemovalFilterCountsOpenRowsAs2050) {
  const struct {
    int Year, Month, Day;
    const char* Keys;
  } cases[] = {{2049, 12, 31, "2"}, {2050, 1, 1, "1,2,3"}};
  for (const auto& c : cases) {
    TGridEngPrs grid;
    grid.FltEndDate->SetMaxValue(D(c.Year, c.Month, c.Day).Value());
    grid.FltEndDate->SetValueOn(2, true);
    Open(grid, 1);
    QStringList keys;
    TDataSet* ds = grid.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << QString::number(ds->FieldByName(U("PrsKey"))->AsInteger());
    keys.sort();
    EXPECT_EQ(keys.join(QLatin1Char(',')).toStdString(), c.Keys) << c.Year;
  }
}

}  // namespace
