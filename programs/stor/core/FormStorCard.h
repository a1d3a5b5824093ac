#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QHash>

class QGroupBox;
class QLabel;
class QPushButton;
class TAmbPageControl;
class TAmbFldRefLookup;
class TFldEdit;
class TDateEdit;
class TStorCardType;

// One stock card: its attributes as its card file asks for them, the opening balance and the
// current balance. Opened by the card file list for every record action.
class TFormStorCard : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorCard(QWidget* Parent = nullptr);
  ~TFormStorCard() override;

  TAmbPageControl* Pages;
  QWidget* PMain;
  TAmbFldRefLookup* ENomCode;
  TAmbFldRefLookup* EPacCode;
  TAmbFldRefLookup* EBudCode;
  TAmbFldRefLookup* EAccount;
  TFldEdit* ECbc;
  TAmbFldRefLookup* ERspCode;
  TAmbFldRefLookup* ESklCode;
  TFldEdit* EInvNum;
  TFldEdit* EMesto;
  TFldEdit* ECost;
  QGroupBox* GRest;
  TDateEdit* ERestDate;
  TFldEdit* ERestCntPac;
  TFldEdit* ERestSum;
  QGroupBox* GCur;
  TFldEdit* ECntPac;
  TFldEdit* ECurSum;
  TDateEdit* EMinDate;
  QPushButton* BtnRecalc;

  TStorCardType* CardType() const { return FCardType; }
  bool HasLines() const { return FHasLines; }
  // The database keeps precious metals of items: the card shows them on a page.
  bool HasMetals() const { return FHasMetals; }
  // The attributes that make a card: no other card of the file may have them all.
  QString UniqueFields() const;

  void RecordChanged() override;
  void ApplyModeToControls() override;
  bool CheckMandatoryInput() override;
  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

  // Stores the card and recomputes its current balance from its opening balance and lines.
  void BtnRecalcClick();
  void ECbcButtonClick();
  void PPacCodeExit();

private:
  void BindCardType();
  void SetupLookups();
  void ApplyLayout();
  int CostKind() const;
  bool Uses(const char* Attr) const;
  void NomChanged();
  void CostChanged();
  void RestCntChanged();
  void RestSumChanged();
  void ShowRow(QWidget* Editor, bool Visible);
  TStorCardType* FCardType = nullptr;
  bool FHasLines = false;
  bool FRefsBound = false;
  bool FHasMetals = false;
  QHash<QWidget*, QLabel*> FLabels;
};
