/*
 * Turns the chosen movement lines into accounting entries, one chosen sum per line. The dialog's
 * list and the posting share one numbering of sums: MovePostSumList offers "text;index", and
 * MovePostSum computes the amount for that index. PostMoveLines reads the lines in one query,
 * keeps those of the own centre, refuses the whole run if a kept line has no budget, and only then
 * writes. A non-zero HboCode sends each line through the template routine; otherwise a single
 * debit/credit row goes straight into BUHPROV.
 */
#include "MovePosting.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "MfUtils.h"
#include "Prompter.h"
#include "RefDepend.h"
#include "SqlUtils.h"

#include <QtCore/QHash>

namespace {

// One movement line as read from the database. Reg is the centre of the line's document, 0 when
// there is no document row; Budget is what MoveBudCode picks from the credit and debit budgets for
// the line's FlgDir, and 0 means not determined.
struct TLine {
  int Key = 0;
  int FlgDir = 0;
  int Budget = 0;
  int Reg = 0;
  QString DocNum;
  TDateTime DocDate;
  Currency KrCost;
  Currency KrLoss;
};

// The index is a contract with MovePostSum: a case added or moved here has to change there too, or
// the dialog shows one sum and another is posted.
QString SumText(int Index) {
  switch (Index) {
    case 0: return QStringLiteral("Сумма документа");
    // The rate stands as it was set: 18 % of the document's sum.
    case 1: return QStringLiteral("18% на сумму документа");
    case 2: return QStringLiteral("Сумма износа");
    case 3: return QStringLiteral("Остаточная стоимость");
    default: return QString();
  }
}

// Blank text becomes NULL rather than an empty string, so an account or code left empty in the
// dialog is stored as absent.
QString Str(const QString& S) { return S.trimmed().isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(S.trimmed()); }

}  // namespace

QStringList MovePostSumList(int FlgDir) {
  // An unknown FlgDir leaves the count at 0 and gives an empty list. Kind 2 stops before index 3,
  // so the residual value is not offered for it.
  int count = 0;
  if (FlgDir == 1 || FlgDir == 3) count = 4;
  else if (FlgDir == 2) count = 3;
  QStringList list;
  for (int i = 0; i < count; ++i) list << SumText(i) + QLatin1Char(';') + QString::number(i);
  return list;
}

// An index outside 0 to 3 gives a zero amount. For index 1 the raw value counts 1/10000 of a
// rouble: a cost of 10.03 is 100300, times 18 is 1805400, divided by 10000 is 180.54, rounded to
// 181 kopecks, and times 100 is raw 18100, or 1.81. The 128-bit product keeps large costs from
// overflowing before the division.
Currency MovePostSum(int SumIndex, Currency KrCost, Currency KrLoss) {
  switch (SumIndex) {
    case 0: return KrCost;
    // 18 % to the kopeck, rounded once.
    case 1: return Currency::FromRaw(std::int64_t(amb::DivRound(static_cast<__int128>(KrCost.Raw()) * 18, 10000, TRoundMode::HalfAway)) * 100);
    case 2: return KrLoss;
    case 3: return KrCost - KrLoss;
    default: return Currency();
  }
}

