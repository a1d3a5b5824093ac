/*
 * Edits one date-time value as a masked date box and a masked time box inside a frame. Binding a
 * record pushes the field's value into both boxes with their EventsOn flag off, so loading does
 * not fire OnChange. Typed text stays plain text until CheckText or CheckTime parses it into FDate
 * or FTime. GetValue joins those two stored values, not the visible text, so IsValid must run both
 * checks before it writes the field.
 */
#include "DateTimeEdit.h"

#include "AmbError.h"
#include "DMBmp.h"
#include "DateEdit.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "InputValidation.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <algorithm>

int EditLineHeight(const QFont& Font) {
  const int fontHeight = QFontMetrics(Font).height();
  const int systemHeight = QFontMetrics(QApplication::font()).height();
  constexpr int kBorder = 1;
  // The smaller of the two heights sets the padding, so a large editor font does not inflate it:
  // font height 32 with system height 16 gives 32 + 4 + 4 + 1 = 41.
  return fontHeight + std::min(fontHeight, systemHeight) / 4 + 4 * kBorder + 1;
}

// ---- TDateButton_ ----

TDateButton_::TDateButton_(QWidget* Parent) : TAmbSpeedButton(Parent) {
  setMinimumWidth(15);
  resize(20, 25);
  SetImages(DMBmp->GetImageList(35));
  SetImageIndex(DMBmp->GetImageIndex(35));
}

// ---- TCustomDateEdit ----

TCustomDateEdit::TCustomDateEdit(QWidget* Parent) : TAmbEditCustom(Parent) {
  NeedUpdateFormat = false;
  TextToField = false;
  AutoSelect = false;
  SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  SetButtonWidth(20);
  SetButtonEditStyle(AmbBESCustom);
  // textChanged fires for setText as well as for typing, so code that fills the box quietly has to
  // switch EventsOn off first.
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TCustomDateEdit::UpdateButton() {
  // The button is made on the first call in the custom style and then reused. It is a child of
  // this edit, so its callback cannot outlive the captured pointer.
  if (ButtonEditStyle() == AmbBESCustom && !FButton) {
    auto* button = new TDateButton_(this);
    button->Edit = this;
    button->hide();
    button->OnClick = [this](TAmbSpeedButton* Sender) { ButtonClick(Sender); };
    FButton = button;
  }
  TAmbEditCustom::UpdateButton();
}

TAmbSpeedButton* TCustomDateEdit::GetAccelButton(int Key, Qt::KeyboardModifiers Shift) {
  (void)Shift;
  return Key == Qt::Key_Down ? FButton : nullptr;
}

void TCustomDateEdit::SetDate(TDateTime Value) {
  // Stored before setText, which emits textChanged at once: a listener that asks for Date() must
  // already see the new value.
  FDate = Value;
  setText(Value.IsZero() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), Value));
}

void TCustomDateEdit::SetUseCurrentDate(bool Value) {
  FUseCurrentDate = Value;
  // Turning the flag on replaces the date immediately; turning it off leaves the shown date alone.
  if (Value) SetDate(TDateTime::Today());
}

