#pragma once
#include "BilCustomSection.h"
#include "BilPlaces.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <QtCore/QString>

class QGroupBox;
class QLabel;
class TAmbFldRefLookup;
class TFldEdit;

// paydoc's section "Bil" ("Платежи"): which workplace a payment made from a statement line
// belongs to, among the invoices of which workplaces it may be allocated, and its kind, for
// legal entities (correspondent kind 1) and individuals (kind 2).
class TBilBnkSection : public TBilCustomSection {
public:
  TBilBnkSection();

  int DefCodeTPay = 0;
  QString PlacePayIn;
  QString QPlacePayIn;
  QString FltPlaceBillOut;
  QString QFltPlaceBillOut;

  // The workplace of a new payment and the workplaces of invoices by correspondent kind.
  QString PayPlaceOf(int KorrType) const;
  QString BillPlacesOf(int KorrType) const;

  bool LoadSettings() override;
  void SaveSettings() override;
};


// "Настройка платежей".
class TFormBilBnkCfg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilBnkCfg(QWidget* Parent = nullptr);
  ~TFormBilBnkCfg() override;

  QWidget* PTop;
  QLabel* LDefCodeTPay;
  TAmbFldRefLookup* EDefCodeTPay;
  QGroupBox* GFirm;
  TAmbFldRefLookup* EPlacePayIn;
  TFldEdit* EFltPlaceBillOut;
  QGroupBox* GFlat;
  TAmbFldRefLookup* EQPlacePayIn;
  TFldEdit* EQFltPlaceBillOut;

  void Setup(TBilBnkSection* Section);
  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  // The workplace choice of a list field, starting from its typed text.
  void ChoosePlace(TFldEdit* Edit);

private:
  TBilBnkSection* FSection = nullptr;
  TTableRec FRec;
};
