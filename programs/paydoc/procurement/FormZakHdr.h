#pragma once
#include "ChildFormAvto.h"

#include <functional>

class QCheckBox;
class QLabel;
class TAmbFldRefLookup;
class TAmbPageControl;
class TDateEdit;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;

// The address of the public procurement register for a typed number: the base address, the
// search path and the number percent-encoded, so that "&", "#" or blanks stay part of it.
QString ZakRegisterAddress(const QString& Base, const QString& Path, const QString& Number);
// The base address of the register site: the installation setting boot/ZakSite, no slash at the end.
QString ZakRegisterBase();
// Opens an address in the desktop's browser; tests replace it.
extern std::function<bool(const QString& Address)> OpenZakAddress;

// The procurement edit window "Закупка": the header fields above the pages.
class TFormZakHdr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakHdr(QWidget* Parent = nullptr);
  ~TFormZakHdr() override;

  QWidget* PMain;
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
  TFldEdit* EReg;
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
  // Set when Cbc or COSGU changed: the payment orders page reopens when next shown.
  bool PlpNeedsRefresh = false;

  void EOKDPButtonClick();
  void EOKDPUpdateRecord();
  void EOrdButtonClick();
  void EOKPDButtonClick();
  void ESupCodeUpdateRecord();
  void EDateBegUpdateRecord();
  void ENotNumButtonClick();
  void EReeNumButtonClick();
  void MarkPlpRefresh();

  void SetRecord(TFldsRec* Rec) override;
  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
};
