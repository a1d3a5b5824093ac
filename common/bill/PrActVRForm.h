#pragma once
#include "PrForm.h"
#include "ReportConfig.h"

class TprLabel;

// The settings of the act of work performed ("ActVR"): the works text offered before each print,
// whether the act's number prints, and the executor's name under his signature, which each user
// keeps in his own settings file.
class TRepCfgActVR : public TRepCfg {
public:
  TRepCfgActVR();
  QString WorkString;
  bool PrActNum = false;
  QString Ispolnitel;

  bool Load() override;
  void Save() override;
  // The act of Key, asking for its options first.
  bool PrintReport(const TPrTitleFormClass& FormClass, int Key, bool PreviewMode, bool ResetCount,
                   TPrTitleForm* Form = nullptr) override;
};

// "ActVR", registered when the library loads unless the name is taken; raises "Отчет ActVR не найден"
// when it is not there or of another class.
TRepCfgActVR* ActVRCfg();

// The act of work performed for one bill, printed twice on one sheet with a cut line.
class TPrActVRForm : public TPrTitleForm {
public:
  TPrActVRForm();
  ~TPrActVRForm() override;

  // eng's form: one signer text of post and name, no name line under the client's signature.
  static bool SignerInOneText;

  int BillKey = 0;
  std::unique_ptr<TAmbQuery> QTmp;

  TprLabel* LAct;
  TprLabel* LActNum;
  TprLabel* prLabel8;
  TprLabel* LDateCur;
  TprLabel* LDatePer;
  TprLabel* LWork;
  TprLabel* LIspolnitel;
  TprLabel* LClientName;
  QList<TprLabel*> LNameRec;
  QList<TprLabel*> LNamePay;
  QList<TprLabel*> LAddressRec;
  QList<TprLabel*> LAddressPay;
  QList<TprLabel*> LFIORec;
  QList<TprLabel*> LFIOPay;
  QList<TprLabel*> LSum;

  // The act's batch for BillKey into TitleQR.
  void BuildActVRSql();

private:
  void TitlePPBeforePrint();
  QString FDesignSubtitle;
};

// Asks for the options (when AskOptions) and prints the act of BillKey; false when the options
// were cancelled. The preview switch is as before afterwards.
bool PrintActVR(int BillKey, bool Preview, bool AskOptions);
