#pragma once
#include "FormReport.h"
#include "MfStatements.h"

class TMonthYearEdit;

// "Итоговая ведомость наличия ОС": cost, last charge, wear and residual value of the assets on
// hand, grouped as the clerk lays them out; by the card file (now) or by the archive (the
// snapshot of one month). Each mode keeps its own filter and layouts.
class TrepPresMF : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TrepPresMF(QWidget* Parent = nullptr);
  ~TrepPresMF() override;

  QWidget* PanelData;
  TMonthYearEdit* eCalcMY;
  TFltField* FltCalcMY = nullptr;
  TFltField* FltFlgExit = nullptr;
  TMfFltFields F;

  bool Archive() const { return FArchive; }
  void SetArchive(bool Value);

  void RunReport() override;
  void BuildQuery() override;
  void GetReportId(QString& Text) override;
  void GetCaptionText(QString& Text) override;
  void GetOkCaption(QString& Text) override;
  void FormShow() override;

private:
  void eCalcMYChange();
  bool FArchive = false;
};

// Opens the window of that mode modally, made on first use and kept (from the main menu).
void ShowSummaryAvailability(bool Archive);
void FreeSummaryAvailability();
