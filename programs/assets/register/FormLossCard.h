/*
 * Declares the card of one charged-wear record and the grid of its postings page. The card hands
 * the grid the document number before the grid builds its filter.
 */
#pragma once
#include "ChildFormAvto.h"
#include "GridParProv.h"

#include <QtCore/QHash>

class QLabel;
class TAmbFldRefLookup;
class TFldEdit;

// "Проводки" of a snapshot: the entries of the distribution document that took its charge.
class TGridLossProv : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLossProv(QWidget* Parent = nullptr);
  // Set by InitPageForm from the record's field of the same name; GetWhere reads it, and 0 means
  // that there is no document.
  int ShzDocCode = 0;
  void GetWhere(QString& Text) override;
};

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
  TAmbFldRefLookup* ELosCode;
  TFldEdit* eAmrMonth;
  TFldEdit* eAmrNormCur;
  TFldEdit* eCbc;
  // Shown by RecordChanged for objects of Oftype 2.
  QWidget* GAuto;
  TFldEdit* eRace;
  TFldEdit* eRaceMY;
  TFldEdit* eLastSum;
  TFldEdit* eLastMon;
  TFldEdit* eLastNorm;
  TFldEdit* eAmrNorm;

  void RecordChanged() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void ApplyModeToControls() override;

private:
  // Editor to its caption label; the keys double as the list of fields that ApplyModeToControls
  // shuts.
  QHash<QWidget*, QLabel*> FLabels;
  // Keeps RecordChanged from binding the lookups again with a later record.
  bool FRefsBound = false;
};
