#pragma once
#include "FormReport.h"
#include "GroupReport.h"
#include "MfStatements.h"

class QGroupBox;
class TMonthYearEdit;

// The grand total row adds the base rows each brought to kopecks; the subtotals keep the plain
// sum.
class TGroupsSql_ : public TGroupsSql {
public:
  using TGroupsSql::TGroupsSql;
  QString TotalSumExpr(const QString& Name) override;
};

// "Ведомость износа основных средств": per card and attribute set, the count and cost at the
// start of a period of months, the receipts and disposals, the end, the wear charged in the
// period, the wear at the start, of the disposed assets and at the end, and the residual value.
class TRepLoss : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TRepLoss(QWidget* Parent = nullptr);
  ~TRepLoss() override;

  QGroupBox* GroupBox1;
  TMonthYearEdit* BegMY;
  TMonthYearEdit* EndMY;
  TMfFltFields F;
  TFltField* FltOfcNum = nullptr;
  TFltField* FltInvNum = nullptr;
  TFltField* FltCost = nullptr;

  // The statement's script: tmp_MFMove filled with the contributions summed per card and
  // attribute set, its batches separated by "GO".
  QStringList ScriptLines();

  void RunReport() override;
  void BuildQuery() override;
  void GetReportId(QString& Text) override;
  void GetCaptionText(QString& Text) override;
  void GetOkCaption(QString& Text) override;

private:
  // The condition of one insert: Type 0 snapshot rows, 1 the Kr side, 2 the Db side of lines.
  QString InsertWhere(int Type);
};

// Makes the window, shows it modally and frees it (from the main menu).
void ShowWearStatement();
