#pragma once
#include "BilCustomSection.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

class QComboBox;
class QGroupBox;
class TAmbFldRefLookup;
class TFldEdit;

// stor's section "Bil": the workplaces, direction, period, kind of payment and sales-tax rates
// of its bills and payments, kept in the settings sections "Place" (in single quotes) and
// "Boot"; the head, chief accountant and responsible person of the workstation.
class TStorBilSection : public TBilCustomSection {
public:
  TStorBilSection();
  QString Answer;

  bool LoadSettings() override;
  void SaveSettings() override;
};

// Registers the section "Bil" of stor (the stock workstation's hook).
void RegisterStorBilSection();

// "Настройка пл.документов": the bill and payment settings of the stock workstation.
class TFormStorBilCfg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorBilCfg(QWidget* Parent = nullptr);
  ~TFormStorBilCfg() override;

  QWidget* PTop;
  QGroupBox* GBill;
  QGroupBox* GPay;
  QGroupBox* GTzr;
  TFldEdit* ETaxPayRate;
  TAmbFldRefLookup* EPlaceBill;
  TFldEdit* EFltPlaceBill;
  TFldEdit* ETaxPayRateP;
  TAmbFldRefLookup* EPlacePay;
  TFldEdit* EFltPlacePay;
  TFldEdit* EBoss;
  TFldEdit* EGlBuh;
  TFldEdit* EAnswer;
  TFldEdit* EPost;
  QComboBox* EFlgDir;

  void Setup(TStorBilSection* Section);
  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  TStorBilSection* FSection = nullptr;
  TTableRec FRec;
};
