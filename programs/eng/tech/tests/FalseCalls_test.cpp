// The false-alarm reports on the real test cluster: the days of whole months, the servicing
// groups, kinds and causes, the month and running totals, the workbook's sheets of months, the
// yearly running totals, and a period without a bound refused.
#include "AmbDBGridView.h"
#include "DataSet.h"
#include "EngReportTest.h"
#include "FltNumeric.h"
#include "GridFalseCall.h"
#include "GridFalseCallDetail.h"
#include "GuiTest.h"
#include "MTable.h"
#include "XLReport.h"
#include "XLWorkbook.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <xlsxwriter.h>

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the false-alarm reports over a few hand-placed triggers and compares single cells with
// counts worked out by hand. The fixture seeds causes, servicing organisations and objects; each
// test adds its triggers and then either opens a grid on its period or builds the workbook's rows
// directly. Grid cells are looked up by what their row holds, not by position. The detail table
// names its day columns by date serial, while the workbook's rows use P1 to P31, the day of the
// month.
QString U(const char* s) { return QString::fromUtf8(s); }

// Adds the shared reference rows and the cell lookup to EngReportTest, whose TearDown closes the
// workstation and the database.
class FalseCallsTest : public EngReportTest {
protected:
  // The four objects spread the triggers over the report's groups: object 1 falls in group 0,
  // object 2 in group 1, and objects 3 and 4 in group 2, so a servicing code of 0 and a NULL one
  // count alike. Group 3 sums them all. Changing a row here shifts the expected numbers of several
  // tests.
  void SetUp() override {
    Seed(U("TRUNCATE EngSrb, EngObj, EngWhoSrv RESTART IDENTITY;"
           "DELETE FROM reference WHERE code IN (9701, 9702);"
           "INSERT INTO reference (code, type, shifr, name, del) VALUES (9701, 'ПРИЧСРАБ', 'А1', 'Обрыв шлейфа', 0),"
           " (9702, 'ПРИЧСРАБ', 'Б2', 'Ошибка персонала', 0);"
           "INSERT INTO EngWhoSrv (FrmCode, FGUP) VALUES (91, 1), (92, 0);"
           // 1 an object of the unitary enterprise, 2 a flat serviced by another, 3 a flat
           // counted apart without servicing, 4 an object serviced by nobody.
           "INSERT INTO EngObj (ObjKey, Kind, Name, WhoSrvCode, MHIG) VALUES (1, 1, 'Склад', 91, 0), (2, 2, 'Кв', 92, 0),"
           " (3, 2, 'Кв МХИГ', 0, 1), (4, 1, 'Гараж', NULL, 0)"));
  }
  // Values is a ready SQL list of (time, object, cause) rows, pasted in as it stands. It goes
  // through Admin, which Seed creates, and must run before the report collects its data.
  void Triggers(const char* Values) {
    Admin->Exec(U("INSERT INTO EngSrb (SrbDate, ObjCode, CauCode) VALUES ") + U(Values));
  }
  // Both bounds are whole days and the last one counts to its end: with an upper bound of 10
  // February, a trigger at 14:00 that day is still included.
  static void Period(TGridFalseCallDetail& Grid, int Y1, int M1, int D1, int Y2, int M2, int D2) {
    Grid.FltPer->SetMinValue(TDateTime::EncodeDate(Y1, M1, D1).Value());
    Grid.FltPer->SetMaxValue(TDateTime::EncodeDate(Y2, M2, D2).Value());
  }
  // The cell of the row of group, role, cause code and kind text; "-" when there is no such
  // row, "" when the cell is empty.
  static std::string Cell(TDataSet* Ds, int Group, int Ord, const char* Shifr, const char* Kind, const QString& Field) {
    // The search moves the dataset's own cursor and leaves it on the found row, or at the end, so
    // a caller that reads rows afterwards has to position it again. The first matching row wins.
    for (Ds->First(); !Ds->Eof(); Ds->Next())
      if (Ds->FieldByName(U("WhSrv"))->AsInteger() == Group && Ds->FieldByName(U("Ord"))->AsInteger() == Ord &&
          Ds->FieldByName(U("Shifr"))->AsString() == U(Shifr) && Ds->FieldByName(U("KindStr"))->AsString() == U(Kind)) {
        TField* f = Ds->FieldByName(Field);
        return f->IsNull() ? std::string() : f->AsString().toStdString();
      }
    return "-";
  }
};

