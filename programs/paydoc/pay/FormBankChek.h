#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <memory>

// The lines of one cash check by budget classification code. Each reopening sums them into
// the check's sum (OnSum), so that the open check follows its lines.
class TGridBankChekLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBankChekLst(QWidget* Parent = nullptr);

  std::function<void(Currency Sum)> OnSum;
  // Saves a check that has no key yet, so that its lines never lose it; false when refused.
  std::function<bool()> OnNeedMasterKey;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void DoAfterReopen() override;
  void SetMasterRecord(TFldsRec* Rec) override;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// "КБК": one line of a check.
class TFormBankChekLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBankChekLst(QWidget* Parent = nullptr);
  TFldEdit* ECbc;
  TFldEdit* EOsnov;
  TFldEdit* EAllSum;
  TAmbFldRefLookup* EVidSrCode;
  TAmbFldRefLookup* ECosgu;
  // The "КБК" button: the budget classification lookup on the typed text; the choice gives
  // the code and, as the purpose, its name.
  void ChooseCbc();
};

// "Чек": a cash check with its lines ("КБК") and signatories ("Дополнительно"). A save keeps
// its requisites as the defaults of the centre's next check.
class TFormBankChek : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBankChek(QWidget* Parent = nullptr);

  TAmbPageControl* Pages;
  TFldEdit* ERegNum;
  TDateEdit* ERegDate;
  TDateEdit* EPrvDate;
  TAmbFldRefLookup* EBPCode;
  TFldEdit* ESubAccount;
  TAmbFldRefLookup* EOFKCode;
  TAmbFldRefLookup* ECodeCor;
  TAmbFldRefLookup* EVidSrCode;
  TFldEdit* EFio;
  TFldEdit* EDol;
  TFldEdit* ECardNum;
  TFldEdit* EAllSum;
  TDateEdit* EDatePodp;
  TGridBankChekLst* GridLst;

  void SetRecord(TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  // The chosen client's budget recipient, treasury body and personal account, where it has them.
  void ClientChosen();
};

// The defaults of a new or copied check of centre Cou from the section "Уведомления".
void ApplyBankChekDefaults(TFldsRec& Rec, int Cou);
// A new check is dated today under the next free number of its centre.
void ProposeBankChekNumber(TFldsRec& Rec, int Cou);
// The check's requisites stored as the defaults of centre Cou; the signatories only with a
// head's name; a default value removes its key.
void SaveBankChekDefaults(const TFldsRec& Rec, int Cou);
