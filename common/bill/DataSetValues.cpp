/*
 * Looks a field up by name and tests it for presence and NULL before converting it to Currency or
 * double.
 */
#include "DataSetValues.h"

#include "DataSet.h"

namespace amb::bill::values {

Currency Money(TDataSet* D, const char* Field) {
  TField* f = D->FindField(QString::fromLatin1(Field));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

double Num(TDataSet* D, const char* Field) {
  TField* f = D->FindField(QString::fromLatin1(Field));
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

}  // namespace amb::bill::values