// Builds the name through the report's own Serial, so the test asks for a column by date and does
// not depend on how days are numbered.
QString Day(int Y, int M, int D) { return QStringLiteral("P") + QString::number(TFalseCallRange::Serial(QDate(Y, M, D))); }

TEST_F(FalseCallsTest, DetailCountsEachDayOfWholeMonthsByGroupKindAndCause) {
  // Object 1 keeps three of its five triggers: 15 and 20 January give a January total of 2, and 10
  // February makes the running total 3. Object 4's trigger on 1 February brings the same cause to
  // 4 in the summary group. The one at 23:59 checks that a late trigger stays in its own day.
  Triggers("('2010-01-14 10:00', 1, 9701), ('2010-01-15 08:00', 1, 9701), ('2010-01-20 23:59', 1, 9701),"
           " ('2010-02-10 14:00', 1, 9701), ('2010-02-11 09:00', 1, 9701),"
           " ('2010-01-16 12:00', 2, 9702), ('2010-01-16 13:00', 3, 9702), ('2010-02-01 01:00', 4, 9701)");
  TGridFalseCallDetail grid;
  Period(grid, 2010, 1, 15, 2010, 2, 10);
  Open(grid);
  TDataSet* ds = grid.GetDataSet();
  // The period covers only 27 days, yet the columns must span both months whole, 31 + 28. Day
  // columns are recognised by their leading P alone.
  int days = 0;
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Fields(i)->FieldName().startsWith(QLatin1Char('P'))) ++days;
  EXPECT_EQ(days, 31 + 28);
  ASSERT_NE(ds->FindField(Day(2010, 1, 1)), nullptr);
  ASSERT_NE(ds->FindField(Day(2010, 2, 28)), nullptr);
  // Ord is the row's role: 0 a group's header, 1 a cause with its kind, 2 the group's total.
  // AllCnt with year and month is that month's count, and nAllCnt is the count accumulated from
  // the start of the period.
  const struct {
    int Group, Ord;
    const char *Shifr, *Kind;
    QString Field;
    const char* Value;
  } cases[] = {
      // Only inside the period: not the 14th of January nor the 11th of February.
      {0, 1, "А1", "объекты", Day(2010, 1, 14), "0"},
      {0, 1, "А1", "объекты", Day(2010, 2, 10), "1"},
      {0, 1, "А1", "объекты", QStringLiteral("AllCnt201001"), "2"},
      {0, 1, "А1", "объекты", QStringLiteral("AllCnt201002"), "1"},
      {0, 1, "А1", "объекты", QStringLiteral("nAllCnt201002"), "3"},
      // A cause met only on flats of group 1 keeps its object and МХИГ rows, with zeros.
      {1, 1, "Б2", "квартиры", Day(2010, 1, 16), "1"},
      {1, 1, "Б2", "объекты", Day(2010, 1, 16), "0"},
      {1, 1, "Б2", "МХИГ", QStringLiteral("AllCnt201001"), "0"},
      {0, 1, "Б2", "объекты", Day(2010, 1, 16), "-"},
      // Without servicing: group 2, and the summary group over every group.
      {2, 1, "Б2", "МХИГ", Day(2010, 1, 16), "1"},
      {2, 1, "А1", "объекты", Day(2010, 2, 1), "1"},
      {3, 1, "Б2", "МХИГ", Day(2010, 1, 16), "1"},
      {3, 1, "А1", "объекты", QStringLiteral("nAllCnt201002"), "4"},
      // Total rows: day counts over causes and kinds, empty month totals; headers empty.
      {1, 2, "", "", Day(2010, 1, 16), "1"},
      {3, 2, "", "", Day(2010, 1, 16), "2"},
      {3, 2, "", "", QStringLiteral("AllCnt201001"), ""},
      {3, 2, "", "", QStringLiteral("nAllCnt201001"), ""},
      {0, 0, "", "", Day(2010, 1, 15), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cell(ds, c.Group, c.Ord, c.Shifr, c.Kind, c.Field), c.Value) << c.Group << "/" << c.Ord << " " << c.Shifr << " " << c.Kind << " "
                                                                           << c.Field.toStdString();
  // The header rows of the four groups stand in their order, each before its causes and total.
  QStringList captions;
  // Skipping the rows of Ord 1 leaves just headers and totals, so the joined text checks both
  // their captions and their order.
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(U("Ord"))->AsInteger() != 1) captions << ds->FieldByName(U("Cause"))->AsString();
  EXPECT_EQ(captions.join(QLatin1Char('|')),
            U("Обслуживает ФГУП|Итого по ФГУП|Обслуживают сторонние|Итого по сторонним|Без обслуживания|Итого без обслуживания|Общий файл|Всего"));
  // A zero shows blank; the header names the months above their days.
  ds->First();
  // The first row is a group header with empty cells; the next is a cause row, where 1 January,
  // outside the period, holds a real 0.
  ds->Next();
  EXPECT_EQ(ds->FieldByName(Day(2010, 1, 1))->DisplayText(), QStringLiteral(" "));
  THeaderSections& top = grid.Grid->HeaderSections();
  QStringList strip;
  for (int i = 0; i < top.Count(); ++i) strip << top.Items(i)->Caption;
  EXPECT_EQ(strip.join(QLatin1Char('|')), U("Шифр|Причина| |Январь 2010|Февраль 2010"));
  const THeaderSection* feb = top.Items(4);
  // February's 28 days plus two closing columns, the month's total at index 28 and the running
  // total at 29.
  EXPECT_EQ(feb->Sections.Count(), 30);
  EXPECT_EQ(feb->Sections.Items(0)->Caption, QStringLiteral("1"));
  EXPECT_EQ(feb->Sections.Items(28)->Caption, U("Итого"));
  EXPECT_EQ(feb->Sections.Items(29)->Caption, QStringLiteral("+"));
  grid.resize(1100, 420);
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/eng_false_call_detail.png")));
}

