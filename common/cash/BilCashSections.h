#pragma once
#include "BilCustomSection.h"
#include "BilKindPlaces.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <QtCore/QString>

class QLabel;
class TAmbFldRefLookup;
class TFldEdit;

// The payment sections "Bil" ("Платежи") of the cash workstations: the default payment kind
// and, per kind of payer, the workplace of incoming payments and the workplaces whose outgoing
// bills are shown. Place values are stored in single quotes and read back without them.

// advance's section: one pair of places.
class TBilRspSection : public TBilCustomSection {
public:
  TBilRspSection();
  int DefCodeTPay = 0;
  QString PlacePayIn;
  QString FltPlaceBillOut;
  bool LoadSettings() override;
  void SaveSettings() override;
};

// The cash desk's section: a pair of places for legal entities (correspondent kind 1),
// individuals (2) and employees (3).
class TBilKasSection : public TBilKindPlacesSection {
public:
  TBilKasSection();
};

// "Настройка платежей" of advance.
class TFormBilRspCfg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilRspCfg(QWidget* Parent = nullptr);
  ~TFormBilRspCfg() override;

  QWidget* PTop;
  TAmbFldRefLookup* EPlacePayIn;
  TFldEdit* EFltPlaceBillOut;
  QLabel* LDefCodeTPay;
  TAmbFldRefLookup* EDefCodeTPay;

  void Setup(TBilRspSection* Section);
  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  // Appends a workplace chosen from reference 9 to the list unless the list holds it.
  void ChoosePlace(TFldEdit* Edit);

private:
  TBilRspSection* FSection = nullptr;
  TTableRec FRec;
};

// "Настройка платежей" of the cash desk.
class TFormBilKasCfg : public TFormBilKindPlacesCfg {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilKasCfg(QWidget* Parent = nullptr);
};
