/*
 * Checks the month calendar: where days fall, how parts of the date are set and stepped, when
 * changes are reported, and how mouse, keys and painting behave. Most tests run a table of rows,
 * each on a fresh CalendarFixture whose counter tells how often OnChange fired. Cells are
 * addressed as column and row, with row 0 for the weekday names and rows 1 to 6 for the days.
 */
#include "AmbCalendar.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d) { return TDateTime::EncodeDate(y, m, d); }
// Used in failure messages only; the comparisons are made on the dates themselves.
std::string Dmy(TDateTime d) { return d.ToDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

// A calendar on a known date with a change counter.
struct CalendarFixture {
  TAmbCalendar Calendar;
  int Changes = 0;
  explicit CalendarFixture(TDateTime Date, int StartOfWeek = 1) {
    Calendar.SetStartOfWeek(StartOfWeek);
    Calendar.SetCalendarDate(Date);
    // Seven cells of 30 by 20 pixels and the six one-pixel grid lines between them.
    Calendar.resize(7 * 30 + 6, 7 * 20 + 6);
    // Attached last, so that setting up the date is not counted. The handler keeps this, so the
    // fixture must not be copied or moved.
    Calendar.OnChange = [this](TAmbCalendar*) { ++Changes; };
  }
  QPoint CellCenter(int c, int r) const { return Calendar.CellRect(c, r).center(); }
};

}  // namespace

// Where the 1st falls for either first weekday, the header names, and the cell of the date.
TEST(AmbCalendar, MonthLayout) {
  struct Row {
    const char* Name;
    int StartOfWeek;
    TDateTime Date;
    int FirstCol;   // column of the 1st in the first day row
    int Col, Row_;  // cell of the date
    const char* Header0;
    const char* Header6;
  };
  // The cell follows from the 1st: 1 May 2005 is a Sunday, column 6 when weeks start on Monday, so
  // the 31st lies 6 + 30 = 36 cells on, which is column 1 of the sixth day row.
  const Row rows[] = {
      {"Sunday 1st, weeks from Monday", 1, D(2005, 5, 31), 6, 1, 6, "Пн", "Вс"},
      {"Monday 1st, weeks from Monday", 1, D(2005, 8, 1), 0, 0, 1, "Пн", "Вс"},
      {"Tuesday 1st", 1, D(2005, 3, 15), 1, 1, 3, "Пн", "Вс"},
      {"Sunday 1st, weeks from Sunday", 0, D(2005, 5, 1), 0, 0, 1, "Вс", "Сб"},
      {"Monday 1st, weeks from Sunday", 0, D(2005, 8, 31), 1, 3, 5, "Вс", "Сб"},
      {"February of four rows", 1, D(2010, 2, 28), 0, 6, 4, "Пн", "Вс"},
  };
  for (const Row& r : rows) {
    CalendarFixture f(r.Date, r.StartOfWeek);
    const TAmbCalendar& c = f.Calendar;
    EXPECT_EQ(c.CellText(r.FirstCol, 1), QStringLiteral("1")) << r.Name;
    // With the 1st in column 0 there is no cell before it to look at.
    if (r.FirstCol > 0) {
      EXPECT_EQ(c.CellText(r.FirstCol - 1, 1), QString()) << r.Name;
    }
    EXPECT_EQ(c.Col(), r.Col) << r.Name;
    EXPECT_EQ(c.Row(), r.Row_) << r.Name;
    EXPECT_EQ(c.CellText(c.Col(), c.Row()).toInt(), r.Date.Day()) << r.Name;
    EXPECT_EQ(c.CellText(0, 0).toStdString(), r.Header0) << r.Name;
    EXPECT_EQ(c.CellText(6, 0).toStdString(), r.Header6) << r.Name;
    // Nothing past the month's last day.
    int shown = 0;
    for (int row = 1; row < 7; ++row)
      for (int col = 0; col < 7; ++col) shown += c.CellText(col, row).isEmpty() ? 0 : 1;
    EXPECT_EQ(shown, c.DaysThisMonth()) << r.Name;
  }
}

