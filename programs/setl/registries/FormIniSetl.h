#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TAmbFldRefLookup;
class TFldCheckBox;
class TFldEdit;
class TSetlSection;

// "Настройка": the settings window of an e-payment section, edited on a copy of the section's
// record that goes back into the section on OK. TformIniSetl serves "Setl", TformIniAllSetl
// "AllSetl"; both are the same window.
class TformIniSetl : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformIniSetl(QWidget* Parent = nullptr);
  ~TformIniSetl() override;

  QTabWidget* Pages;
  QWidget* TsDefault;
  TFldEdit* EExport;
  QToolButton* BtnExport;
  TFldCheckBox* CbWinOut;
  TFldCheckBox* CbZeroSum;
  TFldEdit* EImport;
  QToolButton* BtnImport;
  TFldEdit* EExtLoad;
  TFldCheckBox* CbWinFormat;
  TAmbFldRefLookup* EPayType;
  TFldCheckBox* CbAnalitic;
  QWidget* PErrFlat;
  QLabel* LPayTypeErrFlat;
  TAmbFldRefLookup* EPayTypeErrFlat;
  TAmbFldRefLookup* EType;
  TAmbFldRefLookup* EService;
  TAmbFldRefLookup* ETypeDel;
  TFldEdit* EOuPrcFGUP;
  TFldEdit* EInPrcFGUP;
  TFldEdit* EOuPrcTown;
  TFldEdit* EInPrcTown;
  QLineEdit* EAccrued;
  QLabel* LOutExample;
  QLineEdit* EReceived;
  QLabel* LInExample;

  void Setup(TSetlSection* Section);
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  // A percent outside 0..100 would turn the gross-up into a negative sum: it is refused.
  bool ValidateRecord() override;
  TTableRec& Rec() { return *FRec; }
  // The two example labels from the sums and the percents as typed.
  void UpdateExamples();

private:
  void AnaliticClicked();
  void ChooseFolder(TFldEdit* Edit);
  TSetlSection* FSection = nullptr;
  std::unique_ptr<TTableRec> FRec;
};

class TformIniAllSetl : public TformIniSetl {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformIniAllSetl(QWidget* Parent = nullptr);
};

// Opens the window of the section modally in change mode; true on OK.
bool EditSetlSettings(TSetlSection* Section);
