#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QString>
#include <memory>

class TAmbQuery;
class TFltField;

// The balance calculator. It never returns rows: the caller makes a temporary account table
// (columns from BalanceTableColumnsSql) on the accounting connection, puts in the accounts it
// wants (OstNN 0, Path, optionally BudCode), and Calculate completes every row in place with
// opening balances, turnovers and closing balances from the closings (buhost) and the entries
// (BUHPROV) of the current chart. Everything is summed on the server; the only value read back
// is the closing date. A second table (CosguTable) takes balances by COSGU.
class TBuhOstCalc {
public:
  TBuhOstCalc();
  virtual ~TBuhOstCalc();
  TBuhOstCalc(const TBuhOstCalc&) = delete;
  TBuhOstCalc& operator=(const TBuhOstCalc&) = delete;

  // Bound to the accounting section's database, so it shares the caller's temporary tables.
  TAmbQuery* Query;
  bool ShowProgress = false;
  QString TableName;
  QList<int> SrcFinSet;
  bool ByCbc = false;
  QString CbcMask;
  int CouNo = 0;
  TFltField* CouFilter = nullptr;
  bool ByReg = false;
  // 0 only open centres, 1 only closed ones, anything else no test.
  int CouClosedMode = -1;
  TDateTime DateBeg;
  TDateTime DateEnd;
  bool IgnoreRptDel = false;
  // 1 opening balances, 2 turnovers, 4 saldo normalisation.
  int Parts = 7;
  int ZhoCode = 0;
  TDateTime DateClose;
  QString CosguTable = QStringLiteral("#CosguOst");
  // A work table read instead of BUHPROV for the period's turnovers, so a report that reads the
  // same entries itself reads them once: the current chart's entries of [DateBeg, DateEnd] on
  // the table's accounts, a row a side: Side (1 debit, 2 credit), Path, Reg and CBC of that side,
  // BudCode and SumPrv rounded to kopecks (a row may sum several entries). Reg is read only with
  // centres (ByReg, CouNo, CouFilter, CouClosedMode), CBC only with codes or a code mask. Not
  // used with a journal (ZhoCode).
  QString PeriodEntries;
  // When given, the credit side's rows of PeriodEntries are in this table instead: each side may
  // be filled as a new table of its own and read from there, not copied into one.
  QString PeriodCredits;
  // The caller's own statements, sent in the calculation's first round trip ahead of it (the
  // account table made and filled) and in its last one after it (the report's rows read from
  // the table), inside its transaction, so a short report costs no round trips of its own
  // around the calculation.
  QStringList Before;
  QStringList After;

  void Calculate();
  void CalcDateClose();
  bool HasCosguBalances();
  void CreateCosguTable();
  void IndexCosguTable();
  // Needs Calculate run first on the same table.
  void CalcCosgu(bool OnlyBalances);
  void AddCosguEntrySums(const QString& TargetColumn, const QString& Side, const QString& DateCond);
  QString IfByReg(const QString& Text) const { return ByReg ? Text : QString(); }
  // Raises "Процесс прерван" when the user broke off the process log.
  void LogStep(const QString& Line);
  QString CbcMaskCond(const QString& Field, const QString& Prefix) const;

  // The SQL name of a table given as "#Name" (a temporary table) or as it is.
  static QString TempTableName(const QString& Name);

protected:
  // The first steps of the balances by COSGU: the rows of Table whose account keeps them are
  // marked (ByCosgu 1) and the closing date is read, in one round trip.
  void StartCosgu(const QString& Table);
  // Runs Lines after the statements queued so far, in one round trip.
  void Exec(const QStringList& Lines);
  // A statement that needs no answer waits for the next one sent: the calculation's steps are
  // many and small, and their round trips cost more than the work.
  void Queue(const QStringList& Lines);
  // Sends what is queued.
  void Flush();

private:
  QStringList TakePending();
  void CalculateInSnapshot();
  // The sub-accounts of the table's parent accounts, as rows of their own (OstNN 1).
  void ReadSubAccounts();
  void AddSums();
  void AddBalanceSums();
  void AddEntrySums(bool WithOpening, bool WithTurnover);
  bool SharedTurnovers() const { return !PeriodEntries.isEmpty() && ZhoCode == 0; }
  void GroupBySubAccounts();
  // The parents' sums (when the table has any) and, by CBC and centre, each account's centre rows.
  void GroupByAccounts(bool Parents);
  void GroupParentAccounts();
  QString CouConds(const QString& Column) const;
  QString Table() const;
  QString Plan(const QString& Column) const;
  QString DateCloseSql() const;

  std::unique_ptr<TAmbQuery> FQuery;
  bool FCbcRequested = false;
  bool FOstCbc = false;
  bool FOstCosgu = false;
  bool FRptDel = false;
  bool FSchemaRead = false;
  QStringList FPending;
  void ReadSchema();
};

void CalcAccountBalances(bool ShowProgress, const QString& TableName, const QList<int>& SrcFinSet, bool ByCbc, int CouNo,
                         TFltField* CouFilter, bool ByReg, TDateTime DateBeg, TDateTime DateEnd, bool IgnoreRptDel, int Parts,
                         int ZhoCode, int CouClosedMode);
// An entry or a balance row without a budget never counts in a balance or a turnover; every
// sheet that sums entries beside the calculator reads the same rule.
QString CountedBudgetCond(const QString& Column);
// The 22 columns of the account table, comma and line break between them.
QString BalanceTableColumnsSql();
QString DebitSaldoExpr(const QString& TypeBalanceCol, const QString& TypeSaldoCol, const QString& DebCol, const QString& CreCol);
QString CreditSaldoExpr(const QString& TypeBalanceCol, const QString& TypeSaldoCol, const QString& DebCol, const QString& CreCol);
// One UPDATE of Table that nets both pairs by the account type; Where without the word.
QStringList NormalizeSaldoSql(const QString& Table, const QString& TypeBalanceCol, const QString& TypeSaldoCol, const QString& DbBegCol,
                              const QString& CrBegCol, const QString& DbEndCol, const QString& CrEndCol, const QString& Where);
void NormalizeSaldo(TAmbQuery* Query, const QString& Table, const QString& TypeBalanceCol, const QString& TypeSaldoCol,
                    const QString& DbBegCol, const QString& CrBegCol, const QString& DbEndCol, const QString& CrEndCol,
                    const QString& Where);
// Field within the shared report period.
QString ReportPeriodCondSql(const QString& Field);
