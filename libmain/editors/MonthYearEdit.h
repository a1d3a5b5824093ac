#pragma once
#include "AmbFldUpDown.h"
#include "DateTimeEdit.h"
#include "WidgetFldControl.h"

#include <QtCore/QStringList>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>

class QAction;
class QMenu;
class TMonthYearEdit;

// The year of a month-year panel: digits only, 0..2600 by default, stepped by its buttons. It is
// never bound itself and shows 0 for no year once posted.
class TYearEdit : public TAmbFldUpDown {
  Q_OBJECT
public:
  explicit TYearEdit(QWidget* Parent = nullptr);

  TMonthYearEdit* Panel = nullptr;
  bool EventsOn = true;
  bool UseCurrentYear = false;

  // N within MinValue..MaxValue (MaxValue when the two are equal).
  virtual int ClampYear(int N) const;
  virtual void Change();
  // A text that is not a whole number: "Недопустимый год!".
  bool CheckYear();
  // The text as a number (MinValue when it is none), then the panel's OnUpdateRecord.
  void PostYear();

  bool CanInsertChar(QChar Key) override;
  void Step(bool Down) override;
  void SetRecord(TTableRec*) override {}
  void SetRecord(TFldsRec*) override {}
  void EnterEdit() override {}
  bool ValidateText() override;
  // Leaving: the number clamped, checked and posted.
  bool IsValid() override;
  bool PostToField() override { return IsValid(); }

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
};

// The month list of a month-year panel (no typing): item index + FirstMonth is the month.
class TMonthEdit : public QComboBox {
  Q_OBJECT
public:
  explicit TMonthEdit(QWidget* Parent = nullptr);

  int FirstMonth = 0;
  // The month last set, selected again when the list changes.
  int LastMonth = 0;
  bool UseCurrentMonth = false;
  bool EventsOn = true;
  TMonthYearEdit* Panel = nullptr;

  // The item of month M, else the first item.
  virtual void SetMonth(int M);
  virtual int GetMonth() const;
  virtual void SetItems(const QStringList& List);
  virtual void Change();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
};

// A reporting month as a month list and a year edit, bound to a date field (a fixed day of the
// month), to integer month and year fields, or both. Binding shows the fields and writes none;
// the check (also on leaving the panel) writes those that differ.
class TMonthYearEdit : public QFrame, public IFldEditControl {
  Q_OBJECT
public:
  explicit TMonthYearEdit(QWidget* Parent = nullptr);

  TMonthEdit* MonthEdit;
  TYearEdit* YearEdit;
  QMenu* PopupMenu;
  QAction* ClearItem;

  TFldsRec* Record() const { return FRecord; }
  TFldRec* DateField() const { return FDateField; }
  TFldRec* MonthField() const { return FMonthField; }
  TFldRec* YearField() const { return FYearField; }

  QString FldRecName() const { return FFldRecName; }
  virtual void SetFldRecName(const QString& Name);
  QString FldMonthName() const { return FFldMonthName; }
  virtual void SetFldMonthName(const QString& Name);
  QString FldYearName() const { return FFldYearName; }
  virtual void SetFldYearName(const QString& Name);
  TDrawStyle DrawStyle() const { return FDrawStyle; }
  virtual void SetDrawStyle(TDrawStyle Value);
  virtual bool UseCurrentMonth() const { return MonthEdit->UseCurrentMonth; }
  // On: the current month at once.
  virtual void SetUseCurrentMonth(bool Value);
  virtual bool UseCurrentYear() const { return YearEdit->UseCurrentYear; }
  virtual void SetUseCurrentYear(bool Value);
  int DefaultDay() const { return FDefaultDay; }
  virtual void SetDefaultDay(int Value);
  virtual int MinYear() const { return YearEdit->MinValue; }
  virtual void SetMinYear(int Value);
  virtual int MaxYear() const { return YearEdit->MaxValue; }
  virtual void SetMaxYear(int Value);
  // Month, year and day move together by calendar arithmetic (month 13 is January of the next
  // year, day 31 of February runs into March); month 0 stays no month.
  bool Wrapable = false;
  // Month and year must be given.
  bool Required = false;
  virtual int FirstMonth() const { return MonthEdit->FirstMonth; }
  virtual void SetFirstMonth(int Value);
  const QStringList& MonthList() const { return FMonthList; }
  // An empty list means the default one: an empty item and the twelve month names.
  void SetMonthList(const QStringList& List);
  static QStringList DefaultMonthList();
  double Ratio() const { return FRatio; }
  // Month list width to year edit width; only values above 0.
  virtual void SetRatio(double Value);
  virtual bool EnabledYear() const { return YearEdit->isEnabled(); }
  virtual void SetEnabledYear(bool Value) { YearEdit->setEnabled(Value); }
  virtual bool EnabledMonth() const { return MonthEdit->isEnabled(); }
  virtual void SetEnabledMonth(bool Value) { MonthEdit->setEnabled(Value); }
  // Leaving one part fills the missing other from today, or clears both when it is empty.
  bool AutoFill = true;
  TNotifyEvent OnChange;
  TNotifyEvent OnUpdateRecord;

  // "Обязательный месяц!" or "Обязательный год!" raised, the part focused.
  virtual void CheckRequired();
  virtual void Change();
  void UpdateRecord();
  // 0 for no year; else that month's DefaultDay.
  virtual TDateTime GetValue() const;
  virtual void SetValue(TDateTime D);
  virtual void SetMonth(int M);
  virtual bool IsMonthEmpty() const;
  virtual int GetMonth() const;
  virtual void SetYear(int Y);
  virtual int GetYear() const;
  virtual void SetYearMonthDay(int Year, int Month, int Day);
  virtual void AutoFillPart(QObject* Sender);
  // "Очистить": no month, no year, day 1; the fields are not written.
  virtual void Clear();

  void SetRecord(TFldsRec* Rec) override;
  bool IsValid() override;
  bool PostToField() override { return IsValid(); }
  int LineHeight() const;

  // A part was left (its own exit passed): fill it in, and check the panel when the focus went
  // outside it.
  void PartExited(QWidget* Part, const QFocusEvent* Event);

protected:
  virtual void BindMonthField();
  virtual void BindYearField();
  virtual void BindDateField();
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;

private:
  void Relayout();
  void PlaceParts();
  void SetYearNumber(int Y);
  // Integer fields are written only with another value; a null field keeps null for 0.
  static void WriteInteger(TFldRec* Field, int Value);

  TFldsRec* FRecord = nullptr;
  TFldRec* FDateField = nullptr;
  TFldRec* FMonthField = nullptr;
  TFldRec* FYearField = nullptr;
  QString FFldRecName;
  QString FFldMonthName;
  QString FFldYearName;
  TDrawStyle FDrawStyle = csHorizontal;
  int FDefaultDay = 1;
  double FRatio = 1.0;
  QStringList FMonthList;
  bool FSizing = false;
  // Off while binding: showing a record writes nothing into it.
  bool FWriteFields = true;
  TRecGoneWatch FWatch;
};