bool TCustomDateEdit::CheckText(bool ShowCalendar) {
  TDateTime value;
  const bool read = DateFromEditText(MaskedEditText(this), value, false);
  if (ShowCalendar) {
    // Text that does not parse makes the dialog start from the last stored date. Cancelling
    // changes neither text nor FDate, and the method still returns true.
    if (!read) value = FDate;
    if (RunCalendarDialog(this, value)) SetDate(value);
    setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (!read) {
    ShowControlMessage(QStringLiteral("Недопустимая дата!"), this);
    return false;
  }
  // Stored and reformatted before the required check, so a zero date that fails below has already
  // replaced the former one.
  SetDate(value);
  if (Required && value.IsZero()) {
    ShowControlMessage(QStringLiteral("Обязательная дата!"), this);
    return false;
  }
  return true;
}

void TCustomDateEdit::ButtonClick(QObject* Sender) {
  (void)Sender;
  CheckText(true);
}

void TCustomDateEdit::Change() {
  if (EventsOn && Panel) Panel->Change();
}

// ---- TCustomTimeEdit ----

TCustomTimeEdit::TCustomTimeEdit(QWidget* Parent) : TAmbFldUpDown(Parent) {
  NeedUpdateFormat = false;
  TextToField = false;
  AutoSelect = false;
  SetEditMask(QStringLiteral("!90:00;1;_"));
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TCustomTimeEdit::SetTime(TDateTime Value) {
  FTime = Value;
  // Zero doubles as "no time", so midnight is shown as an empty box rather than 00:00.
  if (Value.IsZero()) {
    setText(QString());
    setModified(false);
    return;
  }
  setText(FormatDateTime(FWithSeconds ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn"), Value));
}

void TCustomTimeEdit::SetWithSeconds(bool Value) {
  FWithSeconds = Value;
  SetEditMask(Value ? QStringLiteral("!90:00:00;1;_") : QStringLiteral("!90:00;1;_"));
  // Rewrites the text to fit the new mask from FTime, which holds the last value set or checked,
  // not characters typed since.
  SetTime(FTime);
}

void TCustomTimeEdit::SetUseCurrentTime(bool Value) {
  FUseCurrentTime = Value;
  if (!Value) return;
  // The time as the edit can show it.
  int h, m, s, ms;
  TDateTime::Now().DecodeTime(h, m, s, ms);
  // Hidden seconds are dropped so that the stored time equals what CheckTime would read back from
  // the text: 09:41:37 becomes 09:41:00.
  SetTime(TDateTime::EncodeTime(h, m, FWithSeconds ? s : 0, 0));
}

QString TCustomTimeEdit::NormalizedText() const {
  QString t = MaskedEditText(this);
  // Both modes end up in one hh:nn:ss form, and a blank digit counts as zero: "1 :3 " becomes
  // "10:30:00".
  if (!FWithSeconds) t += QStringLiteral(":00");
  t.replace(QLatin1Char(' '), QLatin1Char('0'));
  return t;
}

bool TCustomTimeEdit::CheckTime() {
  const QString t = NormalizedText();
  TDateTime value;
  // An all-zero text, which is also what an empty box gives, skips the parser and leaves value at
  // zero, so only the Required test can refuse it.
  if (t != QLatin1String("00:00:00") && !TimeFromEditText(t, value)) {
    ShowControlMessage(QStringLiteral("Недопустимое время!"), this);
    return false;
  }
  SetTime(value);
  if (Required && value.IsZero()) {
    ShowControlMessage(QStringLiteral("Обязательное время!"), this);
    return false;
  }
  return true;
}

void TCustomTimeEdit::Step(bool Down) {
  // Steps from the visible text, not from FTime, so digits typed but not yet checked are counted.
  // Text that does not parse makes the step do nothing, without a message.
  TDateTime value;
  const QString t = NormalizedText();
  if (t != QLatin1String("00:00:00") && !TimeFromEditText(t, value)) return;
  const int length = int(selectedText().size());
  if (length > 2) return;
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  // The end of the selection, or the caret, picks the part: 0 to 2 is hours, 4 or 5 minutes, 7 or
  // 8 seconds. Positions 3 and 6, just after a colon, match no part and the step is ignored.
  const int end = start + length;
  int parts[3];
  int ms;
  value.DecodeTime(parts[0], parts[1], parts[2], ms);
  int part = -1;
  if (end <= 2)
    part = 0;
  else if (end == 4 || end == 5)
    part = 1;
  else if ((end == 7 || end == 8) && FWithSeconds)
    part = 2;
  if (part < 0) return;
  // The range test below rejects the whole step: up on the minutes of 09:59 gives 60, so the text
  // stays 09:59.
  parts[part] += Down ? -1 : 1;
  // No wrap-around and no carry into the next part.
  if (parts[0] < 0 || parts[0] > 23 || parts[1] < 0 || parts[1] > 59 || parts[2] < 0 || parts[2] > 59) return;
  SetTime(TDateTime::EncodeTime(parts[0], parts[1], parts[2], 0));
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
  // SetTime has replaced the text and lost the caret, so it is put back for the next step to hit
  // the same part. A caret at 0 becomes a selection of the first character.
  if (length == 0 && start == 0)
    setSelection(0, 1);
  else if (length > 0)
    setSelection(start, length);
  else
    setCursorPosition(start);
}

void TCustomTimeEdit::keyPressEvent(QKeyEvent* Event) {
  // Empties an all-zero time before the base class sees the key, so Backspace does not have to
  // remove the zeros one by one.
  if (Event->key() == Qt::Key_Backspace && NormalizedText() == QLatin1String("00:00:00")) SetTime(TDateTime());
  TAmbFldUpDown::keyPressEvent(Event);
}

void TCustomTimeEdit::Change() {
  if (EventsOn && Panel) Panel->Change();
}

// ---- TDateTimeEdit ----

TDateTimeEdit::TDateTimeEdit(QWidget* Parent) : QFrame(Parent) {
  // Rebinding to null clears FRecord and FField, after which IsValid checks the boxes but writes
  // nowhere. The shown values stay.
  FWatch.OnGone = [this] { SetRecord(nullptr); };
  DateEdit = new TCustomDateEdit(this);
  DateEdit->setObjectName(QStringLiteral("DateEdit"));
  DateEdit->Panel = this;
  TimeEdit = new TCustomTimeEdit(this);
  TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
  TimeEdit->Panel = this;
  setFocusProxy(DateEdit);
  Relayout();
}

void TDateTimeEdit::SetFldRecName(const QString& Name) {
  FFldRecName = Name;
  // Looks the field up again in the same record, so the name and the record can be set in either
  // order.
  SetRecord(FRecord);
}

void TDateTimeEdit::SetDrawStyle(TDrawStyle Value) {
  FDrawStyle = Value;
  Relayout();
}

void TDateTimeEdit::SetWithSeconds(bool Value) {
  TimeEdit->SetWithSeconds(Value);
  Relayout();
}

void TDateTimeEdit::SetPercent(int Value) {
  // Tested before it is stored, so a refused value leaves the old split in force.
  if (Value < 0 || Value > 100) throw EAmbError(QStringLiteral("Процент от 0 до 100"));
  FPercent = Value;
  PlaceParts();
}

int TDateTimeEdit::LineHeight() const {
  return std::max({EditLineHeight(font()), DateEdit->sizeHint().height(), TimeEdit->sizeHint().height()});
}

void TDateTimeEdit::Relayout() {
  setFixedHeight(LineHeight() * (FDrawStyle == csVertical ? 2 : 1));
  // Called directly because setFixedHeight brings no resize event when the height stays the same.
  PlaceParts();
}

void TDateTimeEdit::PlaceParts() {
  const QRect r = contentsRect();
  if (FDrawStyle == csVertical) {
    // The lower or right part takes the rounding remainder, so no pixel is left uncovered: height
    // 51 splits into 25 and 26.
    const int upper = r.height() / 2;
    DateEdit->setGeometry(r.left(), r.top(), r.width(), upper);
    TimeEdit->setGeometry(r.left(), r.top() + upper, r.width(), r.height() - upper);
  } else {
    const int dateWidth = r.width() * FPercent / 100;
    DateEdit->setGeometry(r.left(), r.top(), dateWidth, r.height());
    TimeEdit->setGeometry(r.left() + dateWidth, r.top(), r.width() - dateWidth, r.height());
  }
}

void TDateTimeEdit::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  PlaceParts();
}

void TDateTimeEdit::changeEvent(QEvent* Event) {
  QFrame::changeEvent(Event);
  if (Event->type() == QEvent::FontChange) Relayout();
}

void TDateTimeEdit::SetRecord(TFldsRec* Rec) {
  FRecord = Rec;
  FWatch.Watch(Rec);
  FField = nullptr;
  if (!Rec) return;
  FField = Rec->FindField(FFldRecName);
  if (!FField) return;
  if (FField->IsNull() && (UseCurrentDate() || UseCurrentTime())) {
    // Shown only: the field receives it when the panel is checked.
    if (UseCurrentDate()) SetDatePart(TDateTime::Today());
    if (UseCurrentTime()) {
      // Muted so that filling in the current time is not reported as a change. SetUseCurrentTime
      // is reused here because it trims the seconds the box does not show.
      TimeEdit->EventsOn = false;
      TimeEdit->SetUseCurrentTime(true);
      TimeEdit->EventsOn = true;
    }
    return;
  }
  SetValue(FField->GetAsDateTime());
}

TDateTime TDateTimeEdit::GetValue() const { return TDateTime::Combine(DateEdit->Date(), TimeEdit->Time()); }

void TDateTimeEdit::SetValue(TDateTime Value) {
  SetDatePart(Value);
  SetTimePart(Value);
  if (FField) FField->SetAsDateTime(Value);
}

void TDateTimeEdit::SetDatePart(TDateTime Value) {
  DateEdit->EventsOn = false;
  DateEdit->SetDate(Value.DatePart());
  DateEdit->EventsOn = true;
}

void TDateTimeEdit::SetTimePart(TDateTime Value) {
  TimeEdit->EventsOn = false;
  TimeEdit->SetTime(Value.TimePart());
  TimeEdit->EventsOn = true;
}

void TDateTimeEdit::Change() {
  if (OnChange) OnChange(this);
}

bool TDateTimeEdit::IsValid() {
  // The date goes first, and a failure stops before the time is parsed, so one message appears and
  // the focus goes to the part that caused it.
  if (!DateEdit->CheckText(false)) {
    if (CanFocusControl(DateEdit) && !DateEdit->hasFocus()) FocusControlBack(DateEdit);
    return false;
  }
  if (!TimeEdit->CheckTime()) {
    if (CanFocusControl(TimeEdit) && !TimeEdit->hasFocus()) FocusControlBack(TimeEdit);
    return false;
  }
  // Reached only after both checks have refreshed FDate and FTime, which GetValue combines.
  if (FRecord && FField) FField->SetAsDateTime(GetValue());
  return true;
}
