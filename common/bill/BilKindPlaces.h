#pragma once
#include "BilCustomSection.h"
#include "ChildFormAvto.h"
#include "TableRec.h"

#include <QtCore/QString>

class QGroupBox;
class QLabel;
class TAmbFldRefLookup;
class TFldEdit;

// A payment section "Bil" that keeps the default payment kind and, per kind of correspondent,
// the workplace of a payment and the workplaces whose invoices it may be allocated to: legal
// entities (correspondent kind 1, no prefix), individuals (2, "Q") and, where the section
// serves them, employees (3, "E"). Other kinds take the legal entities' places.
class TBilKindPlacesSection : public TBilCustomSection {
public:
  explicit TBilKindPlacesSection(bool WithEmployees);

  const bool WithEmployees;
  int DefCodeTPay = 0;
  QString PlacePayIn, QPlacePayIn, EPlacePayIn;
  QString FltPlaceBillOut, QFltPlaceBillOut, EFltPlaceBillOut;

  QString PayPlaceOf(int KorrType) const;
  QString BillPlacesOf(int KorrType) const;
  bool LoadSettings() override;
  void SaveSettings() override;
};

// "Настройка платежей" of a TBilKindPlacesSection: the payment kind, then a group of places
// per kind of correspondent the section serves.
class TFormBilKindPlacesCfg : public TChildFormAvto {
  Q_OBJECT
public:
  ~TFormBilKindPlacesCfg() override;

  QWidget* PTop;
  QLabel* LDefCodeTPay;
  TAmbFldRefLookup* EDefCodeTPay;
  QGroupBox* GFirm;
  TAmbFldRefLookup* EPlacePayIn;
  TFldEdit* EFltPlaceBillOut;
  QGroupBox* GFlat;
  TAmbFldRefLookup* EQPlacePayIn;
  TFldEdit* EQFltPlaceBillOut;
  // Null where the section serves no employees.
  QGroupBox* GEmp = nullptr;
  TAmbFldRefLookup* EEPlacePayIn = nullptr;
  TFldEdit* EEFltPlaceBillOut = nullptr;

  void Setup(TBilKindPlacesSection* Section);
  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  // The workplace choice of a list field, starting from its typed text.
  void ChoosePlace(TFldEdit* Edit);

protected:
  TFormBilKindPlacesCfg(QWidget* Parent, const QString& Name, const QString& RecName, bool WithEmployees);

private:
  // The place fields of the kinds shown.
  QStringList PlaceFields() const;

  TBilKindPlacesSection* FSection = nullptr;
  TTableRec FRec;
};
