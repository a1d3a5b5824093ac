#pragma once
#include <functional>

class TDataSet;
class TField;
class TFormDataSet;

// The money display format of List on the fields of DataSet that IsMoney picks.
void SetMoneyFields(TFormDataSet* List, TDataSet* DataSet, const std::function<bool(const TField& Field)>& IsMoney);
