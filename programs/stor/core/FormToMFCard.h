#pragma once
#include "ChildFormAvto.h"

#include <memory>

class QCheckBox;
class QSpinBox;
class TAmbFldRefLookup;
class TDateEdit;
class TFldComboBox;
class TFldEdit;
class TMFCardRec;
class TMonthYearEdit;

// The steps and the full wear of the transfer to fixed assets, kept for the run.
struct TToAssetsChoice {
  int OfcNumStep = 1;
  int InvNumStep = 1;
  bool FullWear = true;
};

// "Карточка основного средства": what the cards made from issued materials have in common,
// asked once per transfer. The window edits the card record and never writes it.
class TFormToMFCard : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormToMFCard(QWidget* Parent = nullptr);
  ~TFormToMFCard() override;

  TDateEdit* EBegDate;
  TFldEdit* eOfcNum;
  TFldEdit* eInvNum;
  QSpinBox* EOfcNumStep;
  QSpinBox* EInvNumStep;
  QCheckBox* EFullWear;
  TAmbFldRefLookup* EAccount;
  TAmbFldRefLookup* EAmrCode;
  TMonthYearEdit* EAmrMY;
  TFldComboBox* EFlgNoCalc;
  TFldEdit* eAmrMonth;
  TAmbFldRefLookup* eAmrGroup;
  TFldEdit* eAmrNormCur;
  TAmbFldRefLookup* EAnlCode;
  TAmbFldRefLookup* ELosCode;
  TAmbFldRefLookup* EPlace;

  static TToAssetsChoice& Remembered();
  // The card record of the run, made with the window: defaults on first use, then the next
  // free card and inventory numbers each time.
  TMFCardRec* Card() const { return FCard.get(); }
  void ProposeNumbers();
  // Shows the card in change mode with the remembered steps; on OK the choice is remembered
  // (full wear sets FlgNoCalc) and true is answered.
  bool Ask();

  void GetOkCaption(QString& Text) override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void RecordChanged() override;

private:
  void EAmrCodeBeforeDropDown();
  void EAmrCodeUpdateRecord();
  void eAmrMonthUpdateRecord();
  std::unique_ptr<TMFCardRec> FCard;
  bool FRefsBound = false;
};

// The transfer of one document (KeyDoc) to fixed assets: one card per whole unit of each line
// whose quantity is whole, the card and inventory numbers stepping from card to card, all of
// it and the links of the lines to their cards in one transaction. A document that already has
// such links is refused with "Документ уже передан в основные средства."; on any failure
// nothing of the document stays and the numbers are as before. False when the document is
// gone, refused or failed (the reason shown).
bool CreateAssetCardsFromDoc(TMFCardRec* Card, int KeyDoc, const TToAssetsChoice& Choice);