// Setting one part of the date: refused values change nothing and fire nothing; a month or
// year change that the old day does not fit takes the new month's last day.
TEST(AmbCalendar, SetDateElement) {
  enum Part { Day, Month, Year };
  struct Row {
    const char* Name;
    TDateTime From;
    Part What;
    int Value;
    TDateTime Want;
  };
  // Rows whose Want equals From are the refused or unchanged ones. 2005 is a common year and 2008
  // a leap year, so 29 February 2004 is cut to the 28th in the first and kept in the second.
  const Row rows[] = {
      {"day 31 of a 30-day month", D(2005, 4, 15), Day, 31, D(2005, 4, 15)},
      {"day 0", D(2005, 4, 15), Day, 0, D(2005, 4, 15)},
      {"same day", D(2005, 4, 15), Day, 15, D(2005, 4, 15)},
      {"day 30", D(2005, 4, 15), Day, 30, D(2005, 4, 30)},
      {"month 13", D(2005, 4, 15), Month, 13, D(2005, 4, 15)},
      {"month -1", D(2005, 4, 15), Month, -1, D(2005, 4, 15)},
      {"month 7", D(2005, 4, 15), Month, 7, D(2005, 7, 15)},
      {"31 January to February", D(2005, 1, 31), Month, 2, D(2005, 2, 28)},
      {"29 February to a common year", D(2004, 2, 29), Year, 2005, D(2005, 2, 28)},
      {"29 February to a leap year", D(2004, 2, 29), Year, 2008, D(2008, 2, 29)},
      {"same year", D(2004, 2, 29), Year, 2004, D(2004, 2, 29)},
  };
  for (const Row& r : rows) {
    CalendarFixture f(r.From);
    // Turning the flag on moves the calendar to today, so the start date is set again and the
    // counter cleared afterwards. The flag has to survive that, because the row checks whether the
    // step itself clears it.
    f.Calendar.SetUseCurrentDate(true);
    f.Calendar.SetCalendarDate(r.From);
    f.Changes = 0;
    if (r.What == Day) f.Calendar.SetDay(r.Value);
    else if (r.What == Month) f.Calendar.SetMonth(r.Value);
    else f.Calendar.SetYear(r.Value);
    const bool changed = r.Want != r.From;
    EXPECT_EQ(f.Calendar.CalendarDate(), r.Want) << r.Name << ": " << Dmy(f.Calendar.CalendarDate());
    EXPECT_EQ(f.Changes, changed ? 1 : 0) << r.Name;
    // Only a real change of a date part ends the following of the current date; a refused or equal
    // value leaves the flag on.
    EXPECT_EQ(f.Calendar.UseCurrentDate(), !changed) << r.Name;
    EXPECT_EQ(f.Calendar.CellText(f.Calendar.Col(), f.Calendar.Row()).toInt(), r.Want.Day()) << r.Name;
  }
}

TEST(AmbCalendar, MonthAndYearSteps) {
  struct Row {
    const char* Name;
    TDateTime From;
    // A pointer to the method, so that the four step methods share one loop.
    void (TAmbCalendar::*Step)();
    TDateTime Want;
  };
  // A day is cut to fit a shorter month but is not tied to the month's end: 28 February 2003 plus
  // a year stays the 28th although 2004 has a 29th.
  const Row rows[] = {
      {"31 January + 1 month", D(2005, 1, 31), &TAmbCalendar::NextMonth, D(2005, 2, 28)},
      {"31 January + 1 month, leap", D(2004, 1, 31), &TAmbCalendar::NextMonth, D(2004, 2, 29)},
      {"15 January + 1 month", D(2005, 1, 15), &TAmbCalendar::NextMonth, D(2005, 2, 15)},
      {"15 December + 1 month", D(2004, 12, 15), &TAmbCalendar::NextMonth, D(2005, 1, 15)},
      {"31 March - 1 month", D(2005, 3, 31), &TAmbCalendar::PrevMonth, D(2005, 2, 28)},
      {"15 January - 1 month", D(2005, 1, 15), &TAmbCalendar::PrevMonth, D(2004, 12, 15)},
      {"29 February - 1 year", D(2004, 2, 29), &TAmbCalendar::PrevYear, D(2003, 2, 28)},
      {"29 February + 1 year", D(2004, 2, 29), &TAmbCalendar::NextYear, D(2005, 2, 28)},
      {"28 February 2003 + 1 year", D(2003, 2, 28), &TAmbCalendar::NextYear, D(2004, 2, 28)},
  };
  for (const Row& r : rows) {
    CalendarFixture f(r.From);
    (f.Calendar.*r.Step)();
    EXPECT_EQ(f.Calendar.CalendarDate(), r.Want) << r.Name << ": " << Dmy(f.Calendar.CalendarDate());
    // At least one event, not exactly one, so a step that reports more than one change still
    // passes.
    EXPECT_GE(f.Changes, 1) << r.Name;
  }
}

TEST(AmbCalendar, ChangeEventsAndCurrentDate) {
  CalendarFixture f(D(2005, 6, 15));
  // Setting the whole date reports even an equal date, unlike SetDay with the same day in the test
  // above.
  f.Calendar.SetCalendarDate(D(2005, 6, 15));
  EXPECT_EQ(f.Changes, 1) << "the same date still fires";
  f.Calendar.SetUseCurrentDate(true);
  EXPECT_EQ(f.Calendar.CalendarDate(), TDateTime::Today());
  EXPECT_EQ(f.Changes, 1) << "today without a change event";
  // A new first weekday moves the days to other columns, so the selected cell has to be worked out
  // again and must still show today's day.
  f.Calendar.SetStartOfWeek(0);
  EXPECT_EQ(f.Calendar.CellText(0, 0), QStringLiteral("Вс"));
  EXPECT_EQ(f.Calendar.CellText(f.Calendar.Col(), f.Calendar.Row()).toInt(), TDateTime::Today().Day());
}