int PostMoveLines(const TMovePostChoice& Choice, const QList<int>& LineKeys) {
  if (LineKeys.isEmpty()) return 0;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QStringList keys;
  for (int k : LineKeys) keys << QString::number(k);
  // The result is read by position below, so the order of the nine columns must match the
  // Fields(n) calls.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT m.i_key, COALESCE(m.FlgDir,0), COALESCE(m.KrBudCode,0), COALESCE(m.DbBudCode,0), COALESCE(d.Reg,0),"
                                " m.DocNum, m.DocDate, COALESCE(m.KrCost,0), COALESCE(m.KrLoss,0)"),
                 QStringLiteral("FROM MFMove m LEFT OUTER JOIN MfMoveDoc d ON d.i_key=m.DocCode WHERE m.i_key IN (") + keys.join(QLatin1Char(',')) +
                     QLatin1Char(')')});
  QHash<int, TLine> byKey;
  for (q.First(); !q.Eof(); q.Next()) {
    TLine l;
    l.Key = q.Fields(0)->AsInteger();
    l.FlgDir = q.Fields(1)->AsInteger();
    l.Budget = MoveBudCode(l.FlgDir, q.Fields(2)->AsInteger(), q.Fields(3)->AsInteger());
    l.Reg = q.Fields(4)->AsInteger();
    l.DocNum = q.Fields(5)->AsString().trimmed();
    l.DocDate = q.Fields(6)->IsNull() ? TDateTime() : q.Fields(6)->AsDateTime();
    l.KrCost = q.Fields(7)->AsCurrency();
    l.KrLoss = q.Fields(8)->AsCurrency();
    byKey.insert(l.Key, l);
  }
  q.Close();
  // The query has no ORDER BY; walking LineKeys again restores the caller's order. Keys that were
  // not found and lines of other centres drop out here, before the budget check, so they cannot
  // block the run.
  QList<TLine> lines;
  for (int k : LineKeys)
    if (byKey.contains(k) && byKey.value(k).Reg == OwnCouNo()) lines << byKey.value(k);
  // A line without budget would leave the document half posted: nothing is written then.
  for (const TLine& l : lines)
    if (l.Budget == 0) {
      ShowMessage(QStringLiteral("Не определен бюджет"));
      return 0;
    }
  QString comm;
  // The entry text for a plain account pair is "debit name-credit name" from the current chart. It
  // depends only on the choice, so it is fetched once for all lines. An account that is not found
  // contributes an empty part instead of making the whole text NULL.
  if (Choice.HboCode == 0) {
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT COALESCE((SELECT Name FROM buhplan WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) +
                   QStringLiteral(" AND Path=") + SqlStrLiteral(Choice.Deb.trimmed()) + QStringLiteral("),'') || '-' || COALESCE((SELECT Name FROM buhplan WHERE ") +
                   PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND Path=") + SqlStrLiteral(Choice.Cre.trimmed()) +
                   QStringLiteral("),'')")});
    comm = q.Fields(0)->AsString();
    q.Close();
  }
  int posted = 0;
  for (const TLine& l : lines) {
    const Currency sum = MovePostSum(Choice.SumIndex, l.KrCost, l.KrLoss);
    if (Choice.HboCode != 0) {
      // The template routine prepares its entries (with its correction window) and writes them in
      // one transaction of its own.
      if (PostEntriesByTemplate(l.DocNum, QStringLiteral("mfmove"), l.Key, l.DocDate, Choice.DateReg, QStringLiteral("mfmove"), l.Key, sum,
                                Choice.Deb.trimmed(), Choice.Cre.trimmed(), Choice.ZhoCode, Choice.HboCode, l.Budget, Choice.DebCBC,
                                Choice.CreCBC, Choice.DebCOSGU, Choice.CreCOSGU, l.Reg, true) != 0)
        ++posted;
      continue;
    }
    // Each line commits on its own, so a failure at a later line leaves the entries of earlier
    // lines in place. The statement from ChartLockSql runs first and inside the same transaction
    // as the insert.
    RunInTransaction(&q, [&] {
      q.Close();
      RunQueryLines(&q, true, {ChartLockSql(false)});
      q.Close();
      // The column list and the values must stay in step. The line's key goes into both Doc_ID and
      // HDoc_ID with the table name 'mfmove'; the payment notice finds its entries by the
      // HTable_Id and HDoc_ID pair. The number is cut to 10 characters and the text to 255.
      RunQueryLines(&q, false,
                    {QStringLiteral("INSERT INTO BUHPROV (DateReg, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, NumDoc, Comm, Sign, Value,"
                                    " Table_Id, HTable_Id, ZhoCode, DateDoc, OperDocCode, SumPrv, Doc_ID, HDoc_ID, BudCode, Reg, DebReg, CreReg, Plan_Id)"),
                     QStringLiteral("VALUES (") + SqlDateLiteral(Choice.DateReg) + QLatin1Char(',') + Str(Choice.Deb) + QLatin1Char(',') +
                         Str(Choice.Cre) + QLatin1Char(',') + Str(Choice.DebCBC) + QLatin1Char(',') + Str(Choice.DebCOSGU) + QLatin1Char(',') +
                         Str(Choice.CreCBC) + QLatin1Char(',') + Str(Choice.CreCOSGU) + QLatin1Char(',') + SqlStrLiteral(l.DocNum.left(10)) +
                         QLatin1Char(',') + SqlStrLiteral(comm.left(255)) + QStringLiteral(",'=',0,'mfmove','mfmove',") +
                         SqlIntLiteral(Choice.ZhoCode) + QLatin1Char(',') + (l.DocDate.IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(l.DocDate)) +
                         QStringLiteral(",0,") + SqlCurrLiteral(sum) + QLatin1Char(',') + SqlIntLiteral(l.Key) + QLatin1Char(',') +
                         SqlIntLiteral(l.Key) + QLatin1Char(',') + SqlIntLiteral(l.Budget) + QLatin1Char(',') + SqlIntLiteral(l.Reg) +
                         QLatin1Char(',') + SqlIntLiteral(l.Reg) + QLatin1Char(',') + SqlIntLiteral(l.Reg) + QLatin1Char(',') +
                         SqlStrLiteral(CurrentPlanId()) + QLatin1Char(')')});
    });
    ++posted;
  }
  return posted;
}
