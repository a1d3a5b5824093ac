/*
 * Asks List once for its money format and gives it to the DataSet fields IsMoney accepts; null
 * sets change nothing.
 */
#include "MoneyFields.h"

#include "DataSet.h"
#include "FormDataSet.h"

void SetMoneyFields(TFormDataSet* List, TDataSet* DataSet, const std::function<bool(const TField& Field)>& IsMoney) {
  if (!List || !DataSet) return;
  QString money;
  List->GetMoneyFormat(money);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    if (IsMoney(*f)) f->SetDisplayFormat(money);
  }
}
