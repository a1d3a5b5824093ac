#pragma once
#include "ChildFormAvto.h"

class QComboBox;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TDateEdit;
class TFldComboBox;
class TFldEdit;

// "Создание счета-фактуры по документу": the header of a bill to be made from a stock document;
// its save makes the bill with its whole contents in one transaction.
class TFormAddBill : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAddBill(QWidget* Parent = nullptr);
  ~TFormAddBill() override;

  // The stock document the bill is made from.
  int DocKey = 0;
  // The key of the bill made; 0 until saved.
  int BillKey = 0;

  QWidget* PMain;
  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  TFldEdit* ENumTrb;
  TDateEdit* EDateTrb;
  TFldEdit* EPMonth;
  TFldEdit* EPYear;
  TAmbFldRefLookup* EPlace;
  TFldComboBox* EFlgDir;
  TAmbFldRefLookup* ECodeType;
  TAmbFldCorRef* ESprSrc;
  TAmbFldRefLookup* ECodeSrc;
  TAmbFldCorRef* ESprRec;
  TAmbFldRefLookup* ECodeRec;
  TAmbFldCorRef* ESprDst;
  TAmbFldRefLookup* ECodeDst;
  TAmbFldCorRef* ESprPay;
  TAmbFldRefLookup* ECodePay;
  TFldEdit* EComm;
  TFldEdit* ESumPrc;
  TFldEdit* ETaxPayRate;
  TFldEdit* ETaxPaySum;
  TAmbFldRefLookup* EBudCode;
  TFldComboBox* ESrcFin;
  TFldEdit* EBClasCode;

  void GetModeName(QString& Text) override { Text.clear(); }
  void SetRecord(TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

  // "Следующий номер": the number after the latest bill's of the same direction.
  void NextNumReg();

private:
  void CountTaxPaySum();
  bool FCounting = false;
};

// Shows the window modally on Bill for document DocKey; the key of the bill made, 0 on Cancel.
int ShowAddBill(TFldsRec* Bill, int DocKey, QWidget* Owner = nullptr);
