/*
 * Composes the SQL that replaces the operation documents and entries of a distribution document
 * and runs it on the database. Both rebuild calls check the date, then build a list of statements
 * in a fixed order: the delete first, the inserts next and the centre stamp last. RunRebuild
 * executes that list in one transaction under the chart lock and checks the date again there. One
 * line can be rebuilt with the same statements, narrowed by its key. The remaining functions count
 * or update entries in BUHPROV and have the database function mf_shz_fill build document lines.
 */
#include "ShzPostings.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefDepend.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <memory>

namespace {

QString S(const QString& V) { return SqlStrLiteral(V); }
QString N(int V) { return SqlIntLiteral(V); }

// Asks the section of the running application when there is one. Otherwise a default-built section
// on the stack does the same check, so the date is tested in both cases.
bool DateOpen(int Budget, const QString& Caption, TDateTime Date) {
  if (TBuhSection* s = BuhSection()) return s->CheckDateOpen(Budget, Caption, Date);
  TBuhSection plain;
  return plain.CheckDateOpen(Budget, Caption, Date);
}

// LineKey 0 means the whole document. With DocKey 12 and LineKey 0 the condition is the header
// table and HDoc_Id=12, while LineKey 5 adds the line table and Doc_Id=5. Reg, DebReg and CreReg
// receive the same centre number.
QString OwnCentreUpdate(int DocKey, int LineKey) {
  const QString own = N(OwnCouNo());
  QString sql = QStringLiteral("UPDATE BUHPROV SET Reg=") + own + QStringLiteral(",DebReg=") + own + QStringLiteral(",CreReg=") + own +
                QStringLiteral(" WHERE lower(HTable_Id)=") + S(kShzHdrTable) + QStringLiteral(" AND HDoc_Id=") + N(DocKey);
  if (LineKey != 0) sql += QStringLiteral(" AND lower(Table_Id)=") + S(kShzLstTable) + QStringLiteral(" AND Doc_Id=") + N(LineKey);
  return sql + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QLatin1Char(';');
}

// Uses the same keys and the same meaning of LineKey 0 as OwnCentreUpdate. The two conditions have
// to stay alike, or the stamp would reach other rows than those replaced.
QString OperDocDelete(int DocKey, int LineKey) {
  QString sql = QStringLiteral("DELETE FROM BuhOperDoc WHERE lower(HTable_Id)=") + S(kShzHdrTable) + QStringLiteral(" AND HDoc_Id=") + N(DocKey);
  if (LineKey != 0) sql += QStringLiteral(" AND lower(Table_Id)=") + S(kShzLstTable) + QStringLiteral(" AND Doc_Id=") + N(LineKey);
  return sql + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QLatin1Char(';');
}

// Reads the first column of the first row, and a result without rows counts as 0.
int CountRows(const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {Sql});
  const int n = q.Eof() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  return n;
}

// One query object runs several statements in turn, so it is closed before the next one.
void Run(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  RunQueryLines(&Q, false, Lines);
}

// The postings statements of a rebuild under the chart's shared lock, all in one transaction; a
// closing that came in meanwhile is seen under the lock and stops the rebuild. False then.
bool RunRebuild(TAmbQuery& Q, const QStringList& Lines, int Budget, TDateTime Date) {
  try {
    RunInTransaction(&Q, [&] {
      Run(Q, {ChartLockSql(false) + QLatin1Char(';')});
      // The throw leaves the lambda before Lines are run, and the catch below turns it into false.
      // Other exceptions pass on to the caller.
      if (!DateOpen(Budget, QStringLiteral("Дата документа"), Date)) throw EAbort();
      Run(Q, Lines);
    });
  } catch (const EAbort&) {
    return false;
  }
  return true;
}

}  // namespace

