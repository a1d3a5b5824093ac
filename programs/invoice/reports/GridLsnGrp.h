#pragma once
#include "FormReport.h"

class TFltDate;
class TFltSelectValue;
class TFltWrpPlace;

// "Отчет по номенклатуре": the nomenclature lines of invoices, grouped and summed by the
// clerk's choice (number, date, agreement, correspondent, invoice and block kinds, nomenclature,
// unit, price). The line table lives for one refresh; the direction and the workplaces are the
// workstation's.
class TGridLsnGrp : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLsnGrp(QWidget* Parent = nullptr);

  TFltDate* FltDateReg;
  TFltSelectValue* FltBilFlgDir;
  TFltWrpPlace* FltBilPlace;

  // The statements that make and fill the line table under the filter.
  QStringList FillScript();

  void FormShow() override;
  void BuildQuery() override;
  void PrepareQuery() override;
};

// The report as the main window opens it: modal, freed afterwards.
void ShowLsnGrp(QWidget* Owner);
