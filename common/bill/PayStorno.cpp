/*
 * Writes a payment's reversal as a negated copy of its row, its allocations and its entries, all
 * in one transaction. The payment row is locked and checked first; then its SumStr is refreshed
 * and the row copied, because the copy takes its negated values from the row as stored. The copied
 * allocations need the copy's key, and their entries need the keys of those allocations, which
 * fixes the rest of the order.
 */
#include "PayStorno.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilRecords.h"
#include "BuhPosting.h"
#include "Currency.h"
#include "DataSet.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <libpq-fe.h>
#include <tuple>
#include <utility>
#include <vector>

namespace {

void Run(TAmbQuery* Query, const QStringList& Lines, bool Open = false) {
  Query->Close();
  RunQueryLines(Query, Open, Lines);
}

// The copy of the payment row: every column of the payment, the named ones replaced.
QStringList CopySql(const QString& Database, int KeyPay, TDateTime Date) {
  TPayRec rec(Database);
  const QString k = SqlIntLiteral(KeyPay);
  // The values are SQL expressions over the row being copied. KeyGroup points the copy at its
  // original and FlgSts 1 marks it as a storno, which is what StornoPayment looks for when it
  // refuses a second one.
  const std::vector<std::pair<QString, QString>> fixed{
      {QStringLiteral("DateReg"), SqlDateLiteral(Date)},
      {QStringLiteral("SumStr"), QStringLiteral("-COALESCE(SumStr,0)")},
      {QStringLiteral("SumPrc"), QStringLiteral("-COALESCE(SumPrc,0)")},
      {QStringLiteral("SumPay"), QStringLiteral("-COALESCE(SumPay,0)")},
      {QStringLiteral("TaxPaySum"), QStringLiteral("-TaxPaySum")},
      {QStringLiteral("KeyGroup"), k},
      {QStringLiteral("FlgSts"), QStringLiteral("1")}};
  QStringList names, values;
  for (const auto& [name, value] : fixed) {
    names << name;
    values << value;
  }
  for (const TFldRec* f : rec.Fields()) {
    const QString& name = f->FieldName();
    // The key is left out so that the database assigns it. Fixed columns are skipped because
    // PostgreSQL rejects a column named twice in an INSERT.
    bool skip = name.compare(QLatin1String("keypay"), Qt::CaseInsensitive) == 0;
    for (const auto& [fixedName, value] : fixed) skip = skip || fixedName.compare(name, Qt::CaseInsensitive) == 0;
    if (skip) continue;
    names << name;
    values << name;
  }
  return {QStringLiteral("INSERT INTO pay(") + names.join(QLatin1Char(',')) + QLatin1Char(')'),
          QStringLiteral("SELECT ") + values.join(QLatin1Char(',')), QStringLiteral("FROM pay WHERE keypay=") + k,
          QStringLiteral("RETURNING keypay")};
}

// The part not allocated yet: a payment of 1000 with 700 allocated gives 300; its copy, with -1000
// and -700, gives -300.
QString SumStrFromRestSql(int KeyPay) {
  return QStringLiteral("UPDATE pay SET SumStr=COALESCE(SumPrc,0)-COALESCE(SumPay,0) WHERE keypay=") + SqlIntLiteral(KeyPay) + QLatin1Char(';');
}

}  // namespace

int StornoPayment(int KeyPay, TDateTime Date, const QString& DatabaseName) {
  const QString database = DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName;
  TAmbQuery q;
  q.SetDatabaseName(database);
  const QString k = SqlIntLiteral(KeyPay);
  QString refusal;
  const int copy = RunInTransaction(&q, [&] {
    // FOR UPDATE makes a second workstation wait here until the first has finished.
    Run(&q, {QStringLiteral("SELECT COALESCE(FlgSts,0) AS flgsts,COALESCE(SumStr,0) AS sumstr FROM pay WHERE keypay=") + k +
                 QStringLiteral(" FOR UPDATE")},
        true);
    const bool found = !q.IsEmpty();
    const int state = found ? q.FieldByName(QStringLiteral("flgsts"))->AsInteger() : 0;
    const Currency reversed = found ? q.FieldByName(QStringLiteral("sumstr"))->AsCurrency() : Currency();
    if (found && state == 1) {
      refusal = QStringLiteral("Это сторнирующая запись!");
    } else if (found && reversed.Abs() > Currency::FromRaw(100)) {
      refusal = QStringLiteral("Сумма сторно не ноль");
    } else if (found) {
      // A payment allocated whole keeps a reversed sum of 0; its storno copy tells. Read after
      // the lock, so a copy that another workstation has just committed is seen.
      Run(&q, {QStringLiteral("SELECT count(*) FROM pay WHERE KeyGroup=") + k + QStringLiteral(" AND FlgSts=1 AND keypay<>") + k}, true);
      if (q.Fields(0)->AsInteger() != 0) refusal = QStringLiteral("Сумма сторно не ноль");
    }
    // Nothing has been written so far, so 0 ends the transaction without effect. A missing payment
    // gives no message.
    if (!found || !refusal.isEmpty()) return 0;

    Run(&q, {ChartLockSql(false) + QLatin1Char(';'), SumStrFromRestSql(KeyPay)});
    Run(&q, CopySql(database, KeyPay, Date), true);
    const int made = q.Fields(0)->AsInteger();

    QStringList entries;
    StornoDocEntriesSql(entries, QStringLiteral("pay"), KeyPay, QStringLiteral("pay"), made, made, Date, Date);
    StornoDocEntriesSql(entries, QStringLiteral("PayTax"), KeyPay, QStringLiteral("pay"), made, made, Date, Date);
    Run(&q, {QStringLiteral("SELECT keylsp,keybill,COALESCE(sumpay,0) AS sumpay FROM listpay WHERE keypay=") + k + QStringLiteral(" ORDER BY keylsp")},
        true);
    // The allocations are read out in full first, because the calls below reuse the same query and
    // so close this result.
    std::vector<std::tuple<int, int, Currency>> allocations;
    for (q.First(); !q.Eof(); q.Next())
      allocations.emplace_back(q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger(), q.Fields(2)->AsCurrency());
    for (const auto& [key, bill, sum] : allocations) {
      // The allocation routine keeps the allocated sums of the copy and of the invoice.
      Run(&q, {QStringLiteral("SELECT Ambaddlistpay(") + SqlIntLiteral(bill) + QLatin1Char(',') + SqlIntLiteral(made) + QLatin1Char(',') +
                   SqlDateLiteral(Date) + QLatin1Char(',') + SqlCurrExactLiteral(-sum) + QLatin1Char(')')},
          true);
      StornoDocEntriesSql(entries, QStringLiteral("listpay"), key, QStringLiteral("pay"), made, q.Fields(0)->AsInteger(), Date, Date);
    }
    // SumStr is worked out again for both rows after the allocation calls, which can change the
    // sums it is derived from.
    entries << SumStrFromRestSql(made) << SumStrFromRestSql(KeyPay);
    Run(&q, entries);
    return made;
  });
  // Shown after the transaction has ended, so the row is not kept locked while the message is
  // open.
  if (!refusal.isEmpty()) ShowMessage(refusal);
  return copy;
}
