/*
 * Works out the units of security devices and supplies the names of their six kinds, both in C++
 * and as SQL text. DetectorUnitsSql repeats TDetectorRule::Units branch by branch, so a change to
 * one must be made in the other. TNomOps joins the nomenclature reference to its side table and is
 * registered during static initialisation, which DeviceNomRef relies on.
 */
#include "NomOps.h"

#include "AmbDatabase.h"
#include "GridNomOps.h"
#include "RefRegList.h"

#include <cmath>

namespace {

// Returned by reference so that GetCachedRef can fill the pointer and ResetDeviceNomState can
// clear it.
TNomOps*& Cached() {
  static TNomOps* ref = nullptr;
  return ref;
}

QString Zero(const QString& Expr) { return QStringLiteral("COALESCE(") + Expr + QStringLiteral(",0)"); }

const char* const kTypeNames[] = {"извещатели", "приемно-контрольные", "передачи извещений ОПС",
                                  "передачи извещений ПЦО и ТС", "резервного электропитания", "инженерные сооружения"};

}  // namespace

double TDetectorRule::Units(double Count) const {
  if (Count == 0) return 0;
  if (Count <= BaseCnt || OtherCnt <= 0) return BaseUU;
  // The 0.01 keeps a full block from starting the next. With BaseCnt 5 and OtherCnt 10, 15
  // detectors give trunc(9.99 / 10) + 1 = 1 block and 16 give trunc(10.99 / 10) + 1 = 2.
  return BaseUU + (std::trunc((Count - BaseCnt - 0.01) / OtherCnt) + 1.0) * OtherUU;
}

QString DetectorUnitsSql(const QString& Count, const QString& BaseCnt, const QString& BaseUU, const QString& OtherCnt,
                         const QString& OtherUU) {
  const QString n = Zero(Count);
  return QStringLiteral("CASE WHEN ") + n + QStringLiteral("=0 THEN 0 WHEN ") + n + QStringLiteral("<=") + Zero(BaseCnt) +
         QStringLiteral(" OR ") + Zero(OtherCnt) + QStringLiteral("<=0 THEN ") + Zero(BaseUU) + QStringLiteral(" ELSE ") +
         Zero(BaseUU) + QStringLiteral("+(trunc((") + n + QStringLiteral("-") + Zero(BaseCnt) +
         QStringLiteral("-0.01)/") + Zero(OtherCnt) + QStringLiteral(")+1.0)*") + Zero(OtherUU) + QStringLiteral(" END");
}

double CountUnits(double Count, double UnitValue) { return Count * UnitValue; }

QString OpsTypeName(int OpsType) {
  if (OpsType < 1 || OpsType > 6) return {};
  return QString::fromUtf8(kTypeNames[OpsType - 1]);
}

QStringList OpsTypeChoices() {
  QStringList lines;
  for (int t = 1; t <= 6; ++t) lines << OpsTypeName(t) + QLatin1Char(';') + QString::number(t);
  return lines;
}

QString OpsTypeTextSql(const QString& Column) {
  QString sql = QStringLiteral("CAST(CASE ") + Column;
  // The names go between quotes unescaped, so none in kTypeNames may contain an apostrophe.
  for (int t = 1; t <= 6; ++t)
    sql += QStringLiteral(" WHEN ") + QString::number(t) + QStringLiteral(" THEN '") + OpsTypeName(t) + QLatin1Char('\'');
  return sql + QStringLiteral(" ELSE '' END AS VARCHAR(30))");
}

TNomOps::TNomOps(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TNomRefClass(List, TableName, Caption) {
  GridClass = &TGridNomOps::staticMetaObject;
  EditFormClass = &TFormNomOps::staticMetaObject;
}

TTableRec* TNomOps::GetExtRecord() {
  // Made on the first call and owned by FExt; callers must not delete it.
  if (!FExt) FExt = CreateTableRec(GetDatabaseName(), QStringLiteral("nomops"), QStringLiteral("nomcode"), QString());
  return FExt.get();
}

TNomOps* DeviceNomRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kDeviceNomRef); }

void ResetDeviceNomState() { Cached() = nullptr; }

namespace {

const bool GDeviceNomRegistered = [] {
  RegisterRefClass<TNomOps>(kDeviceNomRef, QStringLiteral("Nomenclature2"), QStringLiteral("Средства ОПС"));
  return true;
}();

}  // namespace
