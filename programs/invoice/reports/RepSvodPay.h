#pragma once
#include "FormReport.h"

class TFltBoolean;
class TFltDate;
class TFltSelectValue;

// "Сводная ведомость по платежам": the payments of one direction under the filter, with their
// correspondent, kind, allocated sum, storno and unallocated rest, grouped and summed by the
// clerk's choice. The working table belongs to the window (two windows never share it) and
// lives for one run.
class TRepSvodPay : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TRepSvodPay(QWidget* Parent = nullptr);

  TFltSelectValue* FltPayFlgDir;
  TFltBoolean* FltPayFullPay;
  TFltDate* FltDateReg;

  // The table's name in the statements, and as the grouping names it.
  QString TableName() const { return FTable; }
  // The statements that make and fill the table under the filter.
  QStringList ReportScript();
  QString ReportTitle();

  void GetCaptionText(QString& Text) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void ShowResult() override;

private:
  void DropTable();
  bool FHasEmpCode = false;
  bool FHasSrcFin = false;
  bool FHasCorNames = false;
  QString FTable;
};

// The statement as the main window opens it for the workstation's bill direction.
void ShowSvodPay(QWidget* Owner);
