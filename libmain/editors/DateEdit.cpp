/*
 * Reads typed dates and times, runs one shared calendar dialog and ties both to a date edit bound
 * to a field. Text goes through MaskedEditText and DateFromEditText in DoCheck, then SetDate shows
 * the value and writes it to the field when it differs. ShowDate changes only FDate and the text,
 * which is why loading a record uses it. PostText runs the check and calls DoUpdateRecord if the
 * date changed.
 */
#include "DateEdit.h"

#include "AmbCalendar.h"
#include "AmbFormat.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "FormCalendar.h"
#include "SessionSettings.h"
#include "StrUtils.h"
#include "TableRec.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace {

bool AllDigits(const QString& S) {
  if (S.isEmpty()) return false;
  for (QChar c : S)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

// text() drops a mask's blank positions, which would run the parts together; displayText() keeps
// them. With the blank "_", "05.03.____" comes back as "05.03." and four spaces.
QString MaskedEditText(const QLineEdit* Edit) {
  if (Edit->inputMask().isEmpty()) return Edit->text();
  const QString mask = Edit->inputMask();
  const qsizetype sep = mask.lastIndexOf(QLatin1Char(';'));
  const QChar blank = sep >= 0 && sep + 1 < mask.size() ? mask.at(sep + 1) : QLatin1Char(' ');
  QString shown = Edit->displayText();
  shown.replace(blank, QLatin1Char(' '));
  return shown;
}

bool DateFromEditText(const QString& Text, TDateTime& Value, bool AllowTime) {
  const QChar sep = FormatSettings().DateSeparator;
  QString date = Text;
  QString time;
  if (AllowTime) {
    const qsizetype colon = Text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
      // In "05.03.2024 7:30" the colon is at 12 and the blank before it at 10, which gives the
      // date "05.03.2024" and the time "7:30". A colon with no blank before it is refused.
      const qsizetype blank = Text.lastIndexOf(QLatin1Char(' '), colon);
      if (blank < 0) return false;
      date = Text.left(blank);
      time = Text.mid(blank + 1).trimmed();
    }
  }
  // Nothing but zeros and blanks between the separators: no date.
  bool empty = true;
  for (QChar c : date)
    if (c != QLatin1Char(' ') && c != QLatin1Char('0') && c != sep) empty = false;
  if (empty && time.isEmpty()) {
    Value = TDateTime();
    return true;
  }
  date.remove(QLatin1Char(' '));
  // "05.03." is a date without its year, as "05.03" is.
  while (date.endsWith(sep)) date.chop(1);
  TDateTime d = StrToDateDmy(date);
  // Zero stands for no date, which was dealt with above, so here it means the text could not be
  // read.
  if (d.IsZero()) return false;
  if (!time.isEmpty()) {
    TDateTime t;
    if (!TimeFromEditText(time, t)) return false;
    d = TDateTime::Combine(d, t);
  }
  Value = d;
  return true;
}

// "7:5" gives 7:05:00, while "24:00" and "7:" are refused; Value then stays as it was.
bool TimeFromEditText(const QString& Text, TDateTime& Value) {
  const QStringList parts = Text.trimmed().split(QLatin1Char(':'));
  if (parts.size() < 2 || parts.size() > 3) return false;
  int v[3] = {0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (parts[i].size() > 2 || !AllDigits(parts[i])) return false;
    v[i] = parts[i].toInt();
  }
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return false;
  Value = TDateTime::EncodeTime(v[0], v[1], v[2], 0);
  return true;
}

TFormCalendar* CalendarDialog() {
  static QPointer<TFormCalendar> dialog;
  // A QPointer empties itself when the dialog is deleted, so a later call makes a new one instead
  // of returning a dead pointer.
  if (!dialog) {
    dialog = new TFormCalendar(nullptr);
    // Kept until the program ends.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
  }
  return dialog;
}

bool RunCalendarDialog(QWidget* Edit, TDateTime& Value, const std::function<void(QObject*)>& OnChange) {
  TFormCalendar* dialog = CalendarDialog();
  dialog->move(Edit->mapToGlobal(QPoint(0, Edit->height())));
  // Set before OnChange is attached, so that the starting date is not reported as the user's move.
  dialog->SetDate(Value);
  // Detaches the callback on every way out, an exception included: the dialog outlives the call,
  // and a callback may hold an edit that does not.
  struct TCallbackScope {
    TFormCalendar* Dialog;
    ~TCallbackScope() { Dialog->OnDateChange = nullptr; }
  } scope{dialog};
  dialog->OnDateChange = OnChange;
  if (dialog->ShowModal() != mrOk) return false;
  Value = dialog->Date();
  return true;
}

// ---- TDateEdit ----

TDateEdit::TDateEdit(QWidget* Parent) : TCustomSelEdit(Parent) {
  NeedUpdateFormat = false;
  SetEditMask(QStringLiteral("!99/99/9999;1;_"));
  SetButtonImage(35);
  SetButtonWidth(std::max(ButtonWidth(), 20));
  // A row that runs short squeezes its editors; a date must still be read whole beside its
  // button (the frame and the line edit's own margins take about a dozen pixels).
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + ButtonWidth() + 2 + 12);
}

