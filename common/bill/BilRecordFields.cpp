#include "BilRecordFields.h"

#include "FldRec.h"

int TBilRecordFields::Int(const char* Field) const {
  const TFldRec* f = FRec ? FRec->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsInteger() : 0;
}

QString TBilRecordFields::Text(const char* Field) const {
  const TFldRec* f = FRec ? FRec->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsString() : QString();
}

TDateTime TBilRecordFields::Date(const char* Field) const {
  const TFldRec* f = FRec ? FRec->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsDateTime() : TDateTime();
}

Currency TBilRecordFields::Money(const char* Field) const {
  const TFldRec* f = FRec ? FRec->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->GetAsCurrency() : Currency();
}

bool TBilRecordFields::Has(const char* Field) const { return FRec && FRec->FindField(QLatin1String(Field)); }

void TBilRecordFields::SetInt(const char* Field, int Value) {
  if (TFldRec* f = FRec ? FRec->FindField(QLatin1String(Field)) : nullptr) f->SetAsInteger(Value);
}
