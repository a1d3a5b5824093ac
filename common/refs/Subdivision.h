#pragma once
#include "GrpRefClass.h"
#include "TableRec.h"

inline constexpr int kSubdivisionRef = 10;

// Reference 10, "Список подразделений": a group tree without duplicate codes. Rows without a
// path are put at the root when the reference is made.
class TSbdRefClass : public TGrpRefClass {
public:
  TSbdRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

TSbdRefClass* SubdivisionRef();
void ResetSubdivisionState();
