#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "FormBill.h"
#include "GridBilCnt.h"
#include "GridBilCustom.h"
#include "GridTools.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

class QWidget;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TFldEdit;
class TGridSmTeach;

// The contract sums after an edit of SumBase (mode 0), PrcNDS (1) or AllSum (2) at Rate percent;
// every rounding to kopecks half away from zero.
void RecalcContractVat(int Mode, Currency& SumNDS, Currency& AllSum, Currency& SumBase, double Rate);

// Shows Text, then puts the focus on Control when it can take it.
void ShowMessageAndFocus(QWidget* Control, const QString& Text);

// "Договор": a contract of the estimates module with its estimates, parameters, texts and bills.
class TFormCnt : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCnt(QWidget* Parent = nullptr);

  TAmbPageControl* Pages;
  TFldEdit* ERegNum;
  TAmbFldCorRef* ECorSpr;
  TAmbFldRefLookup* ECorCode;
  TAmbFldRefLookup* ETypeCode;
  TFldEdit* eSumBase;
  TFldEdit* ePrcNDS;
  TFldEdit* eSumNDS;
  TFldEdit* EAllSum;
  QWidget* pTeach;
  TGridSmTeach* Teach = nullptr;
  bool HasTeachList = false;
  int OpenedAs = 0;
  int CopySource = 0;
  QSet<int> OpenedPages;
  // The values last seen: a post that changes nothing asks and recalculates nothing.
  int ShownTypeCode = 0;
  QString ShownSums[3];

  bool HasEstimates();
  void SetSumsEditable(bool Value);
  void RecalcVat(int Mode);
  void ECorSprUpdateRecord();
  void ETypeCodeUpdateRecord();

  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void ActivateCurrentPage() override;
  void SetRecord(TFldsRec* Rec) override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  void DoClosed() override;
  void PageDataChanged(QObject* Form) override;
  void ApplyModeToControls() override;
  void PageChanging(QObject* Sender, bool& AllowChange) override;
};

// Re-reads the contract window's record and shows its total again.
void RefreshContractTotal(TFormCnt* ContractWindow);

// "Договоры": the contracts of the estimates module.
class TGridCnt : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCnt(QWidget* Parent = nullptr);
  int ActionKey = 0;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};

// The contracts journal of ListClass as a modal chooser (made into List when empty, kept there),
// positioned on Key and filtered on the correspondent and, when Until is set, on the contracts
// registered by that date; on a choice Key, Number and Date.
bool SelectContract(const TFormClass& ListClass, QPointer<TAmbForm>& List, const QString& SubType, int CorCode, int CorSpr,
                    TDateTime& Date, QString& Number, int& Key, TDateTime Until = TDateTime());

// The invoice window of a contract: kinds 600 and 601, the estimates' contracts chosen from
// their journal.
class TFormSmBil : public TFormBill {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSmBil(QWidget* Parent = nullptr);
  void FillContractKinds(QStringList& Items) override;
  bool SelectContract(int& KeyCnt, QString& NumDem, TDateTime& DateDem) override;
};

// "Счета-Фактуры" of a contract.
class TGridSmCntBil : public TGridBilCnt {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmCntBil(QWidget* Parent = nullptr);
  void CheckAction(int& Action, const Variant& Key) override;
};

// "Прочие СФ": the correspondent's invoices that belong to no contract of the module.
class TGridSmBil : public TGridBilCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmBil(QWidget* Parent = nullptr);
  void GetWhere(QString& Text) override;
};

enum : int { kSmContractKind = 601, kServiceContractKind = 600 };
