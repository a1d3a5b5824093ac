#pragma once
#include "FormRef.h"

class TAmbFldRefLookup;

// The edit window of a guard kind (reference 118): the reference's fields and its unit of
// measure, kept as the kind's one 'EdIzm' row of TblToTbl.
class TFormAgrMnsRef : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrMnsRef(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EEdIzm;

  void BindControls() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  int KindKey(TFldsRec* Rec) const;
};
