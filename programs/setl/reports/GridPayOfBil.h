#pragma once
#include "FormReport.h"

class TFltBoolean;
class TFltDateSimple;
class TFltSelect;
class TFltVigoPlace;

// "Оплата начислений": how much of every outgoing bill was paid by a chosen date and what
// remains, grouped by the clerk's choice over the per-run table tmp_TmpA. Each bill is a row of
// its own: two bills alike in number, dates, names and sum keep their own payments.
class TGridPayOfBil : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayOfBil(QWidget* Parent = nullptr);

  TFltDateSimple* FltDate;
  TFltVigoPlace* FltPlace;
  TFltBoolean* FltNoPayed;

  // Makes tmp_TmpA anew on Target's connection.
  void CreateReportTable(TAmbQuery* Target);
  // The statement that fills tmp_TmpA under the filter.
  QString ReportSql();
  // The place's caption after the window's, and the filter's description on a line of its own.
  QString ReportTitle();

  void BuildQuery() override;
  void PrepareQuery() override;
  void ShowResult() override;
};

// The report as the main window opens it: modal, freed afterwards.
void ShowPayOfBil(QWidget* Owner);
