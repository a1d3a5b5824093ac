#pragma once
#include "GridBilCnt.h"
#include "WindowActions.h"

class TBilPlace;
class TFldsRec;

// The bills of one guard contract for one billing place, opened from the contract windows: a
// new bill takes its sides, numbers and dates from the contract and the place, the source of
// financing of the run's last new bill and the payment-document parameters.
class TGridBilByAgh : public TGridBilCnt {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilByAgh(QWidget* Parent = nullptr);
  ~TGridBilByAgh() override;

  // The source of financing of the last bill added in this run of the program.
  static int LastSrcFin;

  void SetBilPlace(TBilPlace* Place);

  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void AfterEditForm(bool Result, int Action) override;

private:
  // Defaults A; false when the budget choice was cancelled.
  bool FillNewBill(TFldsRec* Rec);
  void FillPaymentParams(TFldsRec* Rec);
  void FillConsignor(TFldsRec* Rec);
  TBilPlace* FBilPlace = nullptr;
};

// Opens the bills of the contract Contract for Place, with the caption suffix Suffix and the
// actions Allowed (narrowed to the list's own); shown modally and freed afterwards.
void ShowContractBills(TBilPlace* Place, const QString& Suffix, const TActionSet& Allowed, TFldsRec* Contract);

// Fills the bill list hooks of the bills-by-contract list with setl's windows; setl's start
// calls it.
void InstallSetlBillHooks();