// Clicks and the grid's own arrow keys move only onto cells that show a day of the month.
TEST(AmbCalendar, MouseAndKeys) {
  struct Row {
    const char* Name;
    bool ReadOnly;
    std::function<void(CalendarFixture&)> Act;
    TDateTime Want;
  };
  // May 2005: the 1st in the last column of the first day row, the 31st in column 1 of row 6.
  const TDateTime start = D(2005, 5, 10);  // column 1, row 3
  // With the 1st in column 6, cell (4, 4) is 3 * 7 + 4 = 25 cells from the start and shows 25 - 6
  // + 1 = 20. Cell (3, 6) would be the 33rd and is therefore blank.
  const Row rows[] = {
      {"click a day", false, [](CalendarFixture& f) { QTest::mouseClick(&f.Calendar, Qt::LeftButton, {}, f.CellCenter(4, 4)); },
       D(2005, 5, 20)},
      {"click a blank cell", false,
       [](CalendarFixture& f) { QTest::mouseClick(&f.Calendar, Qt::LeftButton, {}, f.CellCenter(3, 6)); }, start},
      {"click the header", false,
       [](CalendarFixture& f) { QTest::mouseClick(&f.Calendar, Qt::LeftButton, {}, f.CellCenter(4, 0)); }, start},
      {"click read-only", true, [](CalendarFixture& f) { QTest::mouseClick(&f.Calendar, Qt::LeftButton, {}, f.CellCenter(4, 4)); },
       start},
      {"right", false, [](CalendarFixture& f) { QTest::keyClick(&f.Calendar, Qt::Key_Right); }, D(2005, 5, 11)},
      {"down", false, [](CalendarFixture& f) { QTest::keyClick(&f.Calendar, Qt::Key_Down); }, D(2005, 5, 17)},
      {"end of the row", false, [](CalendarFixture& f) { QTest::keyClick(&f.Calendar, Qt::Key_End); }, D(2005, 5, 15)},
      {"up twice, the second into a blank cell", false,
       [](CalendarFixture& f) {
         // The first key goes from the 10th to the 3rd; the second aims at column 1 of the first
         // day row, which lies before the 1st, so only one change is counted.
         QTest::keyClick(&f.Calendar, Qt::Key_Up);
         QTest::keyClick(&f.Calendar, Qt::Key_Up);
       },
       D(2005, 5, 3)},
      {"keys read-only", true, [](CalendarFixture& f) { QTest::keyClick(&f.Calendar, Qt::Key_Right); }, start},
  };
  for (const Row& r : rows) {
    CalendarFixture f(start);
    f.Calendar.SetReadOnly(r.ReadOnly);
    f.Calendar.show();
    r.Act(f);
    EXPECT_EQ(f.Calendar.CalendarDate(), r.Want) << r.Name << ": " << Dmy(f.Calendar.CalendarDate());
    EXPECT_EQ(f.Changes, r.Want == start ? 0 : 1) << r.Name;
  }
}

TEST(AmbCalendar, CellsAndDrawing) {
  CalendarFixture f(D(2005, 5, 10));
  f.Calendar.resize(7 * 20 + 6, 7 * 15 + 6);
  EXPECT_EQ(f.Calendar.ColWidth(), 20);
  EXPECT_EQ(f.Calendar.RowHeight(), 15);
  // One column of 20 and one of the grid lines precede the cell, giving x 21; likewise 15 + 1
  // gives y 16.
  EXPECT_EQ(f.Calendar.CellRect(1, 1), QRect(21, 16, 20, 15));
  f.Calendar.SetGridLineWidth(0);
  // Without grid lines the whole 146 pixels are shared out, and integer division again gives 20.
  EXPECT_EQ(f.Calendar.ColWidth(), 146 / 7);

  int cells = 0;
  QList<QPoint> selected;
  f.Calendar.OnDrawCell = [&](TAmbCalendar*, QPainter*, int c, int r, const QRect&, bool sel) {
    ++cells;
    if (sel) selected.append(QPoint(c, r));
  };
  // grab renders the widget into a pixmap, which runs the draw handler without showing a window.
  EXPECT_FALSE(f.Calendar.grab().isNull());
  // Seven columns by seven rows: the handler is also called for the header and for blank cells.
  EXPECT_EQ(cells, 49);
  EXPECT_EQ(selected, QList<QPoint>{QPoint(1, 3)});
}
