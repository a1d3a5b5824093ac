#pragma once
#include "PSchetForm.h"

// The bill for payment printed as "Счет": fills the title row and the lines of TPSchetForm from
// the bill-for-payment tables for the key it is given.
class TPBfpSchetForm : public TPSchetForm {
public:
  TPBfpSchetForm();
  ~TPBfpSchetForm() override;

  void BeforePrint() override;

private:
  void FillTitle();
  void FillDetail();
};

// The contract number and date of a bill for payment when its table names a contract, else empty.
QString GetBfpContractColumns();
QString GetBfpContractJoin();

// Prints the bill for payment through the configuration "Schet".
void PrintBfpBill(int BfpKey);

// The configuration "SchetBySchet" (caption "Счет"), unless one of that name exists.
void RegisterSchetBySchetCfg();
