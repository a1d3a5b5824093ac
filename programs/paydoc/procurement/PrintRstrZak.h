#pragma once
#include "PrForm.h"

class TprLabel;

// The printed procurement register: one row per listed procurement of the register window's
// own query, the price replaced by the agreements' sum once there is one, the totals row last.
class TPrintRstrZak : public TPrDetailForm {
public:
  TPrintRstrZak();
  ~TPrintRstrZak() override;

  TprLabel* LTitle;
  TprLabel* LTime;
  TprLabel* LCustomer;
  TprLabel* LNum;
  TprLabel* LComm;
  TprLabel* LSupplier;
  TprLabel* LPrice;
  TprLabel* LDateBeg;

  // Binds the detail band to the register's rows.
  void SetRegister(TDataSet* Rows);

private:
  void FillRow();
};
