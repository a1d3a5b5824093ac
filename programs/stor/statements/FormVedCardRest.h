#pragma once
#include "FormReport.h"

#include <memory>

class TDateEdit;
class TFltField;
class TStorCardDefRec;

// "Ведомость наличия материалов": the cards' balances at the start of a date, grouped and
// summed as the clerk lays them out; the person, warehouse, account and price lines come only
// when some card file of the workplace splits cards by them.
class TFormVedCardRest : public TFormReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormVedCardRest(QWidget* Parent = nullptr);
  ~TFormVedCardRest() override;

  // Presets the card file field to one card file and locks it, with the card file window's
  // centre field.
  void SetCardFile(int DefCode, TFltField* Cou);

  TDateEdit* BegDate;
  TFltField* FltDefCode = nullptr;
  TFltField* FltRspCode = nullptr;
  TFltField* FltSklCode = nullptr;
  TFltField* FltAccount = nullptr;
  TFltField* FltCou = nullptr;

  void PrepareQuery() override;
  void ShowResult() override;
  void GetOkCaption(QString& Text) override;
  void FormShow() override;

private:
  void BuildGroups();
  bool Uses(const char* Attr) const;
  std::unique_ptr<TStorCardDefRec> FDefRec;
};

// Opens the window modally (from the main menu).
void OpenCardRest();
