#pragma once
#include "FormReport.h"
#include "MfStatements.h"

class QCheckBox;
class QGroupBox;
class TMonthYearEdit;

// "Анализ начисления амортизации": the depreciation charged in a period of months, from the
// monthly snapshots, in any grouping, with a total and, when asked, a column per month.
class TReportAmort : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TReportAmort(QWidget* Parent = nullptr);
  ~TReportAmort() override;

  QGroupBox* pPeriod;
  TMonthYearEdit* BegMY;
  TMonthYearEdit* EndMY;
  QCheckBox* cbInterven;
  TFltField* FltFlgExit = nullptr;
  TFltField* FltCalcMY = nullptr;
  TMfFltFields F;

  // The summing lines of a run: a column per month of the period when cbInterven is ticked,
  // then "Всего".
  QStringList SumLines() const;
  // Fills tmp_MfLoss and leaves the grouping's script in Query.
  void BuildQuery() override;

  void RunReport() override;
  void GetReportId(QString& Text) override;
  void GetCaptionText(QString& Text) override;
  void GetOkCaption(QString& Text) override;
  void FormShow() override;

  // Creates the one window on first use and shows it modally.
  static void Execute();

private:
  void MYChange();
};

void FreeReportAmort();
