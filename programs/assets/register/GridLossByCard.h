#pragma once
#include "Currency.h"
#include "GridLoss.h"

class QAction;

// "Начисленная амортизация" of the card window: the card's own charges, with "Пересчет".
class TGridLossByCard : public TGridLoss {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLossByCard(QWidget* Parent = nullptr);

  QAction* NRecalc;
  void GetWhere(QString& Text) override;
  int Execute() override;
  void RefreshActionControls() override;
  // "Пересчет": asked, then the wear column rewritten and the card record given the result.
  void NRecalcClick();

private:
  int CardKey() const;
  bool RecalcAllowed() const;
};

// Rewrites the wear-before of each charge of the card as its first wear plus every earlier charge
// (in month and key order) and gives the card's movement lines of those months their month's
// charge, in one transaction. False when the card has no charge; else the last charge's new
// wear-before and its sum.
bool RecalcCardWear(const QString& DatabaseName, int OfcKey, Currency& LastLoss, Currency& LastSum);
