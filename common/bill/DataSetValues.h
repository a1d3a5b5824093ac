#pragma once
// Values of the current row of a printed form's data set, by field name: a missing or empty
// field reads as zero.
#include "Currency.h"

class TDataSet;

namespace amb::bill::values {

Currency Money(TDataSet* D, const char* Field);
double Num(TDataSet* D, const char* Field);

}  // namespace amb::bill::values
