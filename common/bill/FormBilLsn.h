#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"

class TAmbFldRefLookup;
class TFldEdit;

// "Номенклатура": one nomenclature line of an invoice block. Quantity, price and sum follow
// each other as the clerk types: a price or a quantity makes the sum their product (rounded to
// the currency's four decimals); a typed sum makes the missing price or quantity; a sum that
// no quantity and price can give stands alone.
class TFormBilLsn : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilLsn(QWidget* Parent = nullptr);

  TAmbFldRefLookup* ECodeNom;
  TFldEdit* EDescr;
  QWidget* PEdIzm;
  TAmbFldRefLookup* EEdIzm;
  TFldEdit* EQuantity;
  TFldEdit* ECost;
  TFldEdit* ESumAll;
  TFldEdit* ESumStr;
  TFldEdit* EQntBrt;
  TFldEdit* ECntr;
  TFldEdit* ENumTam;

  void BindControls() override;

  void ECodeNomUpdateRecord();
  void ECostUpdateRecord();
  void EQuantityUpdateRecord();
  void ESumAllUpdateRecord();

private:
  double Quantity();
  Currency Cost();
  Currency SumAll();
  void SetQuantity(double Value);
  void SetCost(Currency Value);
  void SetSumAll(Currency Value);
  // The nomenclature whose price the line last took: the save posts every editor again, and
  // that must not put the reference's price over the one the clerk made.
  int NomApplied = 0;
  // Quantity × price in the currency's precision.
  void SumFromProduct();
};
