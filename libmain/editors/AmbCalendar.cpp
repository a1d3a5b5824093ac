/*
 * Shows one month as a grid and lets the mouse and the keys pick a day in it. FDate holds the
 * date; UpdateCalendar derives from it the month's offset in the grid and the focused cell, so it
 * must run after a change of FDate. A click or a key ends in FocusCell, which sets the day, and
 * that lays the grid out again and fires OnChange. FUpdating marks the layout run, so that the
 * focus it sets is not taken for a choice by the user.
 */
#include "AmbCalendar.h"

#include "StrUtils.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <algorithm>

TAmbCalendar::TAmbCalendar(QWidget* Parent) : QWidget(Parent) {
  setFocusPolicy(Qt::StrongFocus);
  FStartOfWeek = 1;
  FDate = TDateTime::Today();
  UpdateCalendar();
}

void TAmbCalendar::SetCalendarDate(TDateTime Value) {
  FDate = Value;
  UpdateCalendar();
  Change();
}

void TAmbCalendar::SetDateElement(int Index, int Value) {
  if (Value < 1) return;
  int y, m, d;
  FDate.DecodeDate(y, m, d);
  // An unchanged value returns before the layout and OnChange, so a click on the selected day
  // reports nothing.
  switch (Index) {
    case 1:
      if (Value == y) return;
      y = Value;
      break;
    case 2:
      if (Value > 12 || Value == m) return;
      m = Value;
      break;
    case 3:
      if (Value > DaysThisMonth() || Value == d) return;
      d = Value;
      break;
    default:
      return;
  }
  // The old day may not exist in the new month (31 → April, 29 February → a common year).
  d = std::min(d, DaysPerMonth(y, m));
  FDate = TDateTime::EncodeDate(y, m, d);
  FUseCurrentDate = false;
  UpdateCalendar();
  Change();
}

void TAmbCalendar::SetStartOfWeek(int Value) {
  FStartOfWeek = Value;
  UpdateCalendar();
}

void TAmbCalendar::SetUseCurrentDate(bool Value) {
  FUseCurrentDate = Value;
  // Switching off leaves the date where it is.
  if (Value) {
    FDate = TDateTime::Today();
    UpdateCalendar();
  }
}

void TAmbCalendar::SetGridLineWidth(int Value) {
  FGridLineWidth = std::max(Value, 0);
  update();
}

int TAmbCalendar::DaysPerMonth(int AYear, int AMonth) const {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1 to 12 has 0 days, which keeps the table index in range.
  if (AMonth < 1 || AMonth > 12) return 0;
  return days[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear) ? 1 : 0);
}

int TAmbCalendar::DaysThisMonth() const { return DaysPerMonth(Year(), Month()); }

bool TAmbCalendar::IsLeapYear(int AYear) const { return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0); }

void TAmbCalendar::UpdateCalendar() {
  FUpdating = true;
  int y, m, d;
  FDate.DecodeDate(y, m, d);
  // Weekday of the 1st counted 1 for Sunday .. 7 for Saturday.
  const int firstWeekday = TDateTime::EncodeDate(y, m, 1).DayOfWeekMonday() % 7 + 1;
  // The offset is the day number that column 0 of row 1 would hold. With weeks from Monday, a
  // month beginning on Wednesday has firstWeekday 4, w 3 and offset -1, so column 2 shows day 1.
  const int w = (firstWeekday - FStartOfWeek + 7) % 7;
  FMonthOffset = w == 0 ? -5 : 2 - w;
  // The inverse of CellText: day 15 with offset -1 gives 16, hence column 2 and row 3.
  FocusCell((d - FMonthOffset) % 7, (d - FMonthOffset) / 7 + 1);
  update();
  FUpdating = false;
}

void TAmbCalendar::PrevYear() {
  // From 29 February the date moves in two steps, and OnChange fires for each.
  if (IsLeapYear(Year()) && Month() == 2 && Day() == 29) SetDay(28);
  SetYear(Year() - 1);
}

void TAmbCalendar::NextYear() {
  if (IsLeapYear(Year()) && Month() == 2 && Day() == 29) SetDay(28);
  SetYear(Year() + 1);
}

void TAmbCalendar::ChangeMonth(int Delta) {
  int y, m, d;
  FDate.DecodeDate(y, m, d);
  const int day = d;
  // Starting from the month's edge, one day lands in the neighbouring month, across a year's end
  // too: 31 January + 1 is 1 February, and day 31 is then cut to 28 or 29.
  const TDateTime moved = TDateTime::EncodeDate(y, m, Delta > 0 ? DaysPerMonth(y, m) : 1).AddDays(Delta);
  moved.DecodeDate(y, m, d);
  SetCalendarDate(TDateTime::EncodeDate(y, m, std::min(day, DaysPerMonth(y, m))));
}

