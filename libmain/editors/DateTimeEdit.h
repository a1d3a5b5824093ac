#pragma once
#include "AmbFldUpDown.h"
#include "AmbSpeedButton.h"
#include "WidgetFldControl.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

class TDateTimeEdit;

// Date and time side by side, or the date above the time (also the month-year edit's layouts).
enum TDrawStyle { csHorizontal, csVertical };

// The height of one line of the date, time and month-year panels in Font.
int EditLineHeight(const QFont& Font);

// The calendar button inside a date edit: never narrower than 15 pixels.
class TDateButton_ : public TAmbSpeedButton {
  Q_OBJECT
public:
  explicit TDateButton_(QWidget* Parent = nullptr);
  QPointer<QWidget> Edit;
};

// The date half of a date-time panel: a masked date with a calendar button (also Down). It is
// never bound itself; the panel reads and writes the field.
class TCustomDateEdit : public TAmbEditCustom {
  Q_OBJECT
public:
  explicit TCustomDateEdit(QWidget* Parent = nullptr);

  TDateTime Date() const { return FDate; }
  // Shows Value as "dd.mm.yyyy"; 0 empties the text.
  void SetDate(TDateTime Value);
  bool UseCurrentDate() const { return FUseCurrentDate; }
  void SetUseCurrentDate(bool Value);
  // While off, changes are not reported to the panel.
  bool EventsOn = true;
  TDateTimeEdit* Panel = nullptr;

  // ShowCalendar false: reads and shows the text, with its messages ("Недопустимая дата!",
  // "Обязательная дата!"). True: the calendar dialog, starting from the text when it reads.
  virtual bool CheckText(bool ShowCalendar);
  virtual void Change();

  void ButtonClick(QObject* Sender) override;
  void UpdateButton() override;
  TAmbSpeedButton* GetAccelButton(int Key, Qt::KeyboardModifiers Shift) override;
  void SetRecord(TTableRec*) override {}
  void SetRecord(TFldsRec*) override {}
  void EnterEdit() override {}
  bool ValidateText() override { return CheckText(false); }
  bool IsValid() override { return CheckText(false); }
  bool PostToField() override { return CheckText(false); }

private:
  TDateTime FDate;
  bool FUseCurrentDate = false;
};

// The time half: "hh:mm" or "hh:mm:ss" stepped by its buttons (Up, Down) on the part under the
// caret, never past 23, 59 or 59. Midnight counts as no time.
class TCustomTimeEdit : public TAmbFldUpDown {
  Q_OBJECT
public:
  explicit TCustomTimeEdit(QWidget* Parent = nullptr);

  TDateTime Time() const { return FTime; }
  // Shows Value; 0 empties the text.
  void SetTime(TDateTime Value);
  bool WithSeconds() const { return FWithSeconds; }
  void SetWithSeconds(bool Value);
  bool UseCurrentTime() const { return FUseCurrentTime; }
  void SetUseCurrentTime(bool Value);
  bool EventsOn = true;
  TDateTimeEdit* Panel = nullptr;

  // Reads and shows the text, with its messages ("Недопустимое время!", "Обязательное время!").
  bool CheckTime();
  virtual void Change();

  void Step(bool Down) override;
  void SetRecord(TTableRec*) override {}
  void SetRecord(TFldsRec*) override {}
  void EnterEdit() override {}
  bool ValidateText() override { return CheckTime(); }
  bool IsValid() override { return !ChecksRequired() || CheckTime(); }
  bool PostToField() override { return CheckTime(); }

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  // The text with seconds, its blanks as zeros.
  QString NormalizedText() const;
  TDateTime FTime;
  bool FWithSeconds = false;
  bool FUseCurrentTime = false;
};

// One date-time field as a date edit and a time edit. Binding shows the field and writes
// nothing; the check writes date + time back into the field when it differs.
class TDateTimeEdit : public QFrame, public IFldEditControl {
  Q_OBJECT
public:
  explicit TDateTimeEdit(QWidget* Parent = nullptr);

  TCustomDateEdit* DateEdit;
  TCustomTimeEdit* TimeEdit;

  QString FldRecName() const { return FFldRecName; }
  // Binds again.
  void SetFldRecName(const QString& Name);
  TFldsRec* Record() const { return FRecord; }
  TFldRec* Field() const { return FField; }
  TDrawStyle DrawStyle() const { return FDrawStyle; }
  void SetDrawStyle(TDrawStyle Value);
  bool RequiredDate() const { return DateEdit->Required; }
  void SetRequiredDate(bool Value) { DateEdit->Required = Value; }
  bool RequiredTime() const { return TimeEdit->Required; }
  void SetRequiredTime(bool Value) { TimeEdit->Required = Value; }
  bool UseCurrentDate() const { return DateEdit->UseCurrentDate(); }
  void SetUseCurrentDate(bool Value) { DateEdit->SetUseCurrentDate(Value); }
  bool UseCurrentTime() const { return TimeEdit->UseCurrentTime(); }
  void SetUseCurrentTime(bool Value) { TimeEdit->SetUseCurrentTime(Value); }
  bool WithSeconds() const { return TimeEdit->WithSeconds(); }
  void SetWithSeconds(bool Value);
  int Percent() const { return FPercent; }
  // 0..100, else "Процент от 0 до 100".
  void SetPercent(int Value);
  // The user changed the date or the time.
  TNotifyEvent OnChange;

  void SetRecord(TFldsRec* Rec) override;
  bool IsValid() override;
  bool PostToField() override { return IsValid(); }
  TDateTime GetValue() const;
  // Shows Value and gives it to the bound field (which keeps a value equal to it).
  void SetValue(TDateTime Value);
  void SetDatePart(TDateTime Value);
  void SetTimePart(TDateTime Value);
  void Change();
  int LineHeight() const;

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void Relayout();
  void PlaceParts();
  QString FFldRecName;
  TFldsRec* FRecord = nullptr;
  TFldRec* FField = nullptr;
  TDrawStyle FDrawStyle = csHorizontal;
  int FPercent = 50;
  TRecGoneWatch FWatch;
};
