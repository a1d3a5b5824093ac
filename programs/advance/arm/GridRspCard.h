#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "Currency.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class TFltField;
class TFltSelect;
class TRspCardRec;

// The window of the card's page "Авансовые отчеты" (the advance report list under a card),
// set by the program that has that list; unset, the page stays empty.
extern TFormClass RspCardReportsPageClass;

// Choosing a row of reference Number for a new card (employee, budget); true with Key on OK.
// The reference's own selection window unless a test replaces it.
namespace RspCardHooks {
extern std::function<bool(int Number, Variant& Key)> ChooseRefValue;
}

// RSPCARD has another card of the record's person (of its budget when cards are per budget).
bool CardExists(const TFldsRec& Rec);

// The sum of the person's advance documents: issues add, returns subtract; a document without a
// direction counts as an issue, as everywhere else. From DateRest on when it is not 0, of
// BudCode when ByBudget.
Currency CardDocumentsSum(int CodeEmp, TDateTime DateRest, bool ByBudget, int BudCode);

// "Картотека": the cards of accountable persons with their current balance, filters by person,
// subdivision, date and centre, the statement of a card's documents and the mass change of the
// budget of marked cards.
class TGridRspCard : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspCard(QWidget* Parent = nullptr);
  ~TGridRspCard() override;

  QMenu* nReps = nullptr;
  QAction* nRspSOdoc = nullptr;
  QMenu* nUtil = nullptr;
  QAction* NChgSel = nullptr;
  QLabel* LMess = nullptr;
  TFltSelect* FltBudget = nullptr;
  TFltField* FltDateRest = nullptr;
  TFltField* FltCou = nullptr;
  bool ByBudget = false;
  bool HasWhoseType = false;
  // The totals line of the last reopen.
  int CardCount = 0;
  Currency CurRestTotal;

  TFldsRec* CreateRecord() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetWhere(QString& Text) override;
  int Execute() override;
  void SetupFields(TDataSet* DataSet) override;

  // "Изменение выделенных...": the budget of the marked cards (the current one when none is
  // marked); a card whose new budget would repeat another card of its person stays marked.
  void ChangeMarkedCards();
  // Changes the marked rows' budget to BudCode; the number of cards changed.
  int ApplyBudgetToMarked(int BudCode);
  // "Сальдо-оборотная ведомость по документам" of the current card, modal.
  void ShowStatement();

private:
  std::unique_ptr<TRspCardRec> FRec;
};

// "Карточка подотчета": the person, budget, centre and opening balance of a card, its current
// balance, and the pages of its advance reports and balances by CBC.
class TFormRspCard : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRspCard(QWidget* Parent = nullptr);
  ~TFormRspCard() override;

  QWidget* PMain;
  TAmbFldRefLookup* ECodeEmp;
  QWidget* PBudget;
  TAmbFldRefLookup* EBudCode;
  TAmbFldLookup* EReg;
  TFldEdit* ESumRest;
  TDateEdit* EDateRest;
  QLabel* ECurRest;
  TAmbPageControl* PageControl1;

  // The balance shown in "Тек.остаток".
  Currency CurrentBalance;
  void ShowCurrentBalance();

  void BindControls() override;
  bool ValidateRecord() override;
  TFormClass GetPageFormClass(int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;
  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;

private:
  Currency FSumRestOnEnter;
};

// "Карточка": the new budget of the marked cards; the budget is mandatory while "Бюджет" is
// ticked, and confirming with nothing ticked says "Нет отмеченных".
class TFormRspCards : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRspCards(QWidget* Parent = nullptr);
  ~TFormRspCards() override;

  QWidget* PMain;
  QCheckBox* CBudCode;
  TAmbFldRefLookup* EBudCode;

  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
  // The card itself is not written: the list changes the marked cards.
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
};

// "Сальдо-оборотная ведомость по документам": a card's documents in the report period with
// the opening line, the total and the closing line.
class TGridRspSODoc_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspSODoc_(QWidget* Parent = nullptr);
  ~TGridRspSODoc_() override;

  QString Title;
  QString TabNum;
  QString EmpName;
  TDateTime DateRest;
  int CodeEmp = 0;
  int BudCode = 0;
  Currency SumRest;
  // The balances of the last reopen.
  Currency OpeningBalance;
  Currency ClosingBalance;

  void Setup(const QString& ATitle, const QString& ATabNum, const QString& AEmpName, TDateTime ADateRest, int ACodeEmp,
             int ABudCode, Currency ASumRest);
  void UpdateCaption();
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
};