QString TAmbCalendar::CellText(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= ColCount || ARow < 0 || ARow >= RowCount) return {};
  if (ARow == 0) {
    const int weekday = (ACol + FStartOfWeek) % 7;  // 0 Sunday
    return ShortDayName(weekday == 0 ? 7 : weekday);
  }
  const int day = FMonthOffset + ACol + 7 * (ARow - 1);
  if (day < 1 || day > DaysThisMonth()) return {};
  return QString::number(day);
}

// Seven columns have six gaps between them; the remainder of the division stays as background at
// the right edge.
int TAmbCalendar::ColWidth() const { return std::max((width() - 6 * FGridLineWidth) / ColCount, 0); }

int TAmbCalendar::RowHeight() const { return std::max((height() - 6 * FGridLineWidth) / RowCount, 0); }

QRect TAmbCalendar::CellRect(int ACol, int ARow) const {
  const int w = ColWidth();
  const int h = RowHeight();
  return QRect(ACol * (w + FGridLineWidth), ARow * (h + FGridLineWidth), w, h);
}

bool TAmbCalendar::CellAt(const QPoint& Pos, int& ACol, int& ARow) const {
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColCount; ++c)
      if (CellRect(c, r).contains(Pos)) {
        ACol = c;
        ARow = r;
        return true;
      }
  // A point on a grid line belongs to no cell, and the outputs are then left unset.
  return false;
}

bool TAmbCalendar::SelectCell(int ACol, int ARow) const {
  // Read-only blocks the user but not the layout, which still has to move the focus to the date.
  if (ARow < 1 || (!FUpdating && FReadOnly)) return false;
  return !CellText(ACol, ARow).isEmpty();
}

void TAmbCalendar::FocusCell(int ACol, int ARow) {
  if (!SelectCell(ACol, ARow)) return;
  FCol = ACol;
  FRow = ARow;
  update();
  // SetDay comes back here through UpdateCalendar with FUpdating set, which ends the recursion.
  if (!FUpdating) SetDay(CellText(ACol, ARow).toInt());
}

void TAmbCalendar::Change() {
  if (OnChange) OnChange(this);
}

void TAmbCalendar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  // The grid lines are this background showing between the cells.
  painter.fillRect(rect(), pal.color(QPalette::Mid));
  painter.setFont(font());
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColCount; ++c) {
      const QRect cell = CellRect(c, r);
      const bool selected = r > 0 && c == FCol && r == FRow;
      if (OnDrawCell) {
        OnDrawCell(this, &painter, c, r, cell, selected);
        continue;
      }
      QColor back = pal.color(QPalette::Base);
      QColor text = pal.color(QPalette::Text);
      if (r == 0) {
        back = pal.color(QPalette::Button);
        text = pal.color(QPalette::ButtonText);
      } else if (selected) {
        back = pal.color(QPalette::Highlight);
        text = pal.color(QPalette::HighlightedText);
      }
      painter.fillRect(cell, back);
      painter.setPen(text);
      painter.drawText(cell, Qt::AlignCenter, CellText(c, r));
    }
}

void TAmbCalendar::mousePressEvent(QMouseEvent* Event) {
  QWidget::mousePressEvent(Event);
  if (Event->button() != Qt::LeftButton) return;
  int c, r;
  if (CellAt(Event->position().toPoint(), c, r)) FocusCell(c, r);
}

void TAmbCalendar::keyPressEvent(QKeyEvent* Event) {
  int c = FCol;
  int r = FRow;
  switch (Event->key()) {
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Home: c = 0; break;
    case Qt::Key_End: c = ColCount - 1; break;
    default:
      QWidget::keyPressEvent(Event);
      return;
  }
  // A step off the grid, onto the header or onto a blank cell is refused by SelectCell, so the
  // focus stays; the key still counts as handled.
  FocusCell(c, r);
  Event->accept();
}

QSize TAmbCalendar::sizeHint() const {
  const QFontMetrics fm(font());
  const int w = std::max(fm.horizontalAdvance(QStringLiteral("Пн")), fm.horizontalAdvance(QStringLiteral("30"))) + 8;
  const int h = fm.height() + 4;
  return QSize(ColCount * w + 6 * FGridLineWidth, RowCount * h + 6 * FGridLineWidth);
}
