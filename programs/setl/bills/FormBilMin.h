#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "AmbDateTime.h"
#include "AmbVariant.h"

#include <functional>
#include <memory>

class QLabel;
class QWidget;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;
class TSelectEdit;
class TTableRec;
class TAmbQuery;
class TFldRec;

// The line sum of a quantity and a price: a price without quantity gives 0, a quantity without
// price takes the price from the sum (Cost then holds it).
Currency BillLineSum(double Quantity, Currency& Cost, Currency Sum);
// The tax of Sum by its operation and argument; "/" by 0 gives 0.
Currency BillTaxSum(const QString& Operation, double Argument, Currency Sum);

// "Требование": a new payment requirement in one screen, the bill with its only section, line
// and tax line. The bill and its contents are written in one transaction with the bill's
// recalculation: a bill is never stored without the contents the clerk typed.
class TFormBilMin : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilMin(QWidget* Parent = nullptr);
  ~TFormBilMin() override;

  // The billing place and its defaults for the line.
  virtual void SetPlace(const QString& PlaceId);
  const QString& Place() const { return FPlace; }

  // ---- controls ----
  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  QLabel* Label1;
  TFldEdit* ENumTrb;
  TDateEdit* EDateTrb;
  TSelectEdit* ENumDem;
  TDateEdit* EDateDem;
  TFldEdit* ePMonth;
  TFldEdit* ePYear;
  TAmbFldRefLookup* EPlace;
  TAmbFldRefLookup* ECodeType;
  TAmbFldRefLookup* EEmpCode;
  TAmbFldCorRef* ESprPay;
  TAmbFldRefLookup* ECodePay;
  TAmbFldCorRef* ESprDst;
  TAmbFldRefLookup* ECodeDst;
  TAmbFldCorRef* ESprRec;
  TAmbFldRefLookup* ECodeRec;
  TAmbFldCorRef* ESprSrc;
  TAmbFldRefLookup* ECodeSrc;
  TFldEdit* EFine;
  TDateEdit* EDateFine;
  TFldEdit* EComm;
  TFldEdit* EPacket;
  QWidget* PDop;
  TAmbFldRefLookup* EBlcCodeType;
  TAmbFldRefLookup* ELsnCodeNom;
  TFldEdit* ELsnQuantity;
  TFldEdit* ELsnCost;
  TFldEdit* ELsnSumAll;
  TAmbFldRefLookup* ELstCodeTax;
  TFldEdit* ELstOperation;
  TFldEdit* ELstArgument;
  TFldEdit* ELstSumAll;
  TFldEdit* EBilSumAll;

  // The in-memory line record behind the panel PDop.
  TTableRec* DSDop() const { return FDop.get(); }

  // ---- overrides ----
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  void BindControls() override;
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;
  bool ValidateRecord() override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void AfterSave(int SaveMode, TFldsRec* Rec) override;

  // ---- handlers ----
  void ENumRegCheck();
  void ENumTrbCheck();
  void EDateRegEnter();
  void EDateRegExit();
  bool ENumDemCheck(bool Select);
  void ECodePayUpdateRecord();
  void ECodeRecUpdateRecord();
  void ELsnCodeNomUpdateRecord();
  void ELstCodeTaxUpdateRecord();
  void LsnExit();
  void LstExit();

  // The steps of the line's arithmetic, shown after each.
  void TakePrice();
  void TakeTaxParams();
  void CalcLineSum();
  void CalcTaxSum();
  void CalcTotal();

private:
  int Int(const char* Field) const;
  int DopInt(const char* Field) const;
  void ShowDop();
  bool InsertWithContents(TTableRec* Bill);
  void RollbackAfterFailure(TAmbQuery& Q, TFldRec* KeyField, const Variant& OldKey);

  std::unique_ptr<TTableRec> FDop;
  std::unique_ptr<TTableRec> FBlc;
  std::unique_ptr<TTableRec> FLsn;
  std::unique_ptr<TTableRec> FLst;
  QString FPlace;
  TDateTime FOldDateReg;
};
