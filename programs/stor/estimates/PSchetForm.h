#pragma once
#include "PrForm.h"

#include <memory>

class TMTable;
class TprLabel;

// The bill "Счет" laid out over two memory tables, the title row (MTitle) and the printed lines
// (MDetail); a derived form fills them in BeforePrint. Its controls carry the bill print's
// layout marks, and the gross column and the landscape shift are that print's own steps.
class TPSchetForm : public TPrDetailForm {
public:
  TPSchetForm();
  ~TPSchetForm() override;

  std::unique_ptr<TMTable> MTitle;
  std::unique_ptr<TMTable> MDetail;

  // Title.
  QList<TprLabel*> LNameRec, LBankRec, LNamePay, LBankPay, LComm;
  TprLabel *LAddressRec, *LPhoneRec, *LAccountRec, *LCityRec, *LInnRec, *LOkonhRec, *LOkpoRec;
  TprLabel *LTerritoryCaption, *LTerritory;
  TprLabel *LSrc, *LDst;
  TprLabel *LAddressPay, *LPhonePay, *LAccountPay, *LCityPay, *LInnPay, *LOkonhPay, *LOkpoPay;
  TprLabel *LBClasCode, *LNumDoc, *LDateDoc, *LDateRec, *LNumDem, *LDateDem, *LDostCond;
  // Detail cells.
  TprLabel *CShifr, *CName1, *CName2, *CEdIzm, *CCnt, *CBrt, *CCost, *CSum;
  // Footer.
  TprLabel *LSumAll, *LQntBrt, *LBoss, *LGlBuh;

  void BeforePrint() override;

  // Without a gross weight the "Брутто" column goes and the unit and quantity take its place.
  void HideGrossColumn();
  // Landscape: the name column widens by 200 and the columns right of it move by as much.
  void ApplyWideLayout();

protected:
  void TitlePPBeforePrint();
  void DetailPPBeforePrint();
  void MTitleAfterOpen();
  void MDetailAfterOpen();

private:
  void CreateTables();
  bool FGrossHidden = false;
  bool FWide = false;
};
