/*
 * Computes the next number of a cash order and the lock text of the series that number belongs to.
 * The same order fields choose the rows a number is counted from and the parts of the lock text,
 * so the filters in the SQL and OrderSeriesKey have to change together. To store a number, a
 * caller opens a transaction, takes LockOrderSeries and then calls NextOrderNumber on the same
 * connection. Without the lock two sessions can read the same maximum and get the same number.
 */
#include "KasNumbering.h"

#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "FldRec.h"
#include "SqlUtils.h"

#include <libpq-fe.h>

namespace {

// The posted orders' year, 0 for an unposted order or one without a registration date.
int SeriesYear(const TFldsRec& Order) {
  // A result of 0 drops the year filter in AdvanceSql, so unposted orders are numbered in one run
  // across years.
  if (FieldIntOf(Order, "Stat") != 0) return 0;
  const TFldRec* f = Order.FindField(QStringLiteral("DateReg"));
  if (!f || f->IsNull()) return 0;
  const TDateTime d = f->GetAsDateTime();
  return d.IsZero() ? 0 : d.Year();
}

bool NoNumber(const TFldsRec& Order, const TKasNumbering& Rule) {
  return !Rule.TillRule && Rule.BySrcFin && FieldIntOf(Order, "SrcFin") == 0;
}

int Direction(const TFldsRec& Order) { return FieldIntOf(Order, "FlgDir") != 0 ? 1 : 0; }

QString AdvanceSql(const TFldsRec& Order, const TKasNumbering& Rule) {
  // Numbers 1, 2 and 5 give 6, since gaps are not refilled, and an empty series gives 1. The
  // order's own row is left out: if it already holds the highest number, 7, it gets 7 again and
  // not 8.
  QStringList sql{QStringLiteral("SELECT COALESCE(MAX(numdoc),0)+1 FROM KASSORDER"),
                  QStringLiteral("WHERE COALESCE(flgdir,0)=") + SqlIntLiteral(Direction(Order)),
                  QStringLiteral("AND COALESCE(Stat,0)=") + SqlIntLiteral(FieldIntOf(Order, "Stat")),
                  QStringLiteral("AND code<>") + SqlIntLiteral(FieldIntOf(Order, "Code"))};
  // The range is half-open, so an order registered at any time on 31 December still falls in its
  // year.
  if (const int year = SeriesYear(Order))
    sql << QStringLiteral("AND DateReg>=") + SqlDateLiteral(TDateTime::EncodeDate(year, 1, 1)) +
               QStringLiteral(" AND DateReg<") + SqlDateLiteral(TDateTime::EncodeDate(year + 1, 1, 1));
  sql << QStringLiteral("AND COALESCE(BudCode,0)=") + SqlIntLiteral(FieldIntOf(Order, "BudCode"));
  // Source 1 has a series of its own and the other values share a second one: orders with sources
  // 2 and 3 continue the same run.
  if (Rule.BySrcFin)
    sql << (FieldIntOf(Order, "SrcFin") == 1 ? QStringLiteral("AND SrcFin=1") : QStringLiteral("AND COALESCE(SrcFin,0)<>1"));
  sql << QStringLiteral("AND COALESCE(RegCode,0)=") + SqlIntLiteral(Rule.OwnCou);
  return sql.join(QLatin1Char('\n'));
}

// After the last created order of the series, on to the first number none of its orders holds:
// orders created out of their numbers' order must not hand out a taken one.
QString TillSql(const TFldsRec& Order, const TKasNumbering& Rule) {
  // If the numbers in order of creation are 5, 7, 6, the search starts at 6+1=7. The candidates
  // are 7 and, from the taken 7, 8; since 7 is held, 8 is returned. The smallest free number is
  // either the start or one past a taken number, so no other candidates are needed.
  return QStringList{QStringLiteral("WITH s AS (SELECT code, COALESCE(numdoc,0) AS n FROM KASSORDER"),
                     QStringLiteral("WHERE COALESCE(flgdir,0)=") + SqlIntLiteral(Direction(Order)),
                     QStringLiteral("AND COALESCE(Stat,0)=") + SqlIntLiteral(FieldIntOf(Order, "Stat")),
                     QStringLiteral("AND code<>") + SqlIntLiteral(FieldIntOf(Order, "Code")),
                     QStringLiteral("AND COALESCE(RegCode,0)=") + SqlIntLiteral(Rule.OwnCou) + QLatin1Char(')'),
                     QStringLiteral(", f AS (SELECT COALESCE((SELECT n FROM s ORDER BY code DESC LIMIT 1),0)+1 AS n)"),
                     QStringLiteral("SELECT MIN(c.n) FROM (SELECT n FROM f UNION SELECT s.n+1 FROM s, f WHERE s.n>=f.n) c"),
                     QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM s WHERE s.n=c.n)")}
      .join(QLatin1Char('\n'));
}

}  // namespace

int NextOrderNumber(TAmbQuery* Query, const TFldsRec& Order, const TKasNumbering& Rule) {
  if (NoNumber(Order, Rule)) return 0;
  Query->Close();
  RunQueryLines(Query, true, {Rule.TillRule ? TillSql(Order, Rule) : AdvanceSql(Order, Rule)});
  const int n = Query->IsEmpty() ? 1 : Query->Fields(0)->AsInteger();
  Query->Close();
  return n;
}

QString OrderSeriesKey(const TFldsRec& Order, const TKasNumbering& Rule) {
  if (NoNumber(Order, Rule)) return QString();
  // A posted advance order gives, for example, "kassorder advance 0 0 5 2024 3 src1": direction,
  // state, centre, year, budget, source. The till rule stops after the centre, as TillSql filters
  // by nothing more.
  QStringList parts{QStringLiteral("kassorder"), Rule.TillRule ? QStringLiteral("till") : QStringLiteral("advance"),
                    QString::number(Direction(Order)), QString::number(FieldIntOf(Order, "Stat")), QString::number(Rule.OwnCou)};
  if (!Rule.TillRule) {
    parts << QString::number(SeriesYear(Order)) << QString::number(FieldIntOf(Order, "BudCode"));
    if (Rule.BySrcFin) parts << (FieldIntOf(Order, "SrcFin") == 1 ? QStringLiteral("src1") : QStringLiteral("src*"));
  }
  return parts.join(QLatin1Char(' '));
}

void LockOrderSeries(TAmbQuery* Query, const TFldsRec& Order, const TKasNumbering& Rule) {
  const QString key = OrderSeriesKey(Order, Rule);
  // An order that gets no number has nothing to serialise, so it is let through even without a
  // transaction.
  if (key.isEmpty()) return;
  TAmbVirtualDatabase* db = Query->Connection();
  // In autocommit the lock would end with its own statement, before the number is read. A
  // transaction already in error is refused too.
  if (!db || !db->Handle() || PQtransactionStatus(db->Handle()) != PQTRANS_INTRANS)
    throw EAmbError(QStringLiteral("LockOrderSeries needs an open transaction"));
  Query->Close();
  RunQueryLines(Query, false, {QStringLiteral("SELECT AmbSerialize(") + SqlStrLiteral(key) + QStringLiteral(");")});
  Query->Close();
}
