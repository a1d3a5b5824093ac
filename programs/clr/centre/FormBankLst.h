#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "Currency.h"
#include "EditorsFwd.h"
#include "GridParProv.h"

class QPushButton;
class TGridClrPay;

// The entries page of a statement line in the settlement centre: new entries go to the region
// of the line's only live part, else to the own centre.
class TGridClrLineProv : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridClrLineProv(QWidget* Parent = nullptr);
  // Found when the page opens.
  int Region = 0;
  int GetRegCode() override { return Region; }
  bool UsesOperations() override { return false; }
};

// The region of new entries of statement line Line: its only live part's region, the own
// centre otherwise; 11 is posted as 7.
int LineEntriesRegion(int Line);

// "Документ в выписке": one statement line as the settlement centre sees it: its parts on the
// page "Разноска", its entries on "Проводки", the responsible operator and the unclear flag. The
// line's record writes its change-log row in its own save's transaction.
class TFormBankLst : public TChildFormAvto {
  Q_OBJECT
public:
  enum { PgClrPay = 0, PgProv = 1 };

  Q_INVOKABLE explicit TFormBankLst(QWidget* Parent = nullptr);
  ~TFormBankLst() override;

  // The statement's date and account, given by the opener.
  TDateTime HdrDate;
  QString HdrAccount;

  QWidget* PMain;
  TFldEdit* ENumDoc;
  TFldEdit* EDateReg;
  QLabel* LHdrDate;
  TFldEdit* EC_NAME;
  TFldEdit* EC_INN;
  TFldEdit* EC_KPP;
  TFldEdit* EC_Account;
  TFldEdit* EKorrAcc;
  QLabel* LKorr;
  TFldEdit* EComm;
  TFldEdit* ESum;
  QLabel* LSumClr;
  QLabel* LSumOst;
  TFldCheckBox* ENotOk;
  TFldEdit* EBadSum;
  TAmbFldRefLookup* EOperCode;
  TAmbFldRefLookup* ELastOper;
  QPushButton* BtnSource;
  TAmbPageControl* Pages;

  Currency Distributed() const { return FDistributed; }
  Currency Rest() const { return FRest; }
  // Recomputes "Разнесено" and "Остаток" from the line's live parts.
  void RecalcAmounts();
  void SourceClick();

  void SetRecord(TFldsRec* Rec) override;
  void GetCaptionText(QString& Text) override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;
  void PageDataChanged(QObject* Form) override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

private:
  QString SumField() const;
  void NotOkToggled(bool On);
  Currency FDistributed;
  Currency FRest;
};
