#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QObject>
#include <memory>

class TAmbQuery;
class TFldsRec;

// The monthly run of the register and its roll-back. Each is one database function that takes
// the register's lock, checks again what CanCalculate and CanRollBack check, compares the
// stored period with the month it starts from, writes snapshots, cards and the new period in
// one transaction; CalcPeriod follows only after it committed.
class TMFCalcAmort : public QObject {
  Q_OBJECT
public:
  explicit TMFCalcAmort(QObject* Owner = nullptr);
  ~TMFCalcAmort() override;

  TAmbQuery* Query() const { return FQuery.get(); }
  // The new month for a run, the month to undo for a roll-back.
  TDateTime Period;
  QString Place;

  // No snapshot of the register for Period or later.
  bool CanCalculate();
  // Answers the number of cards charged.
  int Calculate();
  // No snapshot of Period or later is distributed by cost codes.
  bool CanRollBack();
  // Answers the number of snapshots removed.
  int RollBack();

private:
  QString RegisterArgs() const;
  std::unique_ptr<TAmbQuery> FQuery;
};

// "Переход к следующему месяцу" and "Возврат к предыдущему месяцу": true when the period changed.
bool AdvanceCalcPeriod();
bool RollBackCalcPeriod();
// "Обновление справочника ОС": the objects reference (8) made to follow the cards, in one
// transaction.
void RefreshAssetReference();

// Marks in temporary table Table, for each card (KeyCol), the movement line (LineCol, its date
// DateCol) that describes the card at Month and whether its incoming side does (FlagCol 1) or its
// outgoing side (0).
void MarkNearestMoves(TAmbQuery* Query, const QString& Table, const QString& KeyCol, const QString& FlagCol,
                      const QString& DateCol, const QString& LineCol, TDateTime Month);

// The description lines and the precious metals of card FromCardKey copied to card ToCardKey.
void CopyCardLst(int FromCardKey, int ToCardKey);
void CopyCardDragMet(int FromCardKey, int ToCardKey);

// Months left to full wear at the norm (the correcting one when asked), half to the even
// neighbour; 0 when worn out, without cost or norm.
int MonthsToFullWear(bool UseCorrectingNorm, double NormCur, double NormCorr, Currency Loss, Currency Cost);
// The annual norm that wears the rest off in Months, to 3 decimals; 0 likewise.
double NormForRemainingMonths(int Months, Currency Loss, Currency Cost);

// With the setting "InvUnique" on: no other card (ExcludeCard left out) of centre Reg and the
// current chart has the inventory number InvNum. Always true with the setting off.
bool InvNumIsUnique(const QString& InvNum, int ExcludeCard, int Reg);
