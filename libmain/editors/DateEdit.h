#pragma once
#include "InputValidation.h"
#include "SelectEdit.h"

#include <functional>

class QLineEdit;
class TFormCalendar;

// ---- Reading the texts of the date and time edits ----

// The text of a masked edit as the user sees it, its blank positions as blanks.
QString MaskedEditText(const QLineEdit* Edit);
// A date text: all zeros or blanks between the separators is no date (0); anything else is
// read day, month, year with the century window of StrToDateDmy, a missing year meaning this
// one. AllowTime also takes a time " h:mm[:ss]" after the date. False when it is no date.
bool DateFromEditText(const QString& Text, TDateTime& Value, bool AllowTime);
// "h:mm[:ss]" within a day; false otherwise.
bool TimeFromEditText(const QString& Text, TDateTime& Value);

// The program's one calendar dialog, made on first use.
TFormCalendar* CalendarDialog();
// Shows the calendar dialog under Edit with Value (0: today), calling OnChange with the
// calendar while the user moves through it. True on OK, Value then holding the choice.
bool RunCalendarDialog(QWidget* Edit, TDateTime& Value, const std::function<void(QObject* Sender)>& OnChange = {});

// The date edit of the edit windows: a masked date bound to a date field, a calendar button,
// today on a double click. Its Date keeps a time of day it was given while the text shows the
// day alone. The field is written only when the date differs from it.
class TDateEdit : public TCustomSelEdit, public IDateEditValue {
  Q_OBJECT
public:
  explicit TDateEdit(QWidget* Parent = nullptr);

  QString FldRecName() const { return FieldName(); }
  void SetFldRecName(const QString& Name) { SetFieldName(Name); }

  TDateTime Date() const { return FDate; }
  TDateTime GetDate() const override { return FDate; }
  // Shows Value ("dd.mm.yyyy", 0 empty) and, when it differs from the bound field,
  // OnBeforeUpdateRecord and the field's new value.
  void SetDate(TDateTime Value);
  bool UseCurrentDate() const { return FUseCurrentDate; }
  // On: today at once.
  void SetUseCurrentDate(bool Value);
  // The edit and its field follow the calendar while the user moves through it.
  bool AutoChange = false;

  // ASelect: the calendar; otherwise the text is read, shown and checked, then the form's check.
  bool DoCheck(QObject* Sender, bool ASelect) override;
  bool PostText() override;
  // A null field shows today with UseCurrentDate, without writing it: binding changes no record.
  void LoadFromField() override;
  void ShowValue() override;
  // A today not yet written stays as shown.
  void EnterEdit() override;
  void ShowCalendar(TDateTime Value);
  void CalendarChanged(QObject* Sender);

  TControlKind ControlKind() const override { return ckDateEdit; }
  void SetDateValue(TDateTime Value) override { ShowDate(Value); }

protected:
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void ShowDate(TDateTime Value);
  TDateTime FDate;
  bool FUseCurrentDate = false;
  bool FSelectOnRelease = false;
};
