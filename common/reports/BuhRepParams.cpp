/*
 * Gives the reports shared access to their parameters by reference, so a change made through one
 * accessor is seen by the next report.
 */
#include "BuhRepParams.h"

#include "Budget.h"
#include "BuhSection.h"

namespace {

struct TRepParams {
  QString Group;
  QList<int> SrcFin;
  TBuhRepOptions Options;
};

TRepParams& Params() {
  static TRepParams p;
  return p;
}

}  // namespace

QString& BuhRepAcc() { return BuhState().ReportAccount; }
QString& BuhRepGroup() { return Params().Group; }
TDateTime& BuhRepDateBeg() { return BuhState().ReportPeriodFrom; }
TDateTime& BuhRepDateEnd() { return BuhState().ReportPeriodTo; }
QList<int>& BuhRepSrcFin() { return Params().SrcFin; }
TBuhRepOptions& BuhRepOptions() { return Params().Options; }

// Resets the group, the sources and the options only; the account and the period stay in BuhState.
void ResetBuhRepParams() { Params() = TRepParams(); }

QString BuhRepSrcFinCond(const QList<int>& SrcFin, const QString& Alias) {
  // No chosen source means no restriction.
  if (SrcFin.isEmpty()) return {};
  return QStringLiteral(" AND (") + SrcFinSetCondition(SrcFin, Alias + QStringLiteral(".SrcFin")) + QStringLiteral(" OR (COALESCE(") + Alias +
         QStringLiteral(".SrcFin,0)=0 AND ") + Alias + QStringLiteral(".TypeSub=1))");
}