// A whole year of one cause, a trigger a day and two on the last: every day's count arrives.
TEST_F(FalseCallsTest, DetailOfAYearCountsEveryDay) {
  // The series yields 365 days from 0 to 364, and the second SELECT adds another trigger on 31
  // December. Hence 2 on that day, 31 + 1 = 32 for December and 366 for the year.
  Admin->Exec(U("INSERT INTO EngSrb (SrbDate, ObjCode, CauCode) SELECT TIMESTAMP '2011-01-01 12:00' + d * INTERVAL '1 day', 1, 9701"
                " FROM generate_series(0, 364) d UNION ALL SELECT TIMESTAMP '2011-12-31 18:00', 1, 9701"));
  TGridFalseCallDetail grid;
  Period(grid, 2011, 1, 1, 2011, 12, 31);
  Open(grid);
  TDataSet* ds = grid.GetDataSet();
  const struct {
    QString Field;
    const char* Value;
  } cases[] = {{Day(2011, 1, 1), "1"}, {Day(2011, 7, 2), "1"}, {Day(2011, 12, 30), "1"}, {Day(2011, 12, 31), "2"},
               {QStringLiteral("AllCnt201112"), "32"}, {QStringLiteral("nAllCnt201112"), "366"}};
  for (const auto& c : cases) EXPECT_EQ(Cell(ds, 0, 1, "А1", "объекты", c.Field), c.Value) << c.Field.toStdString();
}

TEST_F(FalseCallsTest, DetailRefusesAPeriodWithoutBothBounds) {
  for (int bound : {1, 2}) {
    // A fresh grid for each bound, so that the one switched off in the first pass cannot affect
    // the second.
    TGridFalseCallDetail grid;
    Period(grid, 2010, 1, 1, 2010, 1, 31);
    // The bound keeps its date and is only switched off, so the refusal has to look at the switch
    // and not at the value.
    grid.FltPer->SetValueOn(bound, false);
    grid.AskFilter = false;
    try {
      grid.PrepareQuery();
      // Reached only when PrepareQuery accepted the open period, which is the failure.
      ADD_FAILURE() << "bound " << bound;
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), U("Укажите начало и конец периода"));
    }
  }
}

