#pragma once
#include "RefClass.h"

// Reference 506, the agreement types of the guard contracts: the rows of family 0 of AgrType.
// Bound to its number when the library loads unless a class is bound already.
class TAgrTypeRefClass : public TRefClass {
public:
  TAgrTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  void AfterCreate() override;
  // The document family of AgrType.Agr_id.
  virtual int AgrId() const { return 0; }
};
