#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The report parameters the accounting reports share for the program run: the account, the
// account group, the period and the set of sources of finance (1 budget, 2 entrepreneurial
// activity, 3 targeted funds and gratuitous receipts). The account and the period are the
// accounting section's working values; the group and the sources live here.
QString& BuhRepAcc();
QString& BuhRepGroup();
TDateTime& BuhRepDateBeg();
TDateTime& BuhRepDateEnd();
QList<int>& BuhRepSrcFin();

// A report's Account, Group, DateBeg and DateEnd taken from the shared values, and written back
// when its filter is accepted.
template <class R>
void TakeSharedReportParams(R& Report) {
  Report.Account = BuhRepAcc();
  Report.Group = BuhRepGroup();
  Report.DateBeg = BuhRepDateBeg();
  Report.DateEnd = BuhRepDateEnd();
}
template <class R>
void KeepSharedReportParams(const R& Report) {
  BuhRepAcc() = Report.Account;
  BuhRepGroup() = Report.Group;
  BuhRepDateBeg() = Report.DateBeg;
  BuhRepDateEnd() = Report.DateEnd;
}

// The options each report keeps for the program run.
struct TBuhRepOptions {
  bool ProvAccShowCbc = false;
  bool OborAccByCbc = false;
  bool OborByCbc = false;
  bool OborByCosgu = true;
  int OborZhoCode = 0;
  bool DayObByCbc = false;
};
TBuhRepOptions& BuhRepOptions();
// Back to the values of a program start (tests).
void ResetBuhRepParams();

// "AND (<sources> OR (COALESCE(Acc.SrcFin,0)=0 AND Acc.TypeSub=1))" for a non-empty set:
// accounts of the chosen sources and parent accounts without one.
QString BuhRepSrcFinCond(const QList<int>& SrcFin, const QString& Alias);
