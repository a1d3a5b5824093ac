#pragma once
#include "EditorsFwd.h"
#include "ZakWindow.h"

#include <functional>

// The address of the public procurement register for a typed number: the base address, the
// search path and the number percent-encoded, so that "&", "#" or blanks stay part of it.
QString ZakRegisterAddress(const QString& Base, const QString& Path, const QString& Number);
// The base address of the register site: the installation setting boot/ZakSite, no slash at the end.
QString ZakRegisterBase();
// Opens an address in the desktop's browser; tests replace it.
extern std::function<bool(const QString& Address)> OpenZakAddress;
// The window of the page "Платежные поручения", which the payment-order library gives when it
// loads; without it (a program without payment orders) the page stays hidden.
extern TFormClass ZakPlpPageClass;

// The procurement edit window "Закупка": the header fields above the pages.
class TFormZakHdr : public TFormZakWindow {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakHdr(QWidget* Parent = nullptr);

  TFldEdit* ECost;
  TAmbFldRefLookup* ESupCode;
  TDateEdit* EDateReg;
  TFldEdit* ENumReg;
  TAmbFldRefLookup* ETypeCode;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  TFldComboBox* ESrcFin;
  TAmbFldRefLookup* ECOSGU;
  TFldEdit* EComm;
  TFldEdit* EOKDP;
  TFldEdit* EOrd;
  TFldEdit* ESupFIO;
  TFldEdit* ESupPhone;
  TFldComboBox* EStatus;
  TFldComboBox* EQ;
  TFldEdit* ECbc;
  TFldEdit* EOKPD;
  TFldCheckBox* EInCash;
  TFldCheckBox* EForGuard;
  TAmbFldLookup* EReg;
  TAmbPageControl* Pages;
  QWidget* PgLst;
  QWidget* PgChr;
  QWidget* PgDop;
  QWidget* PgBil;
  QWidget* PgPlp;
  TFldEdit* ENotNum;
  TDateEdit* EDatePlc;
  TFldEdit* ECntZhalob;
  TFldCheckBox* ESMP;
  TFldEdit* EReeNum;
  TFldEdit* EBegMaxSum;
  TFldEdit* EZatrSum;
  TFldComboBox* ESovmTorg;

  void EOKDPButtonClick();
  void EOKDPUpdateRecord();
  void EOrdButtonClick();
  void EOKPDButtonClick();
  void ESupCodeUpdateRecord();
  void EDateBegUpdateRecord();
  void ENotNumButtonClick();
  void EReeNumButtonClick();
  void ECbcButtonClick();
  // The payment orders page follows Cbc and COSGU: reopened at once when showing, else when
  // next shown.
  void MarkPlpRefresh();
  void MarkItemLinesRefresh();

  void SetRecord(TFldsRec* Rec) override;
  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void InitPageForm(TAmbForm* Form, int Index) override;

private:
  void SetOrderOfOkdp();
  // The editors report every post, changed or not: the dependent fields follow only a change.
  QString FSeenOkdp;
  QString FSeenSup;
};
