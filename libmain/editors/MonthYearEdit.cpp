/*
 * Shows and edits a month and year as a drop-down list beside or above a number edit, and moves
 * them between the screen and up to three record fields. Binding a record reads the fields into
 * the parts with writing switched off. Edits by the user reach the panel's OnChange and
 * OnUpdateRecord, while values set through the panel's setters silence the parts' own events. When
 * the focus leaves a part, PartExited fills in the missing other part, and once the focus is
 * outside the panel IsValid checks both and writes the bound fields.
 */
#include "MonthYearEdit.h"

#include "AmbError.h"
#include "DateUtils.h"
#include "FldRec.h"
#include "InputValidation.h"
#include "SessionSettings.h"
#include "StrUtils.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <cmath>

namespace {

// The numeric keypad's Enter carries KeypadModifier, so that bit is masked out before the test;
// Shift+Enter or Ctrl+Enter does not count.
bool IsEnterKey(const QKeyEvent* Event) {
  return (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
         (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Runs with Flag off and puts it back, also when the step raises.
struct TFlagOff {
  // Putting back the saved value rather than true lets uses nest: TMonthEdit::SetItems holds the
  // flag off while SetMonth inside it does the same, and events return when the outer one ends.
  explicit TFlagOff(bool& Flag) : Ref(Flag), Saved(Flag) { Flag = false; }
  ~TFlagOff() { Ref = Saved; }
  bool& Ref;
  bool Saved;
};

}  // namespace

// ---- TYearEdit ----

TYearEdit::TYearEdit(QWidget* Parent) : TAmbFldUpDown(Parent) {
  NeedUpdateFormat = false;
  TextToField = false;
  AutoSelect = false;
  MinValue = 0;
  MaxValue = 2600;
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

// std::clamp needs MinValue <= MaxValue; SetMinYear and SetMaxYear keep that by refusing a bound
// that would cross the other.
int TYearEdit::ClampYear(int N) const {
  if (MinValue == MaxValue) return MaxValue;
  return std::clamp(N, MinValue, MaxValue);
}

// textChanged also fires when code sets the text, so EventsOn is what tells the user's edits from
// those of SetYearNumber.
void TYearEdit::Change() {
  if (EventsOn && Panel) Panel->Change();
}

// An empty text passes, because PostYear turns it into MinValue. A number too large for int fails
// like any other text that is no number.
bool TYearEdit::CheckYear() {
  const QString t = amb::TrimBlanks(text());
  bool ok = true;
  if (!t.isEmpty()) t.toInt(&ok);
  if (ok) return true;
  ShowControlMessage(QStringLiteral("Недопустимый год!"), this);
  return false;
}

void TYearEdit::PostYear() {
  bool ok = false;
  const int n = amb::TrimBlanks(text()).toInt(&ok);
  SetNumber(ok ? n : MinValue);
  if (Panel) Panel->UpdateRecord();
}

// Control characters such as Backspace are let through; a minus sign is not, so a negative year
// cannot be typed.
bool TYearEdit::CanInsertChar(QChar Key) {
  return Key < QLatin1Char(' ') || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'));
}

// Stops at the bounds (2600 stepped up stays 2600 by default) and posts at once, so OnUpdateRecord
// runs on every step.
void TYearEdit::Step(bool Down) {
  SetNumber(ClampYear(GetNumber() + (Down ? -1 : 1)));
  PostYear();
}

// Checks and posts the text without clamping it, unlike IsValid.
bool TYearEdit::ValidateText() {
  if (!CheckYear()) return false;
  PostYear();
  return true;
}

// Clamps before checking, so with the default bounds 3000 is shown and posted as 2600 instead of
// being refused.
bool TYearEdit::IsValid() {
  const QString clamped = QString::number(ClampYear(GetNumber()));
  if (clamped != text()) setText(clamped);
  if (!CheckYear()) return false;
  PostYear();
  return true;
}

void TYearEdit::keyPressEvent(QKeyEvent* Event) {
  if (IsEnterKey(Event)) {
    Event->accept();
    // Posting runs the panel's OnUpdateRecord handler, which may move the focus; Tab is pressed
    // only while the focus is still here.
    if (ValidateText() && hasFocus()) PressTabIfEnterAsTab();
    return;
  }
  const QString typed = Event->text();
  if (typed.size() == 1 && typed.at(0) >= QLatin1Char(' ') && !CanInsertChar(typed.at(0))) {
    QApplication::beep();
    Event->accept();
    return;
  }
  TAmbFldUpDown::keyPressEvent(Event);
}

void TYearEdit::focusOutEvent(QFocusEvent* Event) {
  TAmbFldUpDown::focusOutEvent(Event);
  // The base class runs first; if the edit has the focus again afterwards, the exit did not happen
  // and the panel is not told.
  if (Panel && !hasFocus()) Panel->PartExited(this, Event);
}

// The panel's menu serves the year edit too.
void TYearEdit::contextMenuEvent(QContextMenuEvent* Event) { Event->ignore(); }

// ---- TMonthEdit ----

TMonthEdit::TMonthEdit(QWidget* Parent) : QComboBox(Parent) {
  setEditable(false);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { Change(); });
}

// With FirstMonth 0 and the default list, month 3 selects item 3; with FirstMonth 1 it selects
// item 2. A month outside the list leaves the first item selected, yet LastMonth keeps it, so a
// later SetItems with a longer list can still select it.
void TMonthEdit::SetMonth(int M) {
  TFlagOff off(EventsOn);
  setCurrentIndex(0);
  LastMonth = M;
  if (count() < 2) return;
  const int index = M - FirstMonth;
  if (M > 0 && index >= 0 && index < count()) setCurrentIndex(index);
}

int TMonthEdit::GetMonth() const { return currentIndex() < 0 ? 0 : currentIndex() + FirstMonth; }

void TMonthEdit::SetItems(const QStringList& List) {
  TFlagOff off(EventsOn);
  clear();
  addItems(List);
  SetMonth(std::max(LastMonth, 0));
  setMaxVisibleItems(std::max(count(), 1));
}

void TMonthEdit::Change() {
  if (!EventsOn || !Panel) return;
  Panel->Change();
  Panel->UpdateRecord();
}

void TMonthEdit::keyPressEvent(QKeyEvent* Event) {
  // While the list is dropped down, Enter is left to the combo box, which uses it to pick an item.
  if (IsEnterKey(Event) && !view()->isVisible()) {
    Event->accept();
    PressTabIfEnterAsTab();
    return;
  }
  QComboBox::keyPressEvent(Event);
}

void TMonthEdit::focusOutEvent(QFocusEvent* Event) {
  QComboBox::focusOutEvent(Event);
  if (Panel && !hasFocus()) Panel->PartExited(this, Event);
}

// ---- TMonthYearEdit ----

QStringList TMonthYearEdit::DefaultMonthList() {
  QStringList list{QString()};
  for (int m = 1; m <= 12; ++m) list << MonthNameNominative(m);
  return list;
}

TMonthYearEdit::TMonthYearEdit(QWidget* Parent) : QFrame(Parent) {
  // When the watched record goes away, binding to null drops the three field pointers, which would
  // otherwise dangle.
  FWatch.OnGone = [this] { SetRecord(nullptr); };
  MonthEdit = new TMonthEdit(this);
  MonthEdit->setObjectName(QStringLiteral("MonthEdit"));
  MonthEdit->Panel = this;
  YearEdit = new TYearEdit(this);
  YearEdit->setObjectName(QStringLiteral("YearEdit"));
  YearEdit->Panel = this;
  PopupMenu = new QMenu(this);
  ClearItem = PopupMenu->addAction(QStringLiteral("Очистить"));
  ClearItem->setData(0);
  connect(ClearItem, &QAction::triggered, this, [this] { Clear(); });
  setFocusProxy(MonthEdit);
  SetMonthList({});
  Relayout();
}

void TMonthYearEdit::SetFldRecName(const QString& Name) {
  FFldRecName = Name;
  BindDateField();
}

void TMonthYearEdit::SetFldMonthName(const QString& Name) {
  FFldMonthName = Name;
  BindMonthField();
}

void TMonthYearEdit::SetFldYearName(const QString& Name) {
  FFldYearName = Name;
  BindYearField();
}

void TMonthYearEdit::SetDrawStyle(TDrawStyle Value) {
  FDrawStyle = Value;
  Relayout();
}

void TMonthYearEdit::SetUseCurrentMonth(bool Value) {
  MonthEdit->UseCurrentMonth = Value;
  // Goes through SetMonth, so a bound month field is written as well; switching the option off
  // leaves the shown month alone.
  if (Value) SetMonth(TDateTime::Today().Month());
}

void TMonthYearEdit::SetUseCurrentYear(bool Value) {
  YearEdit->UseCurrentYear = Value;
  if (Value) SetYear(TDateTime::Today().Year());
}

// With Wrapable the day can carry the month along: 31 set on February 2023 gives 3 March, so the
// month becomes 3 and the default day 3.
void TMonthYearEdit::SetDefaultDay(int Value) {
  if (Wrapable)
    SetYearMonthDay(GetYear(), GetMonth(), Value);
  else if (Value >= 0)
    FDefaultDay = Value;
}

// A year of 0 counts as below the minimum, so a minimum of 2000 turns no year into 2000. To move
// the range 0..2600 up to 2700..2800, set the maximum first, since a minimum above the current
// maximum is ignored.
void TMonthYearEdit::SetMinYear(int Value) {
  if (Value < 0 || Value > MaxYear()) return;
  YearEdit->MinValue = Value;
  if (GetYear() < Value) SetYear(Value);
}

void TMonthYearEdit::SetMaxYear(int Value) {
  if (Value < 0 || Value < MinYear()) return;
  YearEdit->MaxValue = Value;
  if (GetYear() > Value) SetYear(Value);
}

// The selection is not moved, so the same item now reads as another month: item 2 is month 2 with
// FirstMonth 0 and month 3 with FirstMonth 1.
void TMonthYearEdit::SetFirstMonth(int Value) { MonthEdit->FirstMonth = std::max(Value, 0); }

void TMonthYearEdit::SetMonthList(const QStringList& List) {
  FMonthList = List.isEmpty() ? DefaultMonthList() : List;
  MonthEdit->SetItems(FMonthList);
}

void TMonthYearEdit::SetRatio(double Value) {
  if (Value <= 0) return;
  FRatio = Value;
  PlaceParts();
}

void TMonthYearEdit::Change() {
  if (OnChange) OnChange(this);
}

void TMonthYearEdit::UpdateRecord() {
  if (OnUpdateRecord) OnUpdateRecord(this);
}

void TMonthYearEdit::SetYearNumber(int Y) {
  TFlagOff off(YearEdit->EventsOn);
  YearEdit->SetNumber(Y);
}

void TMonthYearEdit::WriteInteger(TFldRec* Field, int Value) {
  if (!Field) return;
  if (Field->IsNull() ? Value == 0 : Field->GetAsInteger() == Value) return;
  Field->SetAsInteger(Value);
}

TDateTime TMonthYearEdit::GetValue() const {
  const int year = GetYear();
  const int month = GetMonth();
  // Without a year there is no date to give (a month alone included).
  if (year < 1) return TDateTime();
  TDateTime value;
  try {
    value = DateFromYearMonthDay(year, month, FDefaultDay);
  } catch (const EAmbError&) {
    return TDateTime();
  }
  return value;
}

// The day of D goes into the date field but not into FDefaultDay. While binding, FWriteFields is
// off and the parts are only shown.
void TMonthYearEdit::SetValue(TDateTime D) {
  if (!D.IsZero()) {
    SetMonth(D.Month());
    SetYear(D.Year());
  } else {
    MonthEdit->SetMonth(0);
    SetYearNumber(0);
    if (FWriteFields) {
      WriteInteger(FMonthField, GetMonth());
      WriteInteger(FYearField, GetYear());
    }
  }
  if (FWriteFields && FDateField) FDateField->SetAsDateTime(D);
}

void TMonthYearEdit::SetMonth(int M) {
  // Month 0 is no month, also with Wrapable: a bound empty month must not become December.
  if (Wrapable && GetYear() > 0 && M != 0)
    SetYearMonthDay(GetYear(), M, FDefaultDay);
  else if (M >= 0)
    MonthEdit->SetMonth(M);
  // The month is read back because the one shown can differ from M: with Wrapable, 13 in 2024
  // becomes January 2025.
  if (FWriteFields) WriteInteger(FMonthField, GetMonth());
}

// Judged by the item's text, not its number: in a custom list without a blank item the first entry
// counts as a given month.
bool TMonthYearEdit::IsMonthEmpty() const { return MonthEdit->currentText().isEmpty(); }

int TMonthYearEdit::GetMonth() const { return MonthEdit->GetMonth(); }

void TMonthYearEdit::SetYear(int Y) {
  const int month = GetMonth();
  if (Wrapable && Y > 0 && month > 0) {
    // Only the year moves: a day the month lacks in that year becomes its last day
    // (29 February of a leap year is 28 February of a common one).
    const int days = DaysOfMonth(Y, month);
    // With default day 29, going from February 2024 to 2023 passes day 28, which then stays the
    // default day. The fallback serves a month for which DaysOfMonth gives no length.
    SetYearMonthDay(Y, month, days > 0 ? std::min(FDefaultDay, days) : FDefaultDay);
  } else if (Y >= 0) {
    SetYearNumber(Y);
  }
  if (FWriteFields) WriteInteger(FYearField, GetYear());
}

int TMonthYearEdit::GetYear() const { return YearEdit->GetNumber(); }

// Writes no field itself; SetMonth and SetYear write theirs afterwards, and other callers leave it
// to IsValid.
void TMonthYearEdit::SetYearMonthDay(int Year, int Month, int Day) {
  TDateTime date;
  try {
    // Calendar arithmetic: month -1 is November of the year before, 13 January of the next.
    date = DateFromYearMonthDay(Year, Month, Day);
  } catch (const EAmbError&) {
    date = TDateTime();
  }
  if (Year < 1 || date.IsZero() || date.Year() < 1) {
    // No calendar date to move: the parts are shown as given.
    if (Year >= 0) SetYearNumber(Year);
    MonthEdit->SetMonth(Month);
    if (Day >= 0) FDefaultDay = Day;
    return;
  }
  int y, m, d;
  date.DecodeDate(y, m, d);
  if (y != GetYear()) SetYearNumber(y);
  if (m != GetMonth()) MonthEdit->SetMonth(m);
  if (d != FDefaultDay) FDefaultDay = d;
}

// A chosen month without a year gets today's year, and a year without a month gets today's month.
// Emptying the part being left clears both, and that goes through SetValue, which writes the bound
// fields at once.
void TMonthYearEdit::AutoFillPart(QObject* Sender) {
  if (!AutoFill) return;
  const TDateTime today = TDateTime::Today();
  if (Sender == MonthEdit) {
    if (IsMonthEmpty())
      SetValue(TDateTime());
    else if (GetYear() == 0)
      SetYearMonthDay(today.Year(), GetMonth(), FDefaultDay);
  } else if (Sender == YearEdit) {
    if (GetYear() == 0)
      SetValue(TDateTime());
    else if (GetMonth() == 0)
      SetYearMonthDay(GetYear(), today.Month(), FDefaultDay);
  }
}

void TMonthYearEdit::Clear() {
  // Focus already inside the panel stays where it is. With the focus in the panel, leaving it
  // later runs PartExited, which brings the cleared values to the fields.
  if (CanFocusControl(MonthEdit) && !isAncestorOf(QApplication::focusWidget()))
    MonthEdit->setFocus(Qt::OtherFocusReason);
  MonthEdit->SetMonth(0);
  SetYearNumber(0);
  FDefaultDay = 1;
}

void TMonthYearEdit::CheckRequired() {
  if (!Required) return;
  if (IsMonthEmpty()) {
    // The focus is moved before raising, and InFocusBack is true meanwhile, so PartExited does not
    // start another check from this focus move.
    FocusControlBack(MonthEdit);
    throw EAmbError(FormatControlMessage(QStringLiteral("Обязательный месяц!"), MonthEdit));
  }
  if (GetYear() == 0) {
    FocusControlBack(YearEdit);
    throw EAmbError(FormatControlMessage(QStringLiteral("Обязательный год!"), YearEdit));
  }
}

// Either returns true or raises from CheckRequired, which comes first so that a refused panel
// leaves the record untouched. The date is built with FDefaultDay: a field holding 17 May is
// written as 1 May when that day is 1.
bool TMonthYearEdit::IsValid() {
  CheckRequired();
  if (FRecord) {
    WriteInteger(FMonthField, GetMonth());
    WriteInteger(FYearField, GetYear());
    if (FDateField) FDateField->SetAsDateTime(GetValue());
  }
  return true;
}

// FRecord must be set before the binds, which look their fields up in it. The date is bound last,
// so its value overrides what the month and year fields showed. A null record drops the fields but
// leaves the parts as they are.
void TMonthYearEdit::SetRecord(TFldsRec* Rec) {
  FRecord = Rec;
  FWatch.Watch(Rec);
  BindMonthField();
  BindYearField();
  BindDateField();
}

void TMonthYearEdit::BindMonthField() {
  FMonthField = FRecord ? FRecord->FindField(FFldMonthName) : nullptr;
  if (!FMonthField) return;
  TFlagOff off(FWriteFields);
  const int month = FMonthField->GetAsInteger();
  // A null month is as empty as one below the list.
  if ((FMonthField->IsNull() || month < FirstMonth()) && UseCurrentMonth())
    SetMonth(TDateTime::Today().Month());
  else
    SetMonth(month);
}

void TMonthYearEdit::BindYearField() {
  FYearField = FRecord ? FRecord->FindField(FFldYearName) : nullptr;
  if (!FYearField) return;
  TFlagOff off(FWriteFields);
  const int year = FYearField->GetAsInteger();
  if (year < 1 && UseCurrentYear())
    SetYear(TDateTime::Today().Year());
  else
    SetYear(year);
}

void TMonthYearEdit::BindDateField() {
  FDateField = FRecord ? FRecord->FindField(FFldRecName) : nullptr;
  if (!FDateField) return;
  TFlagOff off(FWriteFields);
  // Only the parts whose option is on are taken from today; the other keeps what it shows.
  if (FDateField->IsNull() && (UseCurrentMonth() || UseCurrentYear())) {
    const TDateTime today = TDateTime::Today();
    if (UseCurrentMonth()) SetMonth(today.Month());
    if (UseCurrentYear()) SetYear(today.Year());
  } else {
    SetValue(FDateField->GetAsDateTime());
  }
}

void TMonthYearEdit::PartExited(QWidget* Part, const QFocusEvent* Event) {
  if (InFocusBack()) return;
  const Qt::FocusReason reason = Event->reason();
  // Switching windows or opening a popup, such as the context menu, is not leaving the part.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  QWidget* now = QApplication::focusWidget();
  if (!now || now == Part) return;
  // Filling comes before the check, so a required year that AutoFill can supply is not reported as
  // missing. Moving from the month to the year only fills.
  AutoFillPart(Part);
  // Leaving the panel writes its fields; a refusal keeps the user in it.
  if (!isAncestorOf(now)) IsValid();
}

int TMonthYearEdit::LineHeight() const {
  return std::max({EditLineHeight(font()), MonthEdit->sizeHint().height(), YearEdit->sizeHint().height()});
}

void TMonthYearEdit::Relayout() {
  setFixedHeight(LineHeight() * (FDrawStyle == csVertical ? 2 : 1));
  // A height that does not change brings no resize event, so the parts are placed here explicitly.
  PlaceParts();
}

void TMonthYearEdit::PlaceParts() {
  // Guards against re-entry, should setting a part's geometry lead back here.
  if (FSizing) return;
  FSizing = true;
  const QRect r = contentsRect();
  if (FDrawStyle == csVertical) {
    const int upper = r.height() / 2;
    MonthEdit->setGeometry(r.left(), r.top(), r.width(), upper);
    YearEdit->setGeometry(r.left(), r.top() + upper, r.width(), r.height() - upper);
  } else {
    // A ratio of 2 in a width of 300 gives the month 200 and the year 100. The year takes the
    // remainder, so rounding leaves no gap.
    const int monthWidth = FRatio == 1.0 ? r.width() / 2 : int(std::lround(r.width() * FRatio / (FRatio + 1)));
    MonthEdit->setGeometry(r.left(), r.top(), monthWidth, r.height());
    YearEdit->setGeometry(r.left() + monthWidth, r.top(), r.width() - monthWidth, r.height());
  }
  FSizing = false;
}

void TMonthYearEdit::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  PlaceParts();
}

void TMonthYearEdit::changeEvent(QEvent* Event) {
  QFrame::changeEvent(Event);
  if (Event->type() == QEvent::FontChange) Relayout();
}

void TMonthYearEdit::contextMenuEvent(QContextMenuEvent* Event) {
  PopupMenu->exec(Event->globalPos());
  Event->accept();
}
