#pragma once
#include "FormReport.h"
#include "VHourAgr.h"

class QDateEdit;
class QRadioButton;

// "Справка по видам охраны (по требованиям)": the bill lines of contracts of a period of months
// by guard kind, with the line's share of tax and of what was paid, grouped by the clerk's
// choice over tmp_tmplst.
class TVHour : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVHour(QWidget* Parent = nullptr);

  QDateEdit* DateBeg;
  QDateEdit* DateEnd;
  // "Составить по:": 0 hours, 1 conventional installations, 2 the sums of both.
  QRadioButton* RbBy[3];
  TGuardStatementFilter Filter;

  int By() const;
  QStringList ReportSql();
  QString ReportTitle();

  bool ValidateRecord() override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void ShowResult() override;
  void GetCaptionText(QString& Text) override;
};

// The window of the program run, shown modally on every call.
void ShowVHour(QWidget* Owner);
// The period of months is refused when the end month comes before the start month.
bool MonthPeriodValid(const QDate& Begin, const QDate& End);
