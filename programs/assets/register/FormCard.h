#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QHash>

class QLabel;
class TAmbFldRefLookup;
class TFldEdit;
class TDateEdit;

// "Карточка основного средства": the edit window of one asset card of the card file, its own
// fields on the main panel and its descriptive ones on a page.
class TFormCard : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCard(QWidget* Parent = nullptr);
  ~TFormCard() override;

  QWidget* PMain;
  TAmbFldRefLookup* EReg;
  TFldEdit* eName;
  TDateEdit* eBegDateEdit;
  TFldEdit* eOfcNum;
  TFldEdit* eInvNum;
  TFldEdit* eCost;
  TFldEdit* eLoss;
  TFldEdit* eBegLoss;
  TAmbFldRefLookup* ESbdCode;
  TAmbFldRefLookup* EEmpCode;
  TAmbFldRefLookup* EPlace;
  TFldEdit* eAmrMonth;
  TAmbFldRefLookup* EBudCode;
  TAmbFldRefLookup* EAccount;
  TFldEdit* eAmrNormCur;
  TFldEdit* ECbc;
  TFldEdit* EMaker;
  TFldEdit* EModel;
  TFldEdit* ESerNum;
  TFldEdit* EComm;

  void RecordChanged() override;
  void ApplyModeToControls() override;

private:
  bool FRefsBound = false;
  QHash<QWidget*, QLabel*> FLabels;
};
