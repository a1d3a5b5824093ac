#pragma once
#include "FormRef.h"
#include "RefFormRows.h"

class TAmbFldRefLookup;

// The edit window of the depreciation-norm codes: their group and revaluation group.
class TFormMfSpr : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormMfSpr(QWidget* Parent = nullptr);
  ~TFormMfSpr() override;
  TAmbFldRefLookup* EAmrGroup;
  TAmbFldRefLookup* ERevalCode;
  TFldEdit* EComm;
  void SetRef(TCustomRef* Ref) override;

private:
  TOwnRefList FOwnRefs;
};

// The edit window of a depreciation group: its useful lives "с" … "по" in years, 0 as the
// upper bound meaning none.
class TFormAmrGroup : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAmrGroup(QWidget* Parent = nullptr);
  TFldEdit* EBegYear;
  TFldEdit* EEndYear;
  bool ValidateRecord() override;
};
