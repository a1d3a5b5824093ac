#pragma once
#include "GrpRefClass.h"
#include "TableRec.h"

#include <QtCore/QString>

inline constexpr int kFeeRef = 7;

// A fee row: every write stamps the writer's login and workplace where the table has them.
class TFeeRec : public TTableRec {
protected:
  bool DoInsert() override;
  bool DoUpdate() override;

private:
  void Stamp();
};

// Reference 7, "Начисления": a group tree of fees, each with the rule that computes its sum
// from a base.
class TFeeRefClass : public TGrpRefClass {
public:
  TFeeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// The fees reference of the current database.
TFeeRefClass* FeeRef();

void ResetFeeState();
// What the references of a bill's lines keep between uses (taxes, fees, goods) forgotten, as at a
// program's start.
void ResetBillLineRefs();
