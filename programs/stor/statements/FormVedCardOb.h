#pragma once
#include "FormReport.h"

#include <memory>

class QCheckBox;
class TDateEdit;
class TFltField;
class TStorCardDefRec;
class TShowReportForm;

// "Оборотная ведомость": per card, the opening balance at the first day, the receipts, the
// issues and the closing balance of a period in quantity and money, grouped and summed as the
// clerk lays them out, optionally broken down by documents. Receipts count the lines'
// destination quantities, issues their source quantities, the same text the card balances sum.
class TFormVedCardOb : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormVedCardOb(QWidget* Parent = nullptr);
  ~TFormVedCardOb() override;

  TDateEdit* BegDate;
  TDateEdit* EndDate;
  QCheckBox* CBDocs;
  TFltField* FltDefCode = nullptr;
  TFltField* FltRspCode = nullptr;
  TFltField* FltSklCode = nullptr;
  TFltField* FltAccount = nullptr;
  TFltField* FltSrcFin = nullptr;
  TFltField* FltCou = nullptr;
  TFltField* FltCbc = nullptr;

  void PrepareQuery() override;
  void ShowResult() override;
  void RunReport() override;
  void GetOkCaption(QString& Text) override;
  void GetCancelCaption(QString& Text) override;
  void FormShow() override;
  QString ReportTitle();

  // Tests look at the result window here instead of running it.
  static inline std::function<void(TShowReportForm*)> OnResultShown;

private:
  void BuildGroups();
  bool Uses(const char* Attr) const;
  QString CardMovesSql(TDateTime B, TDateTime E) const;
  QStringList ResultScript(TDateTime B, TDateTime E);
  std::unique_ptr<TStorCardDefRec> FDefRec;
};

// Opens the window modally (from the main menu).
void OpenVedCardOb();
