#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QGroupBox;
class TAmbFldRefLookup;
class TAmbPageControl;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TInvoiceSection;
class TInvoiceSqlSection;
class TMonthYearEdit;

// "Конфигурация  АРМа": the invoice workstation's places, direction, defaults, rates, signatures
// and exchange settings in one dialog. It edits a record of its own, copied from the sections
// "Bil" and "Invoice" and the workstation on opening and back on saving.
class TFormBilCfg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilCfg(QWidget* Parent = nullptr);
  ~TFormBilCfg() override;

  TAmbPageControl* Pages;
  QWidget* PgBill;
  QWidget* PgDefault;
  QWidget* PgSync;
  QWidget* PgEdo;
  QGroupBox* GBill;
  QGroupBox* GPay;
  QGroupBox* GPurpose;
  TFldComboBox* EFlgDirBill;
  TFldComboBox* EBookBuyByBill;
  TAmbFldRefLookup* EPlaceBill;
  TFldEdit* EFltPlaceBill;
  TFldEdit* EFltPlaceBillAvans;
  TFldCheckBox* EBilAutoAddBlc;
  TAmbFldRefLookup* EPlacePay;
  TFldEdit* EFltPlacePay;
  TAmbFldRefLookup* EPayCodeType;
  TFldCheckBox* EPaySrcFinRequired;
  TFldEdit* EBoss;
  TFldEdit* EGlBuh;
  TFldEdit* EAnswer;
  TFldEdit* EOKPD;
  TFldEdit* EObjectNal;
  TFldComboBox* EPost;
  TMonthYearEdit* EPeriod;
  TFldEdit* ETaxPayRate;
  TFldEdit* ETaxPayRateP;
  TFldEdit* EComment;
  TFldEdit* ECodNalog;
  TFldEdit* EKodDohName;
  TFldEdit* EIstDohName;
  TFldEdit* EBranch;
  TFldEdit* EHost;
  TFldEdit* EPort;
  TFldEdit* ETimeOut;
  TFldEdit* ECallBackPort;
  TFldEdit* EOperEDOINN;
  TFldEdit* EOperEDOID;
  TFldEdit* EOperEDOName;
  TAmbFldRefLookup* EBlocForEDO;
  TFldEdit* EFFExport;
  TFldEdit* EFFImport;
  TFldEdit* EFFArhiv;

  TFldsRec* GetRecord() override { return &FRec; }
  void SetModeAndRecord(int NewMode, TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  // The record from the sections and the workstation.
  void Fill();
  TInvoiceSection* FSection = nullptr;
  TInvoiceSqlSection* FSql = nullptr;
  TTableRec FRec;
};

