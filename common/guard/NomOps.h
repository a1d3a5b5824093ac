#pragma once
#include "Nomenclature.h"

#include <memory>

inline constexpr int kDeviceNomRef = 113;

// The detector rule of a control panel's kind: a loop with up to BaseCnt detectors is worth
// BaseUU; each started block of OtherCnt further detectors adds OtherUU (none when OtherCnt is
// not positive). A loop without detectors is worth nothing by this rule.
struct TDetectorRule {
  int BaseCnt = 0;
  double BaseUU = 0;
  int OtherCnt = 0;
  double OtherUU = 0;

  double Units(double Count) const;
};

// The same rule as an SQL expression over the given columns or expressions (NULLs count as 0,
// the integer part cut toward zero), so the server's recalculation and the client agree.
QString DetectorUnitsSql(const QString& Count, const QString& BaseCnt, const QString& BaseUU, const QString& OtherCnt,
                         const QString& OtherUU);

// Units of Count pieces at UnitValue each.
double CountUnits(double Count, double UnitValue);

// The names of the kinds by opstype (0 and unknown types give an empty text).
QString OpsTypeName(int OpsType);
// The choice lines "name;code" of the types 1 to 6.
QStringList OpsTypeChoices();
// The SQL CASE giving OpsTypeName over Column.
QString OpsTypeTextSql(const QString& Column);

// Reference 113 "Средства ОПС": the nomenclature of kind 2 with its side row in nomops.
class TNomOps : public TNomRefClass {
public:
  TNomOps(TRefListClass* List, const QString& TableName, const QString& Caption);
  TTableRec* GetExtRecord() override;

private:
  std::unique_ptr<TTableRec> FExt;
};

// The registered reference 113 of the current database.
TNomOps* DeviceNomRef();
// Forgets the cached reference (tests).
void ResetDeviceNomState();
