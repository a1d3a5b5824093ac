/*
 * Closes an accounting period by storing the opening balances of the following day in buhost, and
 * removes such closings again. ClosePeriod asks for the day and ClosePeriodAt does the work: it
 * seeds a temporary table with accounts, lets TBuhOstCalc fill it and has WriteBalances copy the
 * result. DeleteClosing takes the rows of one date away. Both changes run in a transaction that
 * locks the chart first, and both leave a mark row and a history entry behind.
 */
#include "BuhOst.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhOstCalc.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomArm.h"
#include "FormDate.h"
#include "GridDateOst.h"
#include "GridMessage.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <memory>

namespace {

// The calculator is given this name as it stands, while the SQL here uses what TempTableName makes
// of it. Both must start from the same constant to reach the same table.
const QString kAccClose = QStringLiteral("#AccClose");
const QString kLater = QStringLiteral("Есть закрытый период за более позднюю дату!");

QString Q(const QString& S) { return QuoteSqlStr(S); }
QString D(TDateTime Date) { return SqlDateLiteral(Date); }
QString N(int V) { return SqlIntLiteral(V); }

// For statements that return no rows; the SELECT in DeleteClosing passes true to RunQueryLines
// instead. The query is closed first because callers use one object for many statements.
void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

int ExeId() { return SettingsStore() ? SettingsStore()->FileId() : 0; }

// The running workstation's user comes first, then the database's, and 0 stands for neither being
// there.
int UserCode() {
  if (TCustomArm* arm = CurrentArm()) return arm->GetUserCode();
  TAmbDatabase* db = FindAmbDatabase(BuhDatabaseName());
  return db ? db->GetUserCode() : 0;
}

bool HasPlanHst() {
  TBuhSection* s = BuhSection();
  return s ? s->HasPlanHst() : TableExists(QStringLiteral("BuhPlanHst"), BuhDatabaseName());
}

void AddHistory(TAmbQuery* Query, TDateTime DateClose, int Del) { AddCloseHistory(Query, CurrentPlanId(), DateClose, Del); }

}  // namespace

void AddCloseHistory(TAmbQuery* Query, const QString& PlanId, TDateTime DateClose, int Del) {
  // A database without the history table is accepted and simply gets no entry. Otherwise the
  // insert runs on the caller's query, so inside a transaction the entry is kept or rolled back
  // with the change it records. Del is 1 for a closing and 3 for a deletion.
  if (!HasPlanHst()) return;
  Exec(Query, {QStringLiteral("INSERT INTO BuhPlanHst (Plan_Id,DateClose,Del,ExeId,UserID,ChgDate)"),
               QStringLiteral("VALUES (") + Q(PlanId) + QLatin1Char(',') + D(DateClose) + QLatin1Char(',') + N(Del) + QLatin1Char(',') +
                   N(ExeId()) + QLatin1Char(',') + N(UserCode()) + QStringLiteral(",LOCALTIMESTAMP)")});
}