void TDateEdit::ShowDate(TDateTime Value) {
  FDate = Value;
  setText(Value.IsZero() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), Value));
}

void TDateEdit::SetDate(TDateTime Value) {
  ShowDate(Value);
  TFldRec* field = GetFldRec();
  // The equality test keeps showing a value from counting as an edit; ShowValue relies on it when
  // it passes the field's own value.
  if (!field || field->GetAsDateTime() == Value) return;
  if (OnBeforeUpdateRecord) OnBeforeUpdateRecord(this, GetTableRec(), field, FieldName());
  field->SetAsDateTime(Value);
}

void TDateEdit::SetUseCurrentDate(bool Value) {
  FUseCurrentDate = Value;
  if (Value) SetDate(TDateTime::Today());
}

bool TDateEdit::DoCheck(QObject* Sender, bool ASelect) {
  if (ASelect) {
    TDateTime shown = FDate;
    TDateTime read;
    if (DateFromEditText(MaskedEditText(this), read, true)) shown = read;
    const TDateTime before = FDate;
    ShowCalendar(shown);
    if (FDate != before) DoUpdateRecord();
    return true;
  }
  TDateTime value;
  if (!DateFromEditText(MaskedEditText(this), value, true)) {
    ShowControlMessage(QStringLiteral("Недопустимая дата!"), this);
    return false;
  }
  // The text shows the day alone: the same day keeps the time of day the date carries.
  if (!value.IsZero() && value == FDate.DatePart()) value = FDate;
  // With FDate at 05.03.2024 14:30 an untouched text reads as 05.03.2024 0:00, so FDate itself is
  // passed on and the 14:30 survives; a typed 06.03.2024 carries no time.
  SetDate(value);
  if (Required && TellMandatoryEmpty(this, value.IsZero())) {
    ShowControlMessage(QStringLiteral("Обязательная дата!"), this);
    return false;
  }
  return TCustomSelEdit::DoCheck(Sender, false);
}

bool TDateEdit::PostText() {
  const TDateTime before = FDate;
  // Without checks the text is not read and FDate stands, so Required is tested again below for
  // that path.
  if (!ChecksRequired() || DoCheck(this, false)) {
    if (Required && TellMandatoryEmpty(this, FDate.IsZero())) {
      ShowControlMessage(QStringLiteral("Обязательный ввод!"), this);
      return false;
    }
    if (FDate != before) DoUpdateRecord();
    return true;
  }
  if (CanFocusControl(this) && !hasFocus()) FocusControlBack(this);
  return false;
}

void TDateEdit::LoadFromField() {
  const TFldRec* field = GetFldRec();
  if (FUseCurrentDate && (!field || field->IsNull())) {
    // Shown, not written: the field receives it when the edit is posted, so that merely
    // showing a record never changes it. The committed text stays apart, so the post happens.
    if (field) {
      SetCommittedText(QString());
      ShowDate(TDateTime::Today());
    } else {
      ShowDate(TDateTime::Today());
      SetCommittedText(text());
    }
    return;
  }
  ShowDate(field ? field->GetAsDateTime() : TDateTime());
  SetCommittedText(text());
}

void TDateEdit::ShowValue() {
  if (const TFldRec* field = GetFldRec()) SetDate(field->GetAsDateTime());
}

void TDateEdit::EnterEdit() {
  const TFldRec* field = GetFldRec();
  // The committed text stays as LoadFromField left it, apart from the today on show, so the post
  // still happens.
  if (FUseCurrentDate && field && field->IsNull()) return;
  TCustomSelEdit::EnterEdit();
}

void TDateEdit::ShowCalendar(TDateTime Value) {
  TDateTime chosen = Value;
  const bool ok = RunCalendarDialog(this, chosen, [this](QObject* Sender) { CalendarChanged(Sender); });
  if (ok) SetDate(chosen);
  setFocus(Qt::OtherFocusReason);
}

void TDateEdit::CalendarChanged(QObject* Sender) {
  if (!AutoChange) return;
  const auto* calendar = qobject_cast<const TAmbCalendar*>(Sender);
  if (!calendar || calendar->CalendarDate() == FDate) return;
  SetDate(calendar->CalendarDate());
  DoUpdateRecord();
}

void TDateEdit::mouseDoubleClickEvent(QMouseEvent* Event) {
  // A read-only edit shows; it does not take today.
  if (!isReadOnly()) SetDate(TDateTime::Today());
  TCustomSelEdit::mouseDoubleClickEvent(Event);
}

void TDateEdit::focusInEvent(QFocusEvent* Event) {
  TCustomSelEdit::focusInEvent(Event);
  // The press that follows the focus would drop a selection made here, so it waits for the
  // release.
  FSelectOnRelease = Event->reason() == Qt::MouseFocusReason && GlbControlSelectOnClick && AutoSelect;
}

void TDateEdit::mouseReleaseEvent(QMouseEvent* Event) {
  TCustomSelEdit::mouseReleaseEvent(Event);
  // A selection the user dragged is kept; clearing the flag leaves later clicks alone.
  if (FSelectOnRelease && !hasSelectedText()) selectAll();
  FSelectOnRelease = false;
}
