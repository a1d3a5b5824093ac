#pragma once
#include "PrForm.h"

class TGridStorCard;
class TprLabel;

// "Инвентарная карточка ф.0511109": one stock card as the inventory card of group accounting:
// the institution, item, person and account in the title, one line per registration date with
// what came in, what went out and the balance after it. The opening balance is the first
// incoming line when both its quantity and its sum are set.
class TInvCard : public TPrDetailForm {
public:
  TInvCard();
  void SetDocKey(int Key) override;
  TprLabel* LFirm[3] = {};
  TprLabel* LNomName = nullptr;
  TprLabel* LEmpName = nullptr;
  TprLabel* LOkpo = nullptr;
  TprLabel* LAccount = nullptr;

private:
  void TitleBeforePrint();
  void DetailBeforePrint();
  QList<TprLabel*> FCols;
};

// Prints the current card, or every marked card, of the window in one job.
void PrintInvCards(TGridStorCard* Window);