namespace {

// Work in one transaction that holds the chart exclusively; any failure rolls all of it back.
template <class F>
bool InChartTransaction(TAmbQuery* Query, F&& Work) {
  return RunInTransaction(Query, [&] {
    // The lock comes before Work, so whatever Work reads about existing closings still holds when
    // it writes.
    Exec(Query, {ChartLockSql(true)});
    return static_cast<bool>(Work());
  });
}

// The closing's writes from the calculated tables; the log lines are the break points.
void WriteBalances(TAmbQuery* Query, TBuhOstCalc& Calc, TDateTime DateClose) {
  const QString acc = TBuhOstCalc::TempTableName(kAccClose);
  const QString plan = Q(CurrentPlanId());
  const QString date = D(DateClose);
  TBuhSection* s = BuhSection();
  // The CBC column is named in the INSERT and the SELECT only if buhost has it. Both lists must
  // follow the same flag, or the values would shift into the wrong columns.
  const bool cbc = s ? s->HasOstCBC() : ColumnExists(BuhDatabaseName(), QStringLiteral("buhost"), QStringLiteral("CBC"));

  TGridMessage::AddLine(QStringLiteral("Добавляем остатки"));
  // With CBC, just the rows marked IsCBC are copied; without it the whole table is.
  Exec(Query, {QStringLiteral("INSERT INTO buhost (Plan_Id,Path,BudCode,") + (cbc ? QStringLiteral("CBC,") : QString()) +
                   QStringLiteral("Reg,DateClose,DebBeg,CreBeg)"),
               QStringLiteral("SELECT ") + plan + QStringLiteral(",Path,BudCode,") + (cbc ? QStringLiteral("CBC,") : QString()) +
                   QStringLiteral("Reg,") + date + QStringLiteral(",DbBeg,CrBeg"),
               QStringLiteral("FROM ") + acc, cbc ? QStringLiteral("WHERE IsCBC<>0") : QString()});

  if (!Calc.HasCosguBalances()) return;
  const QString cosgu = TBuhOstCalc::TempTableName(Calc.CosguTable);
  const QString withCode = QStringLiteral("COALESCE(COSGU,'')<>''");
  TGridMessage::AddLine(QStringLiteral("Добавляем остатки по КОСГУ"));
  // The rows with a COSGU code must be copied before the next statement, which deletes them from
  // the temporary table.
  Exec(Query, {QStringLiteral("INSERT INTO buhost (Plan_Id,Path,BudCode,CBC,COSGU,Reg,DateClose,DebBeg,CreBeg)"),
               QStringLiteral("SELECT ") + plan + QStringLiteral(",Path,BudCode,CBC,COSGU,Reg,") + date + QStringLiteral(",DebBeg,CreBeg"),
               QStringLiteral("FROM ") + cosgu, QStringLiteral("WHERE ") + withCode});
  // Every CBC and centre split by COSGU also gets a row without a code, zero where its total
  // balance is zero (the calculator leaves no detail row then).
  Exec(Query, {QStringLiteral("INSERT INTO ") + cosgu + QStringLiteral(" (Path,BudCode,Reg,CBC,DebBeg,CreBeg)"),
               QStringLiteral("SELECT Path,BudCode,Reg,CBC,0,0 FROM ") + cosgu, QStringLiteral("WHERE ") + withCode,
               QStringLiteral("GROUP BY Path,BudCode,Reg,CBC;"),
               QStringLiteral("DELETE FROM ") + cosgu + QStringLiteral(" WHERE ") + withCode + QLatin1Char(';'),
               QStringLiteral("DELETE FROM ") + cosgu + QStringLiteral(" C USING ") + acc + QStringLiteral(" A"),
               QStringLiteral("WHERE A.IsCBC<>0 AND A.Path=C.Path AND A.BudCode IS NOT DISTINCT FROM C.BudCode"),
               QStringLiteral("AND A.Reg IS NOT DISTINCT FROM C.Reg AND A.CBC IS NOT DISTINCT FROM C.CBC")});
  TGridMessage::AddLine(QStringLiteral("Добавляем остатки по КОСГУ"));
  // What remains are combinations of account, budget, centre and CBC that got no row from the
  // first insert. If code A has 100 in debit and code B 100 in credit, the total is zero and no
  // CBC row exists, so a 0,0 row is added beside the two coded ones. The deletion above compares
  // with IS NOT DISTINCT FROM because a null centre or CBC must match a null; with a plain equals
  // sign such a combination would be written twice.
  Exec(Query, {QStringLiteral("INSERT INTO buhost (Plan_Id,Path,BudCode,CBC,Reg,DateClose,DebBeg,CreBeg)"),
               QStringLiteral("SELECT ") + plan + QStringLiteral(",Path,BudCode,CBC,Reg,") + date + QStringLiteral(",0,0"),
               QStringLiteral("FROM ") + cosgu});
}

}  // namespace

void EnsureCloseMark(TAmbQuery* Query, const QString& PlanId, TDateTime DateClose) {
  // The row with path '_' carries no balance. It keeps the closing date present in buhost even
  // when no account has anything to store, and NOT EXISTS makes a repeated call harmless.
  Exec(Query, {QStringLiteral("INSERT INTO buhost (Plan_Id,Path,DateClose)"),
               QStringLiteral("SELECT ") + Q(PlanId) + QStringLiteral(",'_',") + D(DateClose),
               QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM buhost WHERE Plan_Id=") + Q(PlanId) + QStringLiteral(" AND DateClose=") +
                   D(DateClose) + QStringLiteral(" AND Path='_')")});
}

bool ClosePeriod() {
  TDateTime day = TDateTime::Today();
  if (!InputRequiredDate(QStringLiteral("Закрытие периода"), day)) return false;
  return ClosePeriodAt(day);
}

