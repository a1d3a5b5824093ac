#pragma once
#include "Currency.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class TAmbQuery;
class TDataSet;
class TDBFlt;
class TFltField;
class TFltSelect;

// Sums of an object's guard-kind lines in one step that count for the object.
struct TObjectLineSums {
  double PlnQnt = 0;
  Currency LstSum;
  Currency PlnSum;
  Currency TimeSum;
};
TObjectLineSums ReadObjectLineSums(TAmbQuery* Query, int ObjCode, int HstCode);

// Opens "SELECT Fields FROM AgrObjLst" over the counted lines of the contract in the step; the
// caller reads the row and closes the query.
void OpenPendingLineSums(TAmbQuery* Query, int AgrCode, int HstCode, const QString& Fields);

struct TStepTax {
  double Rate = 0;
  Currency Sum;
};
TStepTax ReadStepTax(TAmbQuery* Query, int AgrCode, int HstKey);

// Sum x Rate / 100 in kopecks: a fraction above one half rounds away from zero, anything else
// (an exact half included) is cut.
Currency TaxOfSum(double Rate, Currency Sum);

// The statements that give each row of the work table Table its tax and total: rows of the
// pending copy take the contract's pending sum, tax and rate, rows of a signed step that step's;
// a row's tax is its share of the contract's tax when the contract sum is known, else its rate
// of its own sum.
void AddTaxUpdateSql(QStringList& Strings, bool Clear, const QString& Table, const QString& ContractField,
                     const QString& StepField, const QString& ContractSumField, const QString& ContractTaxField,
                     const QString& SumField, const QString& RateField, const QString& TaxField,
                     const QString& TotalField, bool Round);

// The same values joined while a statement writes its rows, for a contract Contract (an alias of
// AgrHdr) at step Step and a row sum Sum (expressions): Alias.HdrSum, Alias.HdrTaxSum,
// Alias.TaxRate and Alias.TaxSum (the row's tax at NUMERIC(19,4)) follow the joins this gives.
QString StepTaxJoinsSql(const QString& Contract, const QString& Step, const QString& Sum, const QString& Alias);

// Display formats of the tax rate and tax sum of an open data set; other fields are left alone.
void SetTaxFieldFormats(TDataSet* DataSet, const QString& RateField, const QString& TaxSumField);

// The name of a reference row from AllRef by reference number and code expression.
void AddRefNameSubquery(QStringList& Strings, int RefNo, const QString& CodeExpr);
// The same over several references, chosen by the row's reference number.
void AddRefNameCaseSql(QStringList& Strings, const std::vector<int>& RefNos, const QString& CodeExpr,
                       const QString& RefNoExpr);

// A choice over legal entities, individuals and employees by reference number and code.
TFltSelect* AddCorrespondentFilter(TDBFlt* Filter, TFltField* Parent, int Index, const QString& CodeField,
                                   const QString& RefNoField, const QString& Title, const QString& Key);
