#pragma once
// setl's payment requirements (form 0401061) for its bills, with and without acceptance, their
// print settings, the texts setl composes for them, and the recall letters to the payer's bank.
#include "AmbDateTime.h"
#include "Currency.h"
#include "MTable.h"
#include "PltTrebForm.h"
#include "ReportConfig.h"

class QFrame;
class TFldCheckBox;

// "PltTrebA" and "PltTreb": besides the common settings, the invoice reference and the
// additional comment in the purpose, and the document date asked before printing.
class TRepCfgPltTrb : public TRepCfg {
public:
  TRepCfgPltTrb();
  bool RefSF = false;
  bool DopCommed = false;
  bool AskDateDoc = false;

  bool Load() override;
  void Save() override;
  void SetupEditForm(TFormRepCfg* Form) override;
};

// "PltTrbStr", the recall letters: the common settings, always portrait.
class TRepCfgPltTrbStr : public TRepCfg {
public:
  void SetupEditForm(TFormRepCfg* Form) override;
};

class TFormPltTrb : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormPltTrb(QWidget* Parent = nullptr);
  QFrame* PRefSF;
  QFrame* PDopCommed;
  QFrame* PAskDateDoc;
  TFldCheckBox* ERefSF;
  TFldCheckBox* EDopCommed;
  TFldCheckBox* EAskDateDoc;

  void DeclareFields(TTableRec* Rec) override;
  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;
};

// The three configurations; "PltTrebA" and "PltTreb" of an earlier registration are replaced,
// "PltTrbStr" is kept.
void RegisterRequirementConfigs();
TRepCfgPltTrb* RequirementConfig(const QString& Name);

// The requirement of one bill, filled row by row by its caller into MTitle: PreparePrint once,
// then per bill SetDocKey, a new row of MTitle, its fields, Post and PrintDocument.
class TPPltTrbForm : public TPrPTStdForm {
public:
  TPPltTrbForm();

  TMTable* MTitle;
  QString ReportName = QStringLiteral("PltTreb");
  bool BlankMode = false;
  bool OrientationFromCfg = false;
  TRepCfgPltTrb* Cfg = nullptr;
  bool DocDateAsked = false;
  TDateTime DocDate;

  bool PreparePrint();

protected:
  void FillComputed() override;
};

// The purpose of a requirement ("Fix"): the bill's purpose line, the invoice reference and the
// additional comment as Config asks, CR LF, and the VAT clause.
QString RequirementPurposeText(const TRepCfgPltTrb* Config, const QString& Place, bool IsRest, const QString& ContractWord,
                               double TaxRate, Currency TaxSum, Currency SumDoc, TDateTime DateReg, const QString& NumReg,
                               TDateTime DateEnd, TDateTime DateBegin, TDateTime DateDem, const QString& NumDem, int PYear,
                               int PMonth);
QString InvoiceReferenceText(const TRepCfgPltTrb* Config, const QString& NumReg, TDateTime DateReg, Currency SumDoc);
QString DemandCommentText(const TRepCfgPltTrb* Config);
QString VatClauseText(double TaxRate, Currency TaxSum);
// The payment condition ("PayCond").
QString RequirementConditionText(const QString& NumDem, bool WithAcceptance, TDateTime DateDem);

// The recall letters' title record: the letter's text is written into EComm.
class TPPltTrbStrForm : public TPrTitleForm {
public:
  TPPltTrbStrForm();
  std::unique_ptr<TMTable> MTitle;
  TprLabel* EComm;
  TprLabel* LBankManager;
};

class TPPltTrbStrsForm : public TPrDetailForm {
public:
  TPPltTrbStrsForm();
  std::unique_ptr<TMTable> MTitle;
  std::unique_ptr<TAmbQuery> QPayer;
  TprLabel* EComm;
  TprLabel* LBankManager;
  TprLabel* lName1;
  TprLabel* lName2;
  TprLabel* lAccount;
  TprLabel* lNumDoc;
  TprLabel* lDateDoc;
};

// The recall of one bill's requirement; nothing for a key without a bill.
void PrintRequirementRecall(int BillKey, TDateTime Date);
// One letter recalling the requirements of a comma-separated list of bill keys, in the preview;
// keys that are not whole numbers print nothing.
void PrintRequirementRecallList(const QString& BillKeys, TDateTime Date);
