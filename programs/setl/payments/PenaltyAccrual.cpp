/*
 * Builds the accrual's two database calls: a look for a label already in use, and the server
 * function that does the accrual itself.
 */
#include "PenaltyAccrual.h"

#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "SqlUtils.h"

// Both sides are upper-cased, so "t1" finds "T1". The query is closed before returning, which
// leaves it free for the caller's next use.
bool PenaltyPacketExists(TAmbQuery* Query, const QString& Place, const QString& Packet, int CodePay) {
  QStringList lines{QStringLiteral("select distinct packet, codepay from bill"),
                    QStringLiteral("where upper(place) = upper(%1) and upper(packet) = upper(%2)")
                        .arg(SqlStrLiteral(Place), SqlStrLiteral(Packet))};
  if (CodePay != 0) lines << QStringLiteral("and codepay=%1").arg(CodePay);
  RunQueryLines(Query, true, lines);
  const bool found = !Query->IsEmpty();
  Query->Close();
  return found;
}

bool RunPenaltyAccrual(int MinMonth, int MinYear, int MaxMonth, int MaxYear, TDateTime DateBegin, TDateTime DateEnd,
                       TDateTime DateReg, const QString& Place, const QString& Packet, int CodePay) {
  // Budget 0 is sent when the program keeps no budget codes.
  const int budget = AgrSets().HasBudCode ? CurrentBudCode() : 0;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The first arg call takes nine strings, for %1 to %9; the second fills the markers left, %10
  // and %11.
  q.SQL().SetText(QStringLiteral("SELECT SetlPenaltyAccrual(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                      .arg(SqlIntLiteral(MinMonth), SqlIntLiteral(MinYear), SqlIntLiteral(MaxMonth), SqlIntLiteral(MaxYear),
                           SqlDateLiteral(DateBegin), SqlDateLiteral(DateEnd), SqlDateLiteral(DateReg), SqlStrLiteral(Place),
                           SqlStrLiteral(Packet))
                      .arg(SqlIntLiteral(CodePay), SqlIntLiteral(budget)));
  return TryRunQuery(&q, false);
}
