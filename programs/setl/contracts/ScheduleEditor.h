#pragma once
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFldRec;
class TFldsRec;

// One weekday of a schedule: its day-off box, begin, end and hours editors and, once a record
// is bound, the day's fields b, e and q.
struct TDayItem {
  int Day = 0;
  QCheckBox* Cbh = nullptr;
  QLineEdit* eB = nullptr;
  QLineEdit* eE = nullptr;
  QLineEdit* eS = nullptr;
  TFldRec* b = nullptr;
  TFldRec* e = nullptr;
  TFldRec* q = nullptr;
};

// The weekly schedule with its totals, the way month hours are given, the day model and the
// non-working hours; the same editor serves the object's regime page and the guard-kind line.
class TScheduleEditor : public QWidget {
  Q_OBJECT
public:
  // HolidaysCaption differs between the two windows; LockScheduleWhileTyped disables the
  // schedule while the month hours are typed (the guard-kind line).
  TScheduleEditor(const QString& HolidaysCaption, bool LockScheduleWhileTyped, QWidget* Parent = nullptr);
  ~TScheduleEditor() override;

  // Binds the days to b1..e7, q1..q7 of Rec and sets the switches from ClcFlg and HldFlg; null
  // unbinds, after which every schedule operation does nothing.
  void Bind(TFldsRec* Rec);
  // Shows the bound record's days, totals, day model and non-working hours.
  void ShowRecord();
  void SetEditable(bool Editable);
  // Commits the day under the focus (or the day last entered), recomputes the totals and writes
  // ClcFlg and HldFlg: run before the record is saved.
  void Commit();
  // The month hours typed are committed when the focus sits on them.
  void CommitTypedHours();

  int ClcFlag() const;
  bool HolidaysWork() const;

  const std::vector<TDayItem>& Days() const { return FDays; }
  QGroupBox* ScheduleGroup() const { return FSchedule; }
  QPushButton* CopyButton() const { return FCopy; }
  QButtonGroup* ClcFlagGroup() const { return FClcFlag; }
  QCheckBox* HldFlag() const { return FHldFlag; }
  QLineEdit* WeekEdit() const { return FWeek; }
  QLineEdit* MonthEdit() const { return FMonth; }
  QLineEdit* OffWeekEdit() const { return FOffWeek; }
  QLineEdit* OffMonthEdit() const { return FOffMonth; }
  QLineEdit* DayMdlEdit() const { return FDayMdl; }
  QLineEdit* HldMdlEdit() const { return FHldMdl; }
  QPushButton* DefaultModelButton() const { return FByDefault; }
  QPushButton* ListModelButton() const { return FFromList; }

signals:
  // The totals were recomputed (the guard-kind line then recomputes its sum by time).
  void TotalsChanged();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Editor null commits both times of the day.
  void CommitDay(TDayItem& Item, QLineEdit* Editor = nullptr);
  void DayOffClicked(TDayItem& Item);
  void CopyDown();
  void Recompute();
  void ShowTotals();
  void UpdateEnabled();
  TDayItem* CurrentDay();
  double Float(const char* Name) const;
  void SetFloat(const char* Name, double X);

  std::vector<TDayItem> FDays;
  TFldsRec* FRec = nullptr;
  bool FEditable = true;
  bool FLockSchedule = false;
  bool FCopying = false;
  int FLastDay = -1;
  QGroupBox* FSchedule = nullptr;
  QGroupBox* FParams = nullptr;
  QGroupBox* FHours = nullptr;
  QPushButton* FCopy = nullptr;
  QButtonGroup* FClcFlag = nullptr;
  QRadioButton* FBySchedule = nullptr;
  QRadioButton* FTyped = nullptr;
  QCheckBox* FHldFlag = nullptr;
  QLineEdit* FWeek = nullptr;
  QLineEdit* FMonth = nullptr;
  QLineEdit* FOffWeek = nullptr;
  QLineEdit* FOffMonth = nullptr;
  QLineEdit* FDayMdl = nullptr;
  QLineEdit* FHldMdl = nullptr;
  QPushButton* FByDefault = nullptr;
  QPushButton* FFromList = nullptr;
};

// The choice of a day count from the main parameters' list.
class TFormDayMdl : public QDialog {
  Q_OBJECT
public:
  TFormDayMdl(const QString& List, double Current, QWidget* Parent = nullptr);
  QComboBox* eSpDayInMon = nullptr;
};

// Shows TFormDayMdl; True with Days set when OK was pressed on a list item that is a number.
bool SelectDayMdl(double& Days);