bool ClosePeriodAt(TDateTime Day) {
  // The time of day is cut off, and the closing is dated the next day: 31.03.2026 15:40 gives day
  // 31.03 and dateClose 01.04, whose opening balances are the closing ones of 31.03.
  const TDateTime day(double(Day.DayNumber()));
  const TDateTime dateClose = day.AddDays(1);
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Asked before the log opens; asked again under the lock.
  if (LastCloseDate(q.get()) > day) {
    ShowMessage(kLater);
    return false;
  }
  const QString acc = TBuhOstCalc::TempTableName(kAccClose);
  // Declared outside the transaction so that the cleanup can still ask the calculator for the name
  // of its COSGU table. It stays null if the work stops before the calculation.
  std::unique_ptr<TBuhOstCalc> calc;
  bool later = false;
  TGridMessage::Start(QStringLiteral("Закрытие периода"), true, false, true);
  try {
    const bool done = InChartTransaction(q.get(), [&] {
      // Another workstation may have closed a period between the first check and the lock. The
      // flag carries the refusal out, so the message box waits for the user after the transaction
      // has ended and not while the chart is locked.
      if (LastCloseDate(q.get()) > day) {
        later = true;
        return false;
      }
      // A temporary table lives as long as the session, so one left from an earlier run would make
      // CREATE fail.
      Exec(q.get(), {QStringLiteral("DROP TABLE IF EXISTS ") + acc + QLatin1Char(';'),
                     QStringLiteral("CREATE TEMP TABLE ") + acc + QStringLiteral(" (") + BalanceTableColumnsSql() + QStringLiteral(");"),
                     QStringLiteral("CREATE INDEX ON ") + acc + QStringLiteral(" (Path)")});
      // The table is seeded with each account and budget pair, so 3 accounts and 2 budgets give 6
      // rows. Accounts with TypeSub 1 are left out, and a null TypeSub counts as 0.
      TGridMessage::AddLine(QStringLiteral("Считываем счета"));
      // Every leaf account of the chart for every budget.
      Exec(q.get(), {QStringLiteral("INSERT INTO ") + acc + QStringLiteral(" (Path,BudCode)"),
                     QStringLiteral("SELECT DISTINCT COALESCE(Acc.Path,''),Bud.Id"), QStringLiteral("FROM buhplan Acc CROSS JOIN BuhSrcFin Bud"),
                     QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")) + QStringLiteral(" AND COALESCE(Acc.TypeSub,0)<>1")});
      calc = std::make_unique<TBuhOstCalc>();
      calc->ShowProgress = true;
      calc->TableName = kAccClose;
      calc->SrcFinSet.clear();
      TBuhSection* s = BuhSection();
      calc->ByCbc = s ? s->HasOstCBC() : true;
      calc->CouNo = 0;
      calc->CouFilter = nullptr;
      calc->ByReg = true;
      calc->IgnoreRptDel = true;
      // Both ends are the same date, since opening balances are wanted and not the turnover of a
      // range.
      calc->DateBeg = dateClose;
      calc->DateEnd = dateClose;
      calc->Parts = 1;
      calc->Calculate();
      // The COSGU table is created and filled after the main calculation, and WriteBalances needs
      // both tables complete.
      calc->CreateCosguTable();
      calc->IndexCosguTable();
      calc->CalcCosgu(true);
      WriteBalances(q.get(), *calc, dateClose);
      EnsureCloseMark(q.get(), CurrentPlanId(), dateClose);
      TGridMessage::AddLine(QStringLiteral("Расчет закончен"));
      AddHistory(q.get(), dateClose, 1);
      return true;
    });
    // The temporary tables survive a commit, so they are dropped by hand on success too.
    if (calc) DropTableQuiet(q.get(), TBuhOstCalc::TempTableName(calc->CosguTable));
    DropTableQuiet(q.get(), acc);
    if (later) {
      TGridMessage::FreeLog();
      ShowMessage(kLater);
      return false;
    }
    TGridMessage::Finish();
    return done;
  } catch (...) {
    // The transaction is gone already; the tables may outlive it only when made before it.
    if (calc) DropTableQuiet(q.get(), TBuhOstCalc::TempTableName(calc->CosguTable));
    DropTableQuiet(q.get(), acc);
    TGridMessage::FreeLog();
    // The error goes on to the caller once the tables and the log are cleared away.
    throw;
  }
}

bool DeleteClosing(TDateTime Date) {
  if (Date == TDateTime()) return false;
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  const QString plan = CurrentPlanId();
  return InChartTransaction(q.get(), [&] {
    q->Close();
    // MAX returns one row holding null when nothing matches, so the null test below is the one
    // that detects a sole closing. The date found is the latest other closing: with 01.01 and
    // 01.04 stored, deleting 01.04 gives 01.01, and deleting 01.01 gives 01.04.
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT MAX(DateClose) FROM buhost"),
                                  QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND DateClose<>") + D(Date)});
    const TDateTime prev = q->IsEmpty() || q->Fields(0)->IsNull() ? TDateTime() : q->Fields(0)->AsDateTime();
    q->Close();
    // The only closing of a chart is where every calculation starts: it stays.
    if (prev == TDateTime()) return false;
    Exec(q.get(), {QStringLiteral("DELETE FROM buhost"),
                   QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND DateClose=") + D(Date)});
    // If no row had this date, nothing was deleted, so neither a mark nor a history entry is
    // written.
    if (q->RowsAffected() == 0) return false;
    // The closing that remains must have its own mark row, which is added if it has none.
    EnsureCloseMark(q.get(), plan, prev);
    AddHistory(q.get(), Date, 3);
    return true;
  });
}

// Date is the starting position of the list on entry and the chosen closing on return. It is left
// unchanged when the user picks nothing.
bool SelectClosingToDelete(TDateTime& Date) {
  TGridDateClose list;
  list.StartDate = Date;
  Variant key;
  if (!list.ExecuteSelect(key) || key.IsEmptyOrNull()) return false;
  Date = key.ToDateTime();
  return true;
}
