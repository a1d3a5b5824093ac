#pragma once
#include "Currency.h"
#include "GridTools.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>

class QLabel;
class QMenu;
class TDBFlt;
class TFltField;
class TStorCardType;

// The totals line of a card list: rows, sum of prices, sum of balance sums.
struct TStorCardTotals {
  int Count = 0;
  Currency CostSum;
  Currency RestSum;
};
// " Кол-во : n" and, for a priced card file, " Цена : p Сумма : s".
QString StorCardTotalsText(const TStorCardTotals& Totals, bool Priced);

// The list of the cards of one card file with their balances; also the card selector of stock
// lines.
class TGridStorCard : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorCard(QWidget* Parent = nullptr);
  ~TGridStorCard() override;

  // Binds the card file and builds its filter; nothing when the code is unchanged.
  void SetCardType(int Code);
  int CardTypeCode() const { return FCardCode; }
  TStorCardType* CardType() const { return FCardType; }

  void SetRspFilter(int Code);
  void SetSklFilter(int Code);
  void SetCbcFilter(const QString& Text);
  void SetAccountFilter(const QString& Text);

  int BudCode = 0;
  bool SelectorForLine = false;
  bool CardEditable();

  TFltField* FltCou = nullptr;
  TFltField* FltRspCode = nullptr;
  TFltField* FltSklCode = nullptr;
  TFltField* FltAccount = nullptr;
  TFltField* FltCBC = nullptr;
  TFltField* FltNomCode = nullptr;
  QPointer<TFltField> FltCnt;
  QPointer<TFltField> FltNulOst;

  QLabel* LTotals = nullptr;
  QAction* nBud = nullptr;
  QAction* BtnInvNum = nullptr;
  QAction* nMoveNom = nullptr;
  QAction* NDocs = nullptr;
  QMenu* nUtils = nullptr;
  QAction* nRecalcOst = nullptr;
  QAction* NUnionCards = nullptr;
  QAction* nDelNullCards = nullptr;
  QAction* NDelEmptyCards = nullptr;
  QAction* NChgSel = nullptr;
  QAction* BtnImpAssets = nullptr;

  // The FROM and WHERE lines shared by the list and its totals.
  QStringList FromLines();
  TStorCardTotals Totals();
  QString TotalsText() const { return FTotalsText; }

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void GetOrderBy(QString& Text) override;
  void DoAfterReopen() override;
  void UpdateCommands() override;
  // A line's card selector offers only cards with a positive quantity, empty or not.
  void PrepareSelectorFilter();
  bool EditFilter() override;
  int Execute() override;

  void nBudClick();
  // The movement of materials of this card file.
  void nMoveNomClick();
  void BtnInvNumClick();
  // The movements of the current card.
  void NDocsClick();

  // The utilities work on the marked cards (the current one marked when none is) of centres the
  // user may change; the others are skipped without a word.
  void nRecalcOstClick();
  void NUnionCardsClick();
  void nDelNullCardsClick();
  void NDelEmptyCardsClick();
  void NChgSelClick();
  // Cards of the current card file from the lines of a write-off document of the fixed-asset
  // register, one per line not taken before; lines with gaps are listed and nothing is made.
  void BtnImpAssetsClick();
  // The keys of those cards; MarkedCurrent tells whether the current row was marked for it.
  QList<int> EditableMarkedKeys(bool* MarkedCurrent = nullptr);

private:
  struct TCardChange;
  // Changes one card as the attribute dialog said, or merges it into the card it became equal
  // to, in one transaction; False when nothing was changed.
  bool ChangeOneCard(int Key, int Reg, const TCardChange& Change);
  TDBFlt* Filter();
  bool UsesAttr(const QString& Name) const;
  int CostKind() const;
  void BuildFilter();
  void UpdateCaption();
  int FCardCode = 0;
  TStorCardType* FCardType = nullptr;
  QString FTotalsText;
};

// A main-menu item bound to one card file; opens its list on first click and keeps it.
class TMICard_ : public QAction {
  Q_OBJECT
public:
  TMICard_(int CardCode, const QString& Caption, QObject* Parent = nullptr);
  ~TMICard_() override;
  int CardCode() const { return FCardCode; }
  TGridStorCard* Grid() const { return FGrid; }
  void Click();

private:
  int FCardCode;
  QPointer<TGridStorCard> FGrid;
};

// Opens (or shows again) the card list of a card file outside a menu item.
TGridStorCard* OpenStorCardList(int CardCode);
