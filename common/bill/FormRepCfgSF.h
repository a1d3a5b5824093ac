#pragma once
#include "ReportConfig.h"

class TFldCheckBox;
class TFldEdit;
class TRepCfgSF;

// The VAT invoice's settings window: the appendix caption and the consignor on services. Both
// options live in "SchFac", also when the window edits "AvSchFac".
class TFormRepCfgSF : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormRepCfgSF(QWidget* Parent = nullptr);

  TFldCheckBox* EPrintPril;
  TFldCheckBox* EPrintSrcUsl;

  void DeclareFields(TTableRec* Rec) override;
  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;

protected:
  // The configuration that keeps the two shared options.
  virtual TRepCfgSF* OptionsCfg();
};

// The short print's settings window: the nomenclature text of the summary line, whether to ask
// for it, and the two options, all on "SFShort".
class TFormRepCfgShortSF : public TFormRepCfgSF {
  Q_OBJECT
public:
  explicit TFormRepCfgShortSF(QWidget* Parent = nullptr);

  TFldCheckBox* EAskShortPrintNom;
  TFldEdit* EShortPrintNom;

  void DeclareFields(TTableRec* Rec) override;
  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;

protected:
  TRepCfgSF* OptionsCfg() override;
};
