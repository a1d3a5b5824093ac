/*
 * Declares the edit window of one plan item: public pointers to its pages and editors, the
 * handlers behind three of the editors, and the overrides through which the base window passes the
 * record and asks for checks.
 */
#pragma once
#include "EditorsFwd.h"
#include "ZakWindow.h"

// "План закупки": one plan-schedule item on the pages "План-график", "Дополнительно" and "План".
class TFormZakPlanHdr : public TFormZakWindow {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakPlanHdr(QWidget* Parent = nullptr);

  // These pointers have no initial values; the constructor sets them. The widgets belong to their
  // Qt parents, which delete them, so nothing should be deleted through these members.
  TAmbPageControl* Pages;
  QWidget* PgMain;
  QWidget* PgDop;
  QWidget* PgPlan;
  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  TFldEdit* ECode;
  TAmbFldRefLookup* ETypeCode;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  TDateEdit* EDateExec;
  TFldComboBox* EQ;
  TFldComboBox* ESrcFin;
  TAmbFldRefLookup* ECOSGU;
  TFldEdit* ECbc;
  TFldEdit* EComm;
  TFldEdit* EMinComm;
  TFldEdit* EBegCost;
  TFldEdit* EAvansProc;
  TFldEdit* EOKPD;
  TFldEdit* EOKVED;
  TAmbFldRefLookup* EEDIzm;
  TFldEdit* EYearSum;
  TFldEdit* EYear1Sum;
  TFldEdit* EYear2Sum;
  // Year9 covers the years after the second one together, as its caption says, not a ninth year;
  // EYear9Quant follows the same naming.
  TFldEdit* EYear9Sum;
  TFldEdit* EQuantity;
  TFldEdit* EYear1Quant;
  TFldEdit* EYear2Quant;
  TFldEdit* EYear9Quant;
  TMonthYearEdit* EDateRazm;
  TFldCheckBox* EZakl;
  TAmbFldLookup* EReg;
  TFldEdit* EFinComm;
  TFldEdit* EPerPostav;
  TFldEdit* EClaimSum;
  TFldEdit* EKontrSum;
  TFldCheckBox* EIsPlus;
  TFldEdit* EPrimNac;
  TFldEdit* EDopTreb;
  TFldEdit* ESvedOProv;
  TFldEdit* EInfoOBank;
  TFldEdit* ENaimUpoln;
  TFldEdit* ENaimOrg;
  TDateEdit* EDateIzm;
  TFldEdit* EIzmComm;
  TFldCheckBox* EForGuard;
  TFldEdit* ENaimMeropr;
  TFldEdit* EOzhRes;
  TFldEdit* EPerZakup;
  TFldEdit* EDopInfo;
  TFldCheckBox* EIsObsuzh;
  TFldEdit* EIzvNum;

  void EDateBegUpdateRecord();
  void ECbcButtonClick();
  void EOKPDButtonClick();

  void SetRecord(TFldsRec* Rec) override;
  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
  void AfterRecordShown() override;
  void FormShow() override;
};
