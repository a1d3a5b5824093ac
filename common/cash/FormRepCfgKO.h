#pragma once
#include "AmbFont.h"
#include "ReportConfig.h"

class QCheckBox;
class QLabel;
class TAmbFldRefLookup;
class TFldCheckBox;
class TFldEdit;

// "Настройка печати ордеров": the settings of a cash order print configuration, the font of its
// entries lines and the print texts the two forms share.
class TFormRepCfgKO : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormRepCfgKO(QWidget* Parent = nullptr);

  QCheckBox* EDetailFont;
  TAmbFldRefLookup* ECodeBoss;
  TFldEdit* EBossPost;
  TFldEdit* EGlbPost;
  QLabel* LCodeGlb;
  TAmbFldRefLookup* ECodeGlb;
  TAmbFldRefLookup* ECodeKas;
  TFldEdit* EWithoutTaxStr;
  TFldEdit* ETaxStr;
  TFldEdit* ENSPStr;
  TFldCheckBox* EOutCBCInComm;

  // The font the entries lines print in while the box is ticked.
  const TFont& DetailFont() const { return FFont; }

  void SetReportName(const QString& Name) override;
  void DeclareFields(TTableRec* Rec) override;
  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;

private:
  void DetailFontToggled(bool On);
  TFont FFont;
  bool FFilling = false;
};
