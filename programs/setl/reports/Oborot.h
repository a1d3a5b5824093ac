#pragma once
// The turnover sheet's table: for one place and period, each correspondent's opening saldo,
// charges, payments and closing saldo, with optional month pairs, built set-based on the
// connection of the query given.
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class TAmbQuery;

// The values a build reads: the filter of the sheet as last confirmed.
struct TOborotFilter {
  int MinYear = 0;
  int MinMonth = 0;
  int MaxYear = 0;
  int MaxMonth = 0;
  QString Place;
  int ByDateReg = 0;
  TDateTime DateRegMin;
  TDateTime DateRegMax;
  Currency Zero;
  QString ECode;
  int PaySpr = 0;
  int PayCode = 0;
  int EmpCode = 0;
  int ByEmp = 0;
  int ByMonth = 0;
  int KM = 0;
  int BudCode = 0;
  // 0 all contracts, 1 with a suspended one, 2 without.
  int AgrStat = 0;

  // The first and the last date of the period.
  TDateTime FirstDate() const;
  TDateTime LastDate() const;
  // The window of month pair I: its first date and the day before the same day a month later.
  void MonthWindow(int I, TDateTime& First, TDateTime& Last) const;
  // Month pair I's title suffix: short month name and four-digit year ("янв2024").
  QString MonthTitle(int I) const;
};

// One step of a build: the text of its log line and its statements.
struct TOborotStep {
  QString Text;
  QStringList Sql;
};

// The steps that build Table for Filter (Notes: the accountant's notes of legal entities),
// the work tables tmp_q1 and tmp_q2 dropped by the last step. EmpJoin and EmpName are the
// employee reference's join over "Agr.InspectCode" and name expression for the alias "Emp".
std::vector<TOborotStep> OborotSteps(const TOborotFilter& Filter, const QString& Table, bool Notes, bool EmployeePhone,
                                     const QString& EmpJoin, const QString& EmpName);

// Runs the steps on Query's connection, each announced by Log (which may break the build off by
// raising); tmp_q1 and tmp_q2 are dropped on every path.
void BuildOborot(TAmbQuery* Query, const TOborotFilter& Filter, const QString& Table, bool Notes,
                 const std::function<void(const QString&)>& Log);
