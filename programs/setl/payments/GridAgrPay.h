#pragma once
#include "GridPay.h"

class TFltSelect;

// "Платежи" of one billing place: the payment list bound to the place. Its rights are the
// contract payment rights of the place's payer reference, its caption names the place, a new
// payment takes the place's tax rate and payer reference, and a delete of several marked
// payments deletes those without allocations.
class TGridAgrPay : public TGridPay {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgrPay(QWidget* Parent = nullptr);

  // The place of the place filter; empty before one is set.
  QString Place() const;
  // The payer filter of the list (reference number and code).
  TFltSelect* PayerFilter() const { return FPayer; }

  void Reopen() override;
  void AfterReopen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool RunEditForm(int Action, Variant& Key) override;

private:
  TFltSelect* FPayer = nullptr;
};

// Binds Window to the place: the place filter takes it, and a payer filter of another payer
// reference than the place's is cleared, switched to the place's reference and turned off.
void OpenPlacePayments(TGridAgrPay* Window, const QString& PlaceId);
// The payments of the place at Index of the place list: one window per place, brought up again.
void OpenPlacePaymentList(QWidget* Main, int Index);
