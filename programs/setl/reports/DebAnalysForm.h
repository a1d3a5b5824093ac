#pragma once
#include "FormReport.h"

class TFltVigoPlace;

// "Анализ по дебиторам": the bills that keep a debt after reversals and payments, summed by
// number, date, contract, inspector and correspondent into the per-run table tmp_TmpA and
// grouped by the clerk's choice.
class TDebAnalysForm : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TDebAnalysForm(QWidget* Parent = nullptr);

  TFltVigoPlace* FltPlace;

  // The statements that make and fill tmp_TmpA under the filter.
  QStringList ReportSql();
  QString ReportTitle();

  void BuildQuery() override;
  void PrepareQuery() override;
  void ShowResult() override;
  void GetCaptionText(QString& Text) override;
};

// The report as the main window opens it: modal, freed afterwards.
void ShowDebtorAnalysis(QWidget* Owner);