TEST_F(FalseCallsTest, WorkbookRowsGiveOneSheetPerMonthWithTheDaysOfThatMonth) {
  // January gets no trigger on purpose: its sheet must still appear, with a running total of 0.
  Triggers("('2010-02-03 10:00', 1, 9701), ('2010-03-31 10:00', 1, 9701)");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TFalseCallRange range = TFalseCallRange::Of(QDate(2010, 1, 1), QDate(2010, 3, 31));
  std::unique_ptr<TMTable> detail = BuildFalseCallDetail(&q, QString(), range);
  std::unique_ptr<TMTable> rows = TRepFalseCallDetail::SheetRows(*detail, range);
  QStringList sheets;
  // A name is added whenever it differs from the one before, so a month whose rows were split by
  // another's would show up twice. The check thus also proves that each month's rows stand
  // together.
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const QString s = rows->FieldByName(U("MountYear"))->AsString();
    if (sheets.isEmpty() || sheets.last() != s) sheets << s;
  }
  EXPECT_EQ(sheets.join(QLatin1Char('|')), U("2010, Январь|2010, Февраль|2010, Март"));
  // Num is the month as year and month digits, 201002 for February 2010. The cause is not part of
  // the search: only one cause has triggers here. "empty" stands for a null cell and "-" for a
  // missing row, so that neither passes for a zero.
  const auto cell = [&](int Num, const char* Field) {
    for (rows->First(); !rows->Eof(); rows->Next())
      if (rows->FieldByName(U("Num"))->AsInteger() == Num && rows->FieldByName(U("Maket1"))->AsInteger() == 0 &&
          rows->FieldByName(U("Maket2"))->AsInteger() == 1 && rows->FieldByName(U("Kind"))->AsString() == U("объекты")) {
        TField* f = rows->FieldByName(U(Field));
        return f->IsNull() ? std::string("empty") : f->AsString().toStdString();
      }
    return std::string("-");
  };
  // February 2010 has 28 days, so P28 is a counted 0 while P29 and P31 stay null. March's running
  // total adds February's trigger to its own, 1 + 1 = 2.
  const struct {
    int Num;
    const char *Field, *Value;
  } cases[] = {{201002, "P3", "1"},  {201002, "P28", "0"},     {201002, "P29", "empty"}, {201002, "P31", "empty"},
               {201003, "P31", "1"}, {201003, "ALLCNT", "1"}, {201003, "nALLCNT", "2"}, {201001, "nALLCNT", "0"}};
  for (const auto& c : cases) EXPECT_EQ(cell(c.Num, c.Field), c.Value) << c.Num << " " << c.Field;
}

