#pragma once
#include "ReportConfig.h"

class QLineEdit;
class TFldCheckBox;
class TFldEdit;

// The payment order's print settings window: the common settings, the VAT texts, the purpose
// CBC format, the cash-expense request switches and the treasury number.
class TFormPltPorCfg : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormPltPorCfg(QWidget* Parent = nullptr);

  TFldEdit* EPrcNDS;
  TFldEdit* ENDSString;
  TFldEdit* ENonNDSString;
  QLineEdit* ENumDocFormat;
  TFldEdit* EBCCFix;
  TFldCheckBox* EHaveRazdel;
  TFldEdit* EDelitel;
  TFldCheckBox* ESpaceNazn;
  TFldCheckBox* ECBCEmpty;
  TFldCheckBox* EKaznaNum;

  void DeclareFields(TTableRec* Rec) override;
  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;
};
