#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <memory>
#include <vector>

class QCheckBox;
class TAmbFldRefLookup;
class TAmbPageControl;
class TFldEdit;
class TFltField;
class TMFCardRec;
class TStorDocRec;
class TStorDocType;
class TStorLsnRec;

// The fixed-asset cards a stock line may be made from: by default the cards whose accounting
// has ended and that no line has taken yet, those taken drawn in italics. Links of deleted
// lines are dropped before each opening, so that their cards are free again.
class TAccGetText;
class TSrcFinGetText;

class _TAssetsCards : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit _TAssetsCards(QWidget* Parent = nullptr);
  ~_TAssetsCards() override;

  // The line's budget: only its cards are listed.
  int BudCode = 0;
  TFltField* FltAccount = nullptr;
  TFltField* FltEmp = nullptr;
  TFltField* FltFlgExit = nullptr;
  TFltField* FltPersLoss = nullptr;
  TFltField* FltTbl = nullptr;

  // The marked cards (the current one when none is), those already taken left out and
  // unmarked; the cursor stays where it was.
  std::vector<int> TakeMarkedCards();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;

private:
  bool RowTaken(int Row);
  std::unique_ptr<TMFCardRec> FRec;
  std::unique_ptr<TAccGetText> FAccText;
  std::unique_ptr<TSrcFinGetText> FSrcFinText;
};

// "Номенклатура": the common part of the stock lines made from fixed-asset cards and, on its
// second page, the cards to take. The window never stores its record: saving inserts one line
// per marked card.
class TFormFromMFCard : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormFromMFCard(QWidget* Parent = nullptr);
  ~TFormFromMFCard() override;

  TAmbFldRefLookup* EBudCode;
  TAmbFldRefLookup* ENomSrc;
  TAmbFldRefLookup* EPacSrc;
  TAmbFldRefLookup* EAccSrc;
  TAmbFldRefLookup* EAccDst;
  TAmbFldRefLookup* EOper;
  TFldEdit* EComm;
  QCheckBox* eNomAssets;
  TAmbPageControl* Pages;

  void SetDocRecord(TStorDocRec* DocRecord);
  void BindDocType(TStorDocType* DocType);
  _TAssetsCards* CardsPage();
  // The keys of the lines the last save inserted.
  const std::vector<int>& InsertedLines() const { return FInserted; }

  void SetChecking(bool Active) override;
  TFormClass GetPageFormClass(int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool ValidateRecord() override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void RecordChanged() override;

private:
  TStorDocRec* FDoc = nullptr;
  TStorDocType* FType = nullptr;
  std::vector<int> FCards;
  std::vector<int> FInserted;
  bool FRefsBound = false;
};

// One stock line per card of Cards made from Line (its fields the common part), priced at the
// card's initial cost, each linked to its card ('mfcard' to 'storlsn'); with NomFromCards the
// card's nomenclature and its unit where the card has them. Lines and links go in one
// transaction with the cards locked: a card another line took meanwhile is left out, and with
// none left "Надо отметить хотябы одну карточку" is raised. The keys of the new lines.
std::vector<int> InsertLinesFromAssetCards(const TStorLsnRec& Line, const TStorDocType* Type, const std::vector<int>& Cards,
                                           bool NomFromCards);
