#pragma once
#include "PrForm.h"
#include "ReportConfig.h"

class TprLabel;

// The print settings of the payment order ("PltPor"): besides the common ones, the VAT
// templates, the number and purpose CBC formats, the treasury number switch and the switches of
// the cash-expense request print and export.
class TPltPorRepCfg : public TRepCfg {
public:
  double PrcNDS = 0;
  QString NDSString = QStringLiteral("в т.ч. НДС %0:2d%% - %1:d руб. %2:2d коп.");
  QString NonNDSString = QStringLiteral("без НДС");
  QString NumDocFormat;
  QString BCCFixFormat;
  bool KaznaNum = false;
  int HaveRazdel = 0;
  QString Delitel = QStringLiteral(",");
  int SpaceNazn = 0;
  bool CBCEmpty = false;

  bool Load() override;
  void Save() override;
};

// The payment order's configuration, registered on first use.
TPltPorRepCfg* PltPorCfg();

// The payment order on form 0401060: one title band over the order and its parties as the
// legal entity reference holds them now.
class TprPltPorForm : public TPrTitleForm {
public:
  TprPltPorForm();

  // Texts computed from the row: the sum box, the sum in words, the purpose, number and date.
  TprLabel* LSum = nullptr;
  TprLabel* LSumWords = nullptr;
  TprLabel* LPurpose = nullptr;
  TprLabel* LNum = nullptr;
  TprLabel* LDate = nullptr;

private:
  void FillComputed();
};

// The purpose printed: Fix, the VAT line when the order uses VAT, and the CBC in front by Format.
QString PltPorPurpose(const QString& Fix, bool UseNds, const QString& DopFix, const QString& BccFixFormat,
                      const QString& BccFix);
