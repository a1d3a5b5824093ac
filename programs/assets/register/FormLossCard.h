#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QHash>

class QLabel;
class TAmbFldRefLookup;
class TFldEdit;

// "Запись о начислении износа": one snapshot of the monthly run, read only.
class TFormLossCard : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormLossCard(QWidget* Parent = nullptr);
  ~TFormLossCard() override;

  QWidget* PMain;
  TFldEdit* eName;
  TFldEdit* eOfcNum;
  TFldEdit* eInvNum;
  TFldEdit* eCost;
  TFldEdit* eLoss;
  TAmbFldRefLookup* EAccount;
  TAmbFldRefLookup* EAccLoss;
  TAmbFldRefLookup* ESbdCode;
  TAmbFldRefLookup* EEmpCode;
  TAmbFldRefLookup* EEqpCode;
  TAmbFldRefLookup* EAmrCode;
  TAmbFldRefLookup* EAnlCode;
  TAmbFldRefLookup* EAmrGroup;
  TFldEdit* eAmrMonth;
  TFldEdit* eAmrNormCur;
  TFldEdit* eCbc;
  QWidget* GAuto;
  TFldEdit* eRace;
  TFldEdit* eRaceMY;
  TFldEdit* eLastSum;
  TFldEdit* eLastMon;
  TFldEdit* eLastNorm;
  TFldEdit* eAmrNorm;

  void RecordChanged() override;
  void ApplyModeToControls() override;

private:
  QHash<QWidget*, QLabel*> FLabels;
  bool FRefsBound = false;
};
