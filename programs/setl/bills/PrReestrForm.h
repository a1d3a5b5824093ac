#pragma once
// The register of documents passed for collection (form 0401014) of a packet: its number dialog
// and its print form over the packet set.
#include "AmbDateTime.h"
#include "AmbForm.h"
#include "Currency.h"
#include "PrForm.h"

class QLineEdit;
class QPushButton;

// "Печать Реестра": the register's number, 1 proposed every time.
class TReestrNumForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TReestrNumForm(QWidget* Parent = nullptr);
  QLineEdit* ReestrNum;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
};

// True after "Выполнить" with a whole number typed, stored into Number; anything else leaves it.
bool AskRegisterNumber(int& Number);
// "PTReestr" ("Реестр требований"), registered when missing.
void RegisterRegisterConfig();

class TPrReestrForm : public TPrDetailForm {
public:
  TPrReestrForm();

  TprLabel* lReestrNum;
  TprLabel* lDay;
  TprLabel* lMonth;
  TprLabel* lYear;
  TprLabel* lName1;
  TprLabel* lName2;
  TprLabel* lNameBank1;
  TprLabel* lNameBank2;
  TprLabel* lCountDoc;
  TprLabel* lSum;
  TprLabel* lProp1;
  TprLabel* lProp2;
  TprLabel* lNum;
  TprLabel* lOper;
  TprLabel* lNumDocName;

  void SetNumber(int Number);
  void SetDate(TDateTime Date);
  void SetCount(int Count);
  void SetSum(Currency Sum);
  // The configuration found, the copies and the orientation; false on a cancelled count.
  bool PreparePrint();
  // Margins from the configuration, then the document.
  void PrintPrepared();

private:
  int FRow = 0;
  int FLMargin = 0;
  int FTMargin = 0;
};
