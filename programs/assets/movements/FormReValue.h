#pragma once
#include "Currency.h"
#include "FormMfDocSel.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDataSet;
class TBookmarkList;

// What a revaluation does to each card.
struct TReValueParams {
  int Mode = 0;  // 0 by coefficient, 1 by sum, 2 kopecks dropped, 3 full wear
  int DocKey = 0;
  Currency Amount;
  bool Movements = false;
};

// NewCost and Kft of a card of Cost; false when the card is skipped without being counted
// (kopecks dropped from a cost that has none).
bool ReValueAmounts(const TReValueParams& P, Currency Cost, Currency& NewCost, Currency& Kft);
// The value as the tables receive it: at most three decimals, a point.
QString ReValueLiteral(Currency Value);

enum class TReValueResult { None, Revalued, LaterCharge, Exited };
// One card: later charge and departure asked under the card's lock, then the rescale of its
// later lines, its line and its update in one transaction. A card of a centre the user may not
// change is left without result. Statement failures raise; nothing of the card is stored then.
TReValueResult ReValueCard(const TReValueParams& P, int Card, Currency Cost);

// The later lines of the cards that change norms, costs or wear (the pre-check of "Переоценка
// движения").
QList<int> LaterChangingLines(const QList<int>& Cards);

// "Переоценка": the document, the kind of revaluation and its amount.
class TFormReValue : public TFormMfDocSel {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormReValue(QWidget* Parent = nullptr);

  QGroupBox* rgTypeRev;
  QList<QRadioButton*> rgItems;
  QLabel* lSumm;
  TFldEdit* eSum;
  QCheckBox* eMove;

  int TypeIndex() const;
  void SetTypeIndex(int Index);
  void rgTypeRevClick();
  void UpdateButtons() override;
  bool ValidateRecord() override;
  // The amount of eSum (0 when it does not convert).
  Currency Amount() const;
};

// The run window: processes the marked cards one by one and counts them.
class TFormReValPr : public QDialog {
  Q_OBJECT
public:
  explicit TFormReValPr(QWidget* Parent = nullptr);

  QLabel* lTotal;
  QLabel* lDone;
  QLabel* lLater;
  QLabel* lExit;
  QLabel* eMsg;
  QPushButton* BtnBreak;
  QPushButton* BtnClose;

  TReValueParams Params;
  TDataSet* CardQuery = nullptr;
  TBookmarkList* Marks = nullptr;
  int Total = 0, Done = 0, Later = 0, Exited = 0;
  bool Break = false;
  // Shown modally the run starts by itself.
  bool RunOnShow = true;

  void BtnBreakClick();
  void Run();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void ShowCounters();
  bool FStarted = false;
};

// "Переоценка" of the marked cards of CardQuery: the dialog (kept for the program's life), the
// pre-check of later lines, the run. True when the run took place.
bool RevalueCards(TDataSet* CardQuery, TBookmarkList& Marks, int BudgetCode);
// The dialog kept between calls (created on first use).
TFormReValue* ReValueDialog();

// Fills the card file's hooks of its revaluation, mass change and norm recalculation.
void InstallCardFileUtilities();
