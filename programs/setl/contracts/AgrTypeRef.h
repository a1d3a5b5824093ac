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
  // A written row stays in the reference's family (and kind, where the family fixes it).
  void BeforeWrite(TTableRec* Rec, int Mode) override;
  // The document family of AgrType.Agr_id.
  virtual int AgrId() const { return 0; }
  // The kind every row of the family has; 0 when the user chooses it.
  virtual int FixedKind() const { return 0; }
};

// Reference 122, the claim types: family 3 of AgrType, all of kind 1.
class TClaimTypeRefClass : public TAgrTypeRefClass {
public:
  using TAgrTypeRefClass::TAgrTypeRefClass;
  int AgrId() const override { return 3; }
  int FixedKind() const override { return 1; }
};

// Reference 123, the suit types: family 4 of AgrType, all of kind 1.
class TSuitTypeRefClass : public TAgrTypeRefClass {
public:
  using TAgrTypeRefClass::TAgrTypeRefClass;
  int AgrId() const override { return 4; }
  int FixedKind() const override { return 1; }
};