TEST_F(FalseCallsTest, WorkbookHasASheetPerMonthNamedByIt) {
  Triggers("('2010-02-03 10:00', 1, 9701)");
  QTemporaryDir dir;
  const QByteArray file = QDir(dir.path()).filePath(QStringLiteral("t.xlsx")).toLocal8Bit();
  lxw_workbook* wb = workbook_new(file.constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  const char* marks[] = {"{Dtl.Cause}", "{Dtl.Kind}", "{Dtl.P3}", "{Dtl.P29}", "{Dtl.ALLCNT}"};
  // Rows and columns count from zero here, so row 1 with columns 0 to 4 is the range A2:E2 that
  // the name Dtl must cover.
  for (int c = 0; c < 5; ++c) worksheet_write_string(ws, 1, lxw_col_t(c), marks[c], nullptr);
  workbook_define_name(wb, "Dtl", "=Sheet1!$A$2:$E$2");
  // Closing writes the template to disk, which has to happen before the report reads it.
  workbook_close(wb);
  TGridFalseCallDetail grid;
  Period(grid, 2010, 1, 1, 2010, 3, 31);
  TRepFalseCallDetail rep;
  rep.FltPer = grid.FltPer;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TFalseCallRange range = TFalseCallRange::Of(QDate(2010, 1, 1), QDate(2010, 3, 31));
  // The detail table is a temporary that is gone after this statement; the sheet rows are a table
  // of their own and live on in rows.
  std::unique_ptr<TMTable> rows = TRepFalseCallDetail::SheetRows(*BuildFalseCallDetail(&q, grid.PeriodCondition(), range), range);
  TXLReport r;
  r.XLSTemplate = QString::fromLocal8Bit(file);
  TXLDataSource dtl;
  // The source gets a bare pointer while rows keeps the ownership, so rows must outlive
  // BuildToFile.
  dtl.DataSet = rows.get();
  dtl.Alias = dtl.RangeName = QStringLiteral("Dtl");
  r.DataSources.push_back(dtl);
  // The report starts a new sheet for each value of MountYear and names the sheet by it, so three
  // months give three sheets from the template's one.
  r.MultiSheetAlias = QStringLiteral("Dtl");
  r.MultiSheetField = QStringLiteral("MountYear");
  const QString out = dir.filePath(QStringLiteral("out.xlsx"));
  r.BuildToFile(out);
  TXLWorkbook book;
  book.LoadFromFile(out);
  ASSERT_EQ(book.SheetCount(), 3);
  EXPECT_EQ(book.SheetName(0), U("2010, Январь"));
  EXPECT_EQ(book.SheetName(1), U("2010, Февраль"));
  EXPECT_EQ(book.SheetName(2), U("2010, Март"));
  // February's row of the cause on objects: its 3rd day counted, its 29th empty.
  QString feb;
  // Sheet 1 is the second, February. The columns follow the template's marks, so the expected text
  // reads cause, kind, P3, P29 and month total, and the doubled bar is the empty 29th.
  for (const QStringList& row : book.SheetRecords(1))
    if (row.value(0) == U("Обрыв шлейфа") && row.value(1) == U("объекты")) feb = row.join(QLatin1Char('|'));
  EXPECT_EQ(feb, U("Обрыв шлейфа|объекты|1||1"));
}

TEST_F(FalseCallsTest, YearlyReportRunsTotalsFromJanuary) {
  // February's three triggers lie on an object, a flat and a flat counted apart, and all join one
  // cause row: 3 from February, 5 after the two in May. The trigger without a cause gets a row
  // with a blank name. The last two fall a day outside 2011 on either side and must not count.
  Triggers("('2011-02-01', 1, 9701), ('2011-02-15', 2, 9701), ('2011-02-28 23:00', 3, 9701), ('2011-05-05', 1, 9701), ('2011-05-06', 1, 9701),"
           " ('2011-07-01', 1, 9702), ('2011-07-02', 1, NULL), ('2010-12-31', 1, 9701), ('2012-01-01', 1, 9701)");
  TGridFalseCall grid;
  // This filter takes plain year numbers, not dates as in the detail report.
  grid.FltPer->SetMinValue(2011);
  grid.FltPer->SetMaxValue(2011);
  Open(grid);
  TDataSet* ds = grid.GetDataSet();
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList r{ds->FieldByName(U("Name"))->AsString()};
    for (int m = 1; m <= 12; ++m) r << ds->FieldByName(QStringLiteral("M") + QString::number(m))->AsString();
    rows << r.join(QLatin1Char(' '));
  }
  // Months without triggers repeat the sum so far. The total row adds the causes and the blank
  // one: 3 from February, 5 from May, and 5 + 1 + 1 = 7 from July.
  EXPECT_EQ(rows.join(QLatin1Char('|')), U(" 0 0 0 0 0 0 1 1 1 1 1 1|Обрыв шлейфа 0 3 3 3 5 5 5 5 5 5 5 5|Ошибка персонала 0 0 0 0 0 0 1 1 1 1 1 1|"
                                          "Всего(Общее количество) 0 3 3 3 5 5 7 7 7 7 7 7"));
  EXPECT_EQ(grid.windowTitle(), U("Ложные сработки . Годовой отчет"));
  THeaderSections& top = grid.Grid->HeaderSections();
  ASSERT_EQ(top.Count(), 2);
  EXPECT_EQ(top.Items(0)->Caption, U("Причина сработки"));
  EXPECT_EQ(top.Items(1)->Caption, U("Данные по нарастающей за 2011 г."));
  EXPECT_EQ(top.Items(1)->Sections.Items(1)->Caption, U("Февраль"));
  grid.resize(1100, 300);
  EXPECT_TRUE(amb::test::grabPng(&grid, amb::test::screensFolder() + QStringLiteral("/eng_false_call_year.png")));
}

}  // namespace
