#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QLineEdit;
class TAmbFldRefLookup;
class TAmbFldSqlLookup;
class TFldCheckBox;
class TFldEdit;
class TFormDataSet;
class TStorDocRec;
class TStorDocType;
class TStorLsnRec;

// One line of a stock document: what moves (a card of the source card file or a nomenclature
// item), how much in packs, at which prices and sums, on which accounts. The document type
// decides what the window shows; "Добавить еще" saves and starts the next line.
class TFormStorLsn : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorLsn(QWidget* Parent = nullptr);
  ~TFormStorLsn() override;

  // Opens the window modally on LineRec (the first pass on First when given); in add mode
  // "Добавить еще" stores the line and opens the window again for the next one. A cancel after
  // at least one stored line answers true with the last stored key in keylsn.
  static bool EditLine(TFormDataSet* Grid, int Mode, bool WithTaxes, TStorDocRec* DocRec, TFldsRec* LineRec,
                       TAmbForm* First = nullptr);

  QWidget* PMain;
  TAmbFldSqlLookup* eCardSrc;
  QLabel* lCardSrcName;
  TAmbFldRefLookup* ENomSrc;
  TAmbFldRefLookup* ENomDst;
  TAmbFldRefLookup* EPacSrc;
  TAmbFldRefLookup* EPacDst;
  TAmbFldRefLookup* EAccSrc;
  TAmbFldRefLookup* EAccDst;
  TFldEdit* ECbc;
  TFldEdit* ECostSrc;
  TFldEdit* ECostDst;
  TFldEdit* ECntSrc;
  TFldEdit* ECntDst;
  TFldEdit* ESumSrc;
  TFldEdit* ESumDst;
  QLineEdit* OstCnt;
  TAmbFldRefLookup* EOper;
  TFldEdit* FldComm;
  TFldCheckBox* CBPersNlg;
  TAmbFldRefLookup* EBudCode;
  TFldEdit* EInvNum;
  TFldEdit* EMesto;
  QPushButton* BtnAddNext;
  QTabWidget* PageControl1;
  QWidget* pgPrizn;
  // "Списано с актов", only when the workstation works with acts.
  QWidget* PgAct = nullptr;
  class TGridLsnAct* GridAct = nullptr;
  TAmbFldRefLookup* EOFSrc;
  TAmbFldRefLookup* EOFDst;

  void SetDocRec(TStorDocRec* Doc);
  TStorDocType* DocType() const;
  bool WithTaxes = false;
  bool AddNext = false;

  // The card's values into the line: the whole remainder, its price and sum, its attributes.
  void FillFromCard(int Card);
  // The card file of the source as a chooser, narrowed to what the line and document allow.
  void ChooseCard();
  void RecalcSums();
  void GetTaxBase(Currency (&Bases)[3], int& Count) const;
  Quantity ShownRest() const { return FRest; }

  void UpdateButtons() override;
  void BindControls() override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

  void BtnAddNextClick();
  void CBPersNlgClick();
  void ESumDstUpdateRecord();
  void ECostDstUpdateRecord();

private:
  void SetDocType(TStorDocType* Type);
  int TypeInt(const char* Name) const;
  bool CardBased() const;
  int SrcCostKind() const;
  bool SrcByCostDst() const;
  void ShowRest(Quantity Rest);
  void ShowCardName();
  // The source card file's cards that the line may take, narrowed by the typed code.
  void eCardSrcBeforeOpenDataSet();
  void ShowRow(QWidget* Editor, bool Visible);
  void ShowSums();
  bool AttrsShown() const;
  void LoadAttrs();
  bool SaveAttrs();
  TStorLsnRec* Line() const;
  TStorDocRec* FDoc = nullptr;
  TStorDocType* FType = nullptr;
  // Opening values: the card, its remainder and the line's own packs.
  int FOpenCard = 0;
  // The card whose values the line holds: choosing it again keeps the typed quantity.
  int FShownCard = 0;
  Quantity FOpenRest;
  Quantity FOpenQty;
  // The remainder of a card chosen in the window.
  Quantity FCardRest;
  // The reference values of the average rule.
  Quantity FRefQty;
  Currency FRefPrice;
  Currency FRefSum;
  Quantity FRest;
  bool FInPersNlg = false;
  QHash<QWidget*, QWidget*> FCells;
};
