#pragma once
// False alarms by days of whole months: per servicing group, cause and kind of place the
// triggers of each day, the month's total and the running total from the first month; the
// same rows go to a workbook with one sheet per month.
#include "AmbDateTime.h"
#include "GridPrint.h"
#include "XLObjectSimple.h"

#include <QtCore/QDate>
#include <memory>

class TAmbQuery;
class TFltDate;
class TMTable;
class TRepMenuItem;

// The days of the report: from the first day of From's month to the last day of To's month.
struct TFalseCallRange {
  QDate First;
  QDate Last;
  static TFalseCallRange Of(const QDate& From, const QDate& To);
  // The day's serial: whole days since 30 December 1899.
  static int Serial(const QDate& Day);
  static int YearMonth(const QDate& Day) { return Day.year() * 100 + Day.month(); }
};

// The rows of the report, shaped as the report table: ID, Shifr, Cause, KindStr, per month its
// "P"+serial day columns, "AllCnt"+yyyymm and "nAllCnt"+yyyymm, then Kind, WhSrv, Ord; ordered by
// WhSrv, Ord, Shifr, Kind. The triggers are counted under Condition (a condition on Srb.SrbDate
// and the like) in one grouped query and spread over the days here, so the number of days is
// not bounded by the server's column limit.
std::unique_ptr<TMTable> BuildFalseCallDetail(TAmbQuery* Query, const QString& Condition, const TFalseCallRange& Range);

// "Детализация ложных сработок".
class TGridFalseCallDetail : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFalseCallDetail(QWidget* Parent = nullptr);
  ~TGridFalseCallDetail() override;

  TFltDate* FltPer = nullptr;
  TRepMenuItem* NRepFalseCallDet = nullptr;

  // The period's days; raises when a bound is missing.
  TFalseCallRange Range() const;
  QString PeriodCondition() const;

  void PrepareQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void SetupFields(TDataSet* DataSet) override;

private:
  std::unique_ptr<TMTable> FRows;
  TFalseCallRange FShown;
};

// "Детализация ложных сработок по месяцам": the template "RepFalseCallDet" of the key "Eng"
// filled from the source "Dtl", one sheet per month.
class TRepFalseCallDetail : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepFalseCallDetail(QObject* Owner = nullptr);
  ~TRepFalseCallDetail() override;

  TGridFalseCallDetail* Grid = nullptr;
  TFltDate* FltPer = nullptr;

  // The staging rows: ID, Num, MountYear, Shifr, Cause, Kind, P1..P31, ALLCNT, nALLCNT, Maket1,
  // Maket2, ordered by Num, Maket1, Maket2.
  static std::unique_ptr<TMTable> SheetRows(const TMTable& Detail, const TFalseCallRange& Range);
  // The sheet title of a month: "2010, Март".
  static QString SheetTitle(const QDate& Month);

  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TMTable> FRows;
};

// The report item of the window by its kind (1 print, 2 view, 6 settings, 7 template).
void RunFalseCallDetailReport(TGridFalseCallDetail* Grid, int Kind);
