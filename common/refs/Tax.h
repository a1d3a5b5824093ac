#pragma once
#include "GrpRefClass.h"
#include "TableRec.h"

#include <QtCore/QString>

inline constexpr int kTaxRef = 6;

// A tax row: every write stamps the writer's login and workplace where the table has them.
class TTaxRec : public TTableRec {
protected:
  bool DoInsert() override;
  bool DoUpdate() override;

private:
  void Stamp();
};

// Reference 6, "Налоги": a group tree of taxes with their computing rule.
class TTaxRefClass : public TGrpRefClass {
public:
  TTaxRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

TTaxRefClass* TaxRef();

// The rule's argument fits its operation: "/" cannot take 0.
bool TaxArgumentValid(const QString& Operation, double Argument);

void ResetTaxState();