QString OperDocInsertSql(int BudCode, int DocKey, int LineKey, Currency Sum, TDateTime Date, const QString& NumDoc, int CostCode) {
  // A zero date is written as NULL, in DateDoc and DateReg alike.
  const QString date = Date.IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(Date);
  // The SELECT list is matched to the columns by position, so a column added above needs its value
  // at the same place below. The number is trimmed before it is cut: " 123456789012 " becomes
  // "1234567890". The sum is rounded to two places, halves away from zero, so 10.005 becomes
  // 10.01.
  QStringList l{QStringLiteral("INSERT INTO BuhOperDoc("),
                QStringLiteral("Plan_Id,BudCode,Place,Shuser,"),
                QStringLiteral("NumDoc,DateDoc,DateReg,SumDoc,Comm,"),
                QStringLiteral("Doc_Id,Table_Id,HDoc_Id,HTable_Id,"),
                QStringLiteral("Deb,Cre,OperCode"),
                QStringLiteral(") SELECT"),
                S(CurrentPlanId()) + QLatin1Char(','),
                N(BudCode) + QLatin1Char(','),
                S(CurrentPlace().left(8)) + QLatin1Char(','),
                S(CurrentLoginName().left(8)) + QLatin1Char(','),
                S(NumDoc.trimmed().left(10)) + QLatin1Char(','),
                date + QLatin1Char(','),
                date + QLatin1Char(','),
                SqlCurrLiteral(Sum.Round(2, TRoundMode::HalfAway)) + QLatin1Char(','),
                S(QStringLiteral("ШПЗ: ") + QString::number(CostCode)) + QLatin1Char(','),
                N(LineKey) + QLatin1Char(','),
                S(kShzLstTable) + QLatin1Char(','),
                N(DocKey) + QLatin1Char(','),
                S(kShzHdrTable) + QLatin1Char(','),
                QStringLiteral("Shz.Account,Shz.Account,Ort.Code"),
                QStringLiteral("FROM BuhShz Shz, buhoperref Ort"),
                QStringLiteral("WHERE Shz.Code=") + N(CostCode),
                QStringLiteral("AND Ort.dref_id=Shz.Code"),
                QStringLiteral("AND lower(Ort.dtable_id)=") + S(kShzLstTable),
                QStringLiteral("AND lower(Ort.Table_Id)=") + S(QStringLiteral("buhshz")),
                QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Ort.Plan_Id")) + QLatin1Char(';')};
  return l.join(QLatin1Char('\n'));
}

bool RebuildDocumentPostings(TAmbQuery* Query, int DocKey, const QString& NumDoc, TDateTime Date) {
  const int budget = CurrentBudCode();
  if (budget == 0) {
    ShowMessage(QStringLiteral("Не выбран бюджет"));
    return false;
  }
  // The period is checked here for the current budget, although the inserts below carry the budget
  // code of their own line.
  if (!DateOpen(budget, QStringLiteral("Дата документа"), Date) || DocKey <= 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(Query ? Query->DatabaseName() : CurrentDatabaseName());
  // The fields are read by position below: 0 is the line key, 1 the cost code, 2 the budget and 3
  // the sum.
  RunQueryLines(&q, true, {QStringLiteral("SELECT i_Key,Shz,BudCode,ResSum FROM MfShzLst WHERE HdrCode=") + N(DocKey) +
                           QStringLiteral(" ORDER BY Shz,i_Key")});
  // The delete is only queued here. Nothing is executed before RunRebuild, which is why the return
  // for a document without lines leaves its old rows in place.
  QStringList lines{OperDocDelete(DocKey, 0)};
  bool any = false;
  for (; !q.Eof(); q.Next()) {
    any = true;
    lines << OperDocInsertSql(q.Fields(2)->AsInteger(), DocKey, q.Fields(0)->AsInteger(), q.Fields(3)->AsCurrency(), Date, NumDoc,
                              q.Fields(1)->AsInteger());
  }
  q.Close();
  // A document without lines keeps what it has.
  if (!any) return false;
  // The stamp has to follow the inserts, because an UPDATE reaches only rows that exist when it
  // runs.
  lines << OwnCentreUpdate(DocKey, 0);
  return RunRebuild(q, lines, budget, Date);
}

// The period is checked for the BudCode passed in, not for the current budget, and no budget has
// to be selected. A key of zero or less is refused, which matters because LineKey 0 would widen
// the delete to the whole document.
bool RebuildLinePostings(int LineKey, int DocKey, int CostCode, TDateTime Date, const QString& NumDoc, Currency Sum, int BudCode) {
  if (!DateOpen(BudCode, QStringLiteral("Дата документа"), Date) || DocKey <= 0 || LineKey <= 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  return RunRebuild(q, {OperDocDelete(DocKey, LineKey), OperDocInsertSql(BudCode, DocKey, LineKey, Sum, Date, NumDoc, CostCode),
                        OwnCentreUpdate(DocKey, LineKey)},
                    BudCode, Date);
}

bool ShzLineHasPostings(int LineKey) {
  return CountRows(QStringLiteral("SELECT COUNT(*) FROM BUHPROV WHERE lower(Table_Id)=") + S(kShzLstTable) +
                   QStringLiteral(" AND Doc_Id=") + N(LineKey)) > 0;
}

bool ShzDocHasPostings(int DocKey) {
  return CountRows(QStringLiteral("SELECT COUNT(*) FROM BUHPROV WHERE lower(HTable_Id)=") + S(kShzHdrTable) +
                   QStringLiteral(" AND HDoc_Id=") + N(DocKey)) > 0;
}

// Field and Value go into the statement unchanged, so a text value must arrive already quoted. The
// answer comes from a separate count with the same condition.
bool UpdateShzDocEntries(int DocKey, const QString& Field, const QString& Value) {
  const QString where = QStringLiteral(" WHERE HDoc_Id=") + N(DocKey) + QStringLiteral(" AND lower(HTable_Id)=") + S(kShzHdrTable);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, false, {QStringLiteral("UPDATE BUHPROV SET ") + Field + QLatin1Char('=') + Value + where + QLatin1Char(';')});
  q.Close();
  RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM BUHPROV") + where});
  const bool any = !q.Eof() && q.Fields(0)->AsInteger() != 0;
  q.Close();
  return any;
}

int FillShzDocument(TAmbQuery* Query, int DocKey, const QList<int>& Codes, bool NullCode) {
  QString cond;
  if (!Codes.isEmpty() || NullCode) {
    // Codes {3, 7} with NullCode give "WHERE Shz IN (3,7) OR Shz IS NULL". NullCode alone takes
    // just the rows without a cost code, and with neither there is no WHERE, so the whole
    // temporary table is taken.
    QStringList parts;
    if (!Codes.isEmpty()) {
      QStringList keys;
      for (int c : Codes) keys << N(c);
      parts << QStringLiteral("Shz IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (NullCode) parts << QStringLiteral("Shz IS NULL");
    cond = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" OR "));
  }
  TAmbQuery q;
  q.SetDatabaseName(Query ? Query->DatabaseName() : CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT mf_shz_fill(") + N(DocKey) +
                           QStringLiteral(", ARRAY(SELECT LossKey FROM tmp_TmpShzLst") + cond + QStringLiteral("))")});
  const int made = q.Eof() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  return made;
}
