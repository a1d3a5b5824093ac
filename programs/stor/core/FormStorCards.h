#pragma once
#include "ChildFormAvto.h"

class QCheckBox;
class TAmbFldRefLookup;
class TFldEdit;
class TStorCardType;

// Which attributes of the marked cards the card list changes, and to what: each row a tick box
// and an editor bound to the list's record. The dialog writes nothing; the list reads the ticks
// and values after OK.
class TFormStorCards : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormStorCards(QWidget* Parent = nullptr);
  ~TFormStorCards() override;

  // Keeps the card file, titles the record with its name and shows only the rows of the
  // attributes it splits cards by; the workplace row is never editable.
  void SetCardFile(TStorCardType* CardFile);
  TStorCardType* CardFile() const { return FCardFile; }

  QWidget* PMain;
  QCheckBox* LBudCode;
  TAmbFldRefLookup* EBudCode;
  QCheckBox* LCbc;
  TFldEdit* ECbc;
  QCheckBox* LAccount;
  TAmbFldRefLookup* EAccount;
  QCheckBox* lRspCode;
  TAmbFldRefLookup* ERspCode;
  QCheckBox* lSklCode;
  TAmbFldRefLookup* ESklCode;
  QCheckBox* lSbdCode;
  TAmbFldRefLookup* ESbdCode;
  QCheckBox* LPlace;
  TAmbFldRefLookup* EPlace;

  bool CheckBeforeSave() override;
  void ECbcButtonClick();

private:
  TStorCardType* FCardFile = nullptr;
};
