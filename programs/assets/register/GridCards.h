#pragma once
#include "Currency.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class QLabel;
class TDBFlt;
class TFltCou;
class TFltField;
class TMFCardRec;
class TGridCards;
struct TCardMassChange;

// The utilities of the card file whose windows live with the movements; filled at start-up.
namespace AssetsCardFileHooks {
// The transfer document a run writes its lines under (TFormMfDocSel); false on cancel.
extern std::function<bool(TGridCards* Cards, int& DocKey)> ChooseMoveDoc;
// "Изменение выделенных...": the dialog on the card file's record; false on cancel.
extern std::function<bool(TGridCards* Cards, TCardMassChange& Change)> AskMassChange;
// "Переоценка" of the marked cards; true when cards may have changed.
extern std::function<bool(TGridCards* Cards)> RevalueCards;
// The printed forms of a later layer put their items after the print menu's separator.
extern std::function<void(TGridCards* Cards)> AddPrintItems;
}  // namespace AssetsCardFileHooks

// The card file: the asset cards of the current chart and, by default, of the workstation's
// workplace and centre, with their totals of cost and wear; deletes marked cards that never
// moved. Other windows open it as a modal card chooser (SelectCardFromList).
class TGridCards : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCards(QWidget* Parent = nullptr);
  ~TGridCards() override;

  // The window's budget (0: none).
  int BudCode = 0;
  Currency TotalCost;
  Currency TotalLoss;
  QLabel* LMess;
  QMenu* nUtil;
  QAction* nRevalue;
  QAction* NChgSel;
  QAction* NAmrNorm;
  QAction* NRenum;
  QAction* nChangeInv;
  QAction* nChgComm;
  QAction* nHst;
  QAction* NDelSel;
  QAction* nFixSel;
  QAction* nCardSep;
  QAction* nGridStyle;
  QAction* NBud;
  TFltField* FltWrp = nullptr;
  TFltCou* FltCou = nullptr;
  TFltField* FltFlgExit = nullptr;
  TFltField* FltPersLoss = nullptr;
  TFltField* FltDragMet = nullptr;
  TFltField* FltDeb = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void SetupFields(TDataSet* DataSet) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void AfterReopen() override;
  int Execute() override;
  void RefreshActionControls() override;

  // The FROM part of the list query (tables and joins).
  QStringList FromLines() const;
  // The condition of "% Износа" for its bounds (empty when off).
  static QString PersLossCondition(bool MinOn, double Min, bool MaxOn, double Max, bool IncBounds);
  // The totals of every row the list's condition selects: one SUM on the server.
  void ComputeTotals();
  QString TotalsText() const;
  QString ListCaption() const;
  // The card number and, with automatic numbering, the inventory number of a new or copied card.
  void NumberNewCard(TFldsRec* Rec);

  // "Удаление выделенных...": each unmoved card of a centre the user may change is deleted in a
  // transaction of its own, with the card locked and its lines counted inside.
  void NDelSelClick();
  void NRenumClick();
  void nChangeInvClick();
  void nChgCommClick();
  void nHstClick();
  void NAmrNormClick();
  void NChgSelClick();
  void nRevalueClick();
  // The keys of the marked rows in row order, the current row marked first when none is.
  QList<int> MarkedKeys(bool MarkCurrent);
  // The card file's record read again from the current row.
  TMFCardRec* CardRecord() const { return FRec.get(); }
  bool ReadCurrentCard();
  void NBudClick();
  void nGridStyleClick();
  void FltSqlValue(TDBFlt* Filter, QString& Value);

private:
  std::unique_ptr<TMFCardRec> FRec;
  std::unique_ptr<class TSrcFinGetText> FSrcFinText;
  int FCopyOf = 0;  // the card "Копия" was asked of
};

// "Автотранспорт": a group of the twelve vehicle fields of a card under the table prefix RelTab,
// at Position among Parent's fields.
TFltField* AddVehicleFilterGroup(TDBFlt* Flt, TFltField* Parent, int Position, const QString& RelTab, const QString& Key);

// The card chooser: the card file of Budget, its centre field copied from CouFilter (or fixed
// to CouCode without one) and its workplace set to Place; the chosen card's key with its name
// and number, 0 when nothing was chosen or the card cannot be read.
int SelectCardFromList(int Budget, TFltField* CouFilter, QString& Name, int& OfcNum, const QString& Place, int CouCode);

// Deletes the card with that key when it has no movement line: the card row locked, the lines
// counted and the row deleted in one transaction. True when it was deleted.
bool DeleteUnmovedCard(int OfcKey);

// An asset list moved to the budget the clerk chooses: Budget takes it, the caption Caption gives
// then is shown, and the list reads again on the row it was on. Nothing when the clerk cancels.
void ChangeListBudget(TGridTools* List, int& Budget, const std::function<QString()>& Caption);
