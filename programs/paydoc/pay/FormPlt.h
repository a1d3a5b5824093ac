#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "EditorsFwd.h"

#include <functional>

class QPushButton;
class QWidget;

// The untaxed base of a sum that includes VAT at Rate: Sum × 100 / (Rate + 100), to kopecks,
// half away from zero.
Currency VatBaseSum(Currency Sum, double Rate);

// "Платежное требование": one payment demand, with the payer, recipient, consignor and consignee,
// the tax requisites and the sales tax.
class TFormPlt : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlt(QWidget* Parent = nullptr);

  TFldEdit* ENumDoc;
  TDateEdit* EDateReg;
  TFldComboBox* EPost;
  TFldComboBox* ESenderStatus;
  TFldEdit* EPayCond;
  TFldEdit* EAcceptDay;
  TFldEdit* ESumDoc;
  TAmbFldRefLookup* ECodePay;
  TAmbFldRefLookup* ECodeRec;
  TAmbFldRefLookup* ECodeSrc;
  TAmbFldRefLookup* ECodeDst;
  QLabel* LPay;
  QLabel* LRec;
  QWidget* PSrc;
  TFldMemoEdit* EFix;
  QPushButton* f2fix;
  TFldEdit* ENdsRate;
  TFldEdit* ETaxPayRate;
  TFldEdit* ETaxPaySum;
  TFldEdit* EBClasCode;

  // The choice of a standard purpose (reference 106); false when nothing is chosen.
  std::function<bool(QString& Name)> ChoosePurpose;

  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;

  // The "?" button: the chosen standard purpose goes after the purpose and a blank.
  void f2fixClick();
  // The button of the number: the next number of the demands.
  void eNumDocButtonClick();

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void PartyChosen(bool Receiver);
  void ShowPartyLabels();
  void TaxPayExit();
  bool HasField(const char* Field) const;
  int IntValue(const char* Field) const;
  QString TextValue(const char* Field) const;
};
