#pragma once
#include "ChildFormAvto.h"

#include <memory>

class QLineEdit;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;
class TPayRec;

// "Перезачёт документа оплаты": a payment booked against the wrong parties or kind is reversed
// whole and replaced by two payments, the remainder on the old parties and the offset sum on
// the parties entered here. The window edits the payment list's own record in memory; the
// storno and both new payments are written in one transaction, so a failure anywhere leaves
// the payment as it was.
class TFormPayZach : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPayZach(QWidget* Parent = nullptr);
  ~TFormPayZach() override;

  TDateEdit* eDateReg;
  TFldEdit* ENumReg;
  TFldEdit* eSumPrc;
  TFldEdit* eComm;
  TFldEdit* eNumRec;
  TDateEdit* eDateRec;
  QLineEdit* eSumDoc;
  TAmbFldRefLookup* ECodeType;
  TAmbFldCorRef* ESprPay;
  TAmbFldRefLookup* ECodePay;
  TAmbFldCorRef* ESprDst;
  TAmbFldRefLookup* ECodeDst;
  TAmbFldCorRef* ESprRec;
  TAmbFldRefLookup* ECodeRec;
  TAmbFldCorRef* ESprSrc;
  TAmbFldRefLookup* ECodeSrc;

  // The payment as it was when the window opened.
  std::unique_ptr<TPayRec> InitialPayment;

  void CheckModeOrAbort() override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetModeName(QString& Text) override { Text.clear(); }
  void GetOkCaption(QString& Text) override;
};
