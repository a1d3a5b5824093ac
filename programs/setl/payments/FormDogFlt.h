#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"
#include "TableRec.h"

class QLineEdit;
class QPushButton;
class TAmbFldRefLookup;
class TDateEdit;
class TFldComboBox;

// "Выбор договора": the payer, place, contract and date of the decoding texts of one contract.
// What the clerk chose stays for the rest of the program's run.
class TFormDogFlt : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDogFlt(QWidget* Parent = nullptr);
  ~TFormDogFlt() override;

  TAmbFldRefLookup* EPayer;
  TFldComboBox* EPlace;
  QLineEdit* eNumDem;
  QLineEdit* eDateDem;
  QPushButton* f2dog;
  TDateEdit* eDateEnd;
  QPushButton* BtnGuard;
  QPushButton* BtnPay;
  QPushButton* BtnCancel;
  TTableRec& Values() { return FRec; }
  QString Place() const;

private:
  void ShowContract();
  void Keep();
  void f2dogClick();
  void Write(bool Guard);
  TTableRec FRec;
};

void ShowContractAnalysis(QWidget* Parent = nullptr);
