#pragma once
#include "FormReport.h"

#include <memory>

class QCheckBox;
class TDateEdit;
class TFltField;
class TStorCardDefRec;

// "Ведомость списания на основные средства": the materials written off to (or taken back from)
// each fixed asset over the period, from the asset attribute of the stock lines of the types
// that carry attributes; what came from an asset counts negative. The price line and the sum
// come only when some card file of the workplace keeps prices.
class TStorVedAp : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TStorVedAp(QWidget* Parent = nullptr);
  ~TStorVedAp() override;

  TDateEdit* BegDate;
  TDateEdit* EndDate;
  QCheckBox* EByDocs;
  TFltField* FltDefCode = nullptr;
  TFltField* FltCou = nullptr;

  bool ValidateRecord() override;
  void PrepareQuery() override;
  void ShowResult() override;
  void GetOkCaption(QString& Text) override;
  void FormShow() override;
  // The statements that fill tmp_tmpap for the window's dates and filter.
  QStringList FillSql();

private:
  void BuildGroups();
  bool FPriced = false;
  std::unique_ptr<TStorCardDefRec> FDefRec;
};

// Opens the window modally (from the main menu).
void OpenStorVedAp();
