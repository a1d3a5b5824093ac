#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"

#include <functional>

class QFrame;
class QToolButton;
class TAmbCalendar;
class TAmbFormIni;

// The date-picking dialog. Date is the date given and, after OK, the chosen one (0 = cleared);
// any other way of closing puts the calendar back to the date it was shown with. With
// GlbCalendarBtnOKDown on, OK and Cancel sit in the bottom row and "Очистить" is spelled out.
class TFormCalendar : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormCalendar(QWidget* Parent = nullptr);

  TAmbCalendar* Calendar;
  QFrame* PTop;
  QToolButton* BtnMonthDec;
  QToolButton* BtnMonthInc;
  QToolButton* BtnYearDec;
  QToolButton* BtnYearInc;
  QToolButton* BtnClear;
  QToolButton* BtnOk;
  QToolButton* BtnCancel;
  QFrame* PBottom;
  QToolButton* BtnDate;
  TAmbFormIni* AmbFormIni1;

  TDateTime Date() const { return FDate; }
  // The calendar shows Value, or today for 0.
  void SetDate(TDateTime Value);
  TDateTime SavedDate() const { return FSavedDate; }

  // Called with the calendar whenever its date changes while the dialog is in use.
  std::function<void(QObject* Sender)> OnDateChange;

  // The dialog's commands, as its buttons and keys run them.
  void MonthDec();
  void MonthInc();
  void YearDec();
  void YearInc();
  void Choose();
  void ChooseToday();
  void Clear();
  void Cancel();

protected:
  void DoClose(TCloseAction& Action) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CalendarChange();
  void PlaceButtons();
  bool CalendarKey(int Key, Qt::KeyboardModifiers Modifiers);
  // Moves the calendar to the last day of the month Delta months away.
  void ToMonthEnd(int DeltaMonths);
  bool AtMonthEnd() const;

  TDateTime FDate;
  TDateTime FSavedDate;
  bool FButtonsDown = false;  // where OK and Cancel stand during this show
};
