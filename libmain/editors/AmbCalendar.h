#pragma once
#include "AmbDateTime.h"

#include <QtWidgets/QWidget>
#include <functional>

class QPainter;

// A month as a 7 × 7 grid: a header row of weekday names and six rows of day numbers, one
// selected day. Painted by itself rather than built on QCalendarWidget, whose keys and layout
// are not ours.
class TAmbCalendar : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Day READ Day WRITE SetDay STORED false)
  Q_PROPERTY(int Month READ Month WRITE SetMonth STORED false)
  Q_PROPERTY(int Year READ Year WRITE SetYear STORED false)
  Q_PROPERTY(int StartOfWeek READ StartOfWeek WRITE SetStartOfWeek)
  Q_PROPERTY(bool UseCurrentDate READ UseCurrentDate WRITE SetUseCurrentDate)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(int GridLineWidth READ GridLineWidth WRITE SetGridLineWidth)
public:
  static constexpr int ColCount = 7;
  static constexpr int RowCount = 7;

  explicit TAmbCalendar(QWidget* Parent = nullptr);

  TDateTime CalendarDate() const { return FDate; }
  // Always fires OnChange, also for the same value.
  void SetCalendarDate(TDateTime Value);

  int Day() const { return FDate.Day(); }
  int Month() const { return FDate.Month(); }
  int Year() const { return FDate.Year(); }
  // A value below 1, a month above 12, a day past the month's end or the same value changes
  // nothing. A month or year change keeps the day when the new month has it, else takes the
  // new month's last day (29 February + 1 year is 28 February).
  void SetDay(int Value) { SetDateElement(3, Value); }
  void SetMonth(int Value) { SetDateElement(2, Value); }
  void SetYear(int Value) { SetDateElement(1, Value); }

  int MonthOffset() const { return FMonthOffset; }
  // 0 Sunday .. 6 Saturday: the weekday of the first column.
  int StartOfWeek() const { return FStartOfWeek; }
  void SetStartOfWeek(int Value);
  bool UseCurrentDate() const { return FUseCurrentDate; }
  // On: the date becomes today (without OnChange).
  void SetUseCurrentDate(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool Updating() const { return FUpdating; }
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);

  virtual int DaysPerMonth(int AYear, int AMonth) const;
  virtual int DaysThisMonth() const;
  virtual bool IsLeapYear(int AYear) const;
  // Lays the grid out for the month of the date and focuses the date's cell.
  virtual void UpdateCalendar();

  void PrevMonth() { ChangeMonth(-1); }
  void NextMonth() { ChangeMonth(1); }
  void PrevYear();
  void NextYear();

  // The focused cell; row 0 is the weekday header.
  int Col() const { return FCol; }
  int Row() const { return FRow; }
  // The weekday name in row 0, the day number in a row below, or nothing outside the month.
  QString CellText(int ACol, int ARow) const;
  QRect CellRect(int ACol, int ARow) const;
  int ColWidth() const;
  int RowHeight() const;
  // Room for two-digit days and weekday names in the current font.
  QSize sizeHint() const override;

  std::function<void(TAmbCalendar* Sender)> OnChange;
  // When set, draws every cell instead of the calendar.
  std::function<void(TAmbCalendar* Sender, QPainter* Painter, int ACol, int ARow, const QRect& Rect, bool Selected)>
      OnDrawCell;

protected:
  // Delta ±1: to the neighbouring month, keeping the day where that month has it.
  void ChangeMonth(int Delta);
  // A cell may take the focus while the grid is laid out, or when not read-only, and only when
  // it shows a day.
  virtual bool SelectCell(int ACol, int ARow) const;
  // Focuses the cell when it may be selected and takes its day.
  void FocusCell(int ACol, int ARow);

  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void SetDateElement(int Index, int Value);
  void Change();
  bool CellAt(const QPoint& Pos, int& ACol, int& ARow) const;

  TDateTime FDate;
  int FMonthOffset = 0;
  int FStartOfWeek = 0;
  bool FUseCurrentDate = true;
  bool FReadOnly = false;
  bool FUpdating = false;
  int FGridLineWidth = 1;
  int FCol = 0;
  int FRow = 1;
};
