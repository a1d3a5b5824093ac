#pragma once
#include "FormReport.h"
#include "MfStatements.h"

class QGroupBox;
class TMonthYearEdit;

// "Оборотная ведомость": per card, the count and cost at the start of a period of months, the
// receipts, the disposals and the end, grouped as the clerk lays them out. The start is
// rebuilt for every card from its nearest movement or snapshot around the first day.
class TFormFltTurn : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltTurn(QWidget* Parent = nullptr);
  ~TFormFltTurn() override;

  QGroupBox* pPeriod;
  TMonthYearEdit* BegMY;
  TMonthYearEdit* EndMY;
  TMfFltFields F;
  TFltField* FltFlgExit = nullptr;
  TFltField* fltqqq = nullptr;
  TFltField* FltSrcFin = nullptr;
  TFltField* FltCost = nullptr;

  // Makes the view tmp_MfTurn, one row per contribution: the start rows, the counted movement
  // lines and the end figures; DropTurnover drops it, quietly.
  void FillTurnover();
  void DropTurnover();

  void PrepareQuery() override;
  void BuildQuery() override;
  void GetReportId(QString& Text) override;
  void GetCaptionText(QString& Text) override;
  void GetOkCaption(QString& Text) override;
  void FormShow() override;

private:
  // The filter's text for one insert: Type 1 snapshot, 2 movement, 3 card rows; Side empty for
  // the card's own columns, else "Kr" or "Db".
  QString StepWhere(int Type, const QString& Side, const QString& PlaceColumn, const QString& PlanColumn, bool Joined);
  QString NumberNameSource() const;
};

// Opens the one turnover window modally (from the main menu).
void ShowTurnoverStatement();
// Frees the kept statement windows (the program's end and tests).
void FreeTurnoverStatement();
