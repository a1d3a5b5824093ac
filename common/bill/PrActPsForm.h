#pragma once
#include "PrForm.h"
#include "ReportConfig.h"

#include <QtCore/QStringList>

class QCheckBox;
class QLineEdit;
class QPixmap;
class TImage;
class TprLabel;

// The settings of the act of services ("SFAct"), which the invoice with act shares.
class TRepCfgActPS : public TRepCfg {
public:
  bool ClientIsCustomer = false;
  QString Ispolnitel;
  QString Prim;
  QString ServicesProvided = DefaultServicesProvided();
  bool PrActNum = false;
  bool PrEmpAct = false;

  static QString DefaultServicesProvided() { return QStringLiteral("осуществлена охрана объекта (ов)"); }

  bool Load() override;
  void Save() override;
};

// "SFAct", registered when the library loads unless another class holds the name; raises
// "Отчет SFAct не найден" when it is not there or of another class.
TRepCfgActPS* ActPSCfg();

// Its settings window: the common settings and the act's own.
class TFormRepCfgActPS : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormRepCfgActPS(QWidget* Parent = nullptr);
  QCheckBox* EClientIsCustomer;
  QLineEdit* EIspolnitel;
  QLineEdit* EServicesProvided;
  QLineEdit* EPrim;
  QCheckBox* EPrActNum;
  QCheckBox* EEmpAct;

  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;
};

// The act of services rendered for one bill: executor and client with their bank details, the
// period, the sum in figures and words, the signatures. Its title band prints the one row the
// act's batch builds.
class TPrActPsForm : public TPrTitleForm {
public:
  TPrActPsForm();
  ~TPrActPsForm() override;

  int BillKey = 0;
  bool TakeFromHere = false;
  QString FirstPhrase;
  QString SecondPhrase;
  QString ActComm;
  // The act under an invoice on one sheet: the contract's number and date are fields of their
  // own beside lCntName, and the note follows the sum after a comma and a blank.
  bool OnInvoiceSheet = false;

  TImage* ImageSeal;
  std::unique_ptr<TAmbQuery> QTmp;

  TprLabel* LAct;
  TprLabel* prLabel8;
  TprLabel* lCntName;
  TprLabel* LDateCur;
  TprLabel* LDatePer;
  TprLabel* LSgnDate;
  TprLabel* LSum;
  TprLabel* LSum1;
  TprLabel* LCli1;
  TprLabel* LCli2;
  TprLabel* LCli3;
  TprLabel* LCli4;
  TprLabel* LCli5;
  TprLabel* LCli6;
  TprLabel* LIspolnitel;
  TprLabel* LPrim;
  TprLabel* lEmpAct;
  TprLabel* EInnRec;
  TprLabel* EInnPay;
  QList<TprLabel*> LNameRec;
  QList<TprLabel*> LNamePay;
  QList<TprLabel*> LAddressRec;
  QList<TprLabel*> LAddressPay;
  QList<TprLabel*> EBankRec;
  QList<TprLabel*> EBankPay;
  QList<TprLabel*> LFIORec;
  QList<TprLabel*> LFIOPay;

  // The act's batch for BillKey into TitleQR.
  void PrepareQuery();
  void SetDocKey(int Key) override;
  // Copies above one: two acts to a sheet with a dashed cut line between them.
  void PrintCopies(int Copies);
  // The act in the lower half of the page the printer is on (a print batch open, its page
  // already carrying a document in the upper half).
  void PrintOnLowerHalf();

private:
  void TitlePPBeforePrint();
  QString FDesignAct;
  QString FDesignSubtitle;
  QString FDesignCli2;
};

// The act's batch for one bill, replacing the text of Sql; reads the period end and the second
// phrase of the act options window, which must exist.
void BuildActBillSql(QStringList& Sql, int BillKey);

// Prints the act of BillKey: one copy through the ordinary band printing, more two to a sheet;
// Seal, when given, is drawn over the executor's signature.
void PrintActPS(int BillKey, int Copies, const QPixmap* Seal = nullptr);
