#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QString>

class TFldsRec;

// The fields of the record an edit window holds, by name: a missing record or field reads as
// zero and takes no value.
class TBilRecordFields {
protected:
  explicit TBilRecordFields(TFldsRec* const& Rec) : FRec(Rec) {}

  int Int(const char* Field) const;
  QString Text(const char* Field) const;
  TDateTime Date(const char* Field) const;
  Currency Money(const char* Field) const;
  bool Has(const char* Field) const;
  void SetInt(const char* Field, int Value);

private:
  TFldsRec* const& FRec;
};
