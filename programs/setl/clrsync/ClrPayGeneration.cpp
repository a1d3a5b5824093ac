/*
 * Turns lines of ClrPay into rows of pay and records in AmbTablesLink which line each payment came
 * from. GenerateClrPayments takes the lines one by one: it locks the line, checks payer, sum and
 * link, inserts the payment, links it and commits. The link is what stops a second payment, so
 * payment and link must stay in one transaction. The setters change payer or flag with a single
 * UPDATE over all ids. Ids reach the SQL only through ClrPayKeyLiteral.
 */
#include "ClrPayGeneration.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbError.h"
#include "Firm.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

#include <QtCore/QUuid>
#include <libpq-fe.h>

namespace {

// The same query object serves a whole run of statements, so it is closed before each. Open is for
// statements whose rows are read afterwards, INSERT with RETURNING included.
void Run(TAmbQuery& Query, const QStringList& Lines, bool Open = false) {
  Query.Close();
  RunQueryLines(&Query, Open, Lines);
}

// Throws on the first id that is no GUID, before any SQL is sent. An empty list would give "IN
// ()", which the server rejects, so the callers return early on it.
QString KeyList(const QStringList& Ids) {
  QStringList keys;
  for (const QString& id : Ids) keys << ClrPayKeyLiteral(id);
  return keys.join(QLatin1Char(','));
}

QString Database(const QString& Name) { return Name.isEmpty() ? CurrentDatabaseName() : Name; }

// The legal entity's code of a line, NULL when the line has no legal-entity payer.
const QLatin1String kLinePayer("CASE WHEN COALESCE(SprPay,0)=1 AND CodePay ~ '^ *[0-9]{1,9} *$' THEN trim(CodePay)::int END");

}  // namespace

// The header and the kinds of error are parted by a carriage return. NoPayer with AlreadyPaid of 2
// gives the header, the payer text and the text ending in 2.
QString TClrPayGenResult::Message() const {
  if (!NoPayer && !ZeroSum && AlreadyPaid == 0) return QString();
  QString text = QStringLiteral("Были ошибки:");
  if (NoPayer) text += QStringLiteral("\rне определен код плательщика");
  if (ZeroSum) text += QStringLiteral("\rнулевая сумма");
  if (AlreadyPaid > 0) text += QStringLiteral("\rплатеж уже создан: ") + QString::number(AlreadyPaid);
  return text;
}

QString ClrPayKeyLiteral(const QString& Id) {
  const QUuid uuid(Id.trimmed());
  // QUuid takes the text with or without braces. Text it cannot parse gives the null GUID, so the
  // all-zero GUID is refused as well.
  if (uuid.isNull()) throw EAmbError(QStringLiteral("Неверный ключ строки выписки: ") + Id);
  return SqlStrLiteral(uuid.toString(QUuid::WithoutBraces)) + QStringLiteral("::uuid");
}

TClrPayGenResult GenerateClrPayments(const QStringList& Ids, const TClrPayDefaults& Defaults, const QString& DatabaseName) {
  TClrPayGenResult result;
  TAmbQuery q;
  q.SetDatabaseName(Database(DatabaseName));
  // The current firm goes into both CodeSrc and CodeRec of the payment; the line's payer goes into
  // CodePay and CodeDst.
  const QString own = SqlIntLiteral(CurrentFirmCode());
  const QString table = SqlStrLiteral(ClrPayTableName());
  for (const QString& id : Ids) {
    // Built before BEGIN, so a bad key throws with no transaction open.
    const QString key = ClrPayKeyLiteral(id);
    try {
      Run(q, {QStringLiteral("BEGIN")});
      // The lock makes a second run on this line wait here for the first to commit.
      Run(q, {QStringLiteral("SELECT ") + kLinePayer + QStringLiteral(" AS payer, COALESCE(SumAll,0) AS sumall"),
              QStringLiteral("FROM ClrPay WHERE ID=") + key + QStringLiteral(" FOR UPDATE")},
          true);
      // A line that is gone is skipped without raising a flag or a count.
      const bool found = !q.IsEmpty();
      // The payer expression gives NULL unless SprPay is 1 and the code is one to nine digits,
      // spaces around it allowed: " 601 " gives 601, "12a" gives NULL. Nine digits fit the int
      // cast. Code 0 counts as no payer too.
      const bool payer = found && !q.FieldByName(QStringLiteral("payer"))->IsNull() &&
                         q.FieldByName(QStringLiteral("payer"))->AsInteger() != 0;
      const bool zero = found && q.FieldByName(QStringLiteral("sumall"))->AsCurrency() == Currency();
      // Counted in a statement of its own: one that waited for the lock keeps the snapshot from
      // before the other run's commit and would not see its link.
      bool linked = false;
      if (found) {
        Run(q, {QStringLiteral("SELECT count(*) FROM AmbTablesLink WHERE upper(SrcTBL)=upper(") + table + QStringLiteral(") AND SrcID=") + key},
            true);
        linked = q.Fields(0)->AsInteger() > 0;
      }
      if (!found || !payer || zero || linked) {
        Run(q, {QStringLiteral("ROLLBACK")});
        // Only the first reason is reported: a line with neither payer nor sum sets NoPayer alone.
        if (found && !payer) result.NoPayer = true;
        else if (zero) result.ZeroSum = true;
        else if (linked) ++result.AlreadyPaid;
        continue;
      }
      // Sum, number and dates are copied by the server from the locked line, and the document's
      // number and date each fill two columns. RETURNING hands back the new key, which the link
      // needs.
      Run(q, {QStringLiteral("INSERT INTO pay (FlgDir,CodeSrc,CodeRec,SprSrc,SprRec,CodeType,SrcFin,Comm,Place,"),
              QStringLiteral(" CodePay,CodeDst,SprPay,SprDst,SumPrc,NumRec,NumReg,DateRec,DateReg,BudCode)"),
              QStringLiteral("SELECT 0,") + own + QLatin1Char(',') + own + QStringLiteral(",1,1,") + SqlIntLiteral(Defaults.PayType) +
                  QLatin1Char(',') + (Defaults.HasSrcFin ? SqlIntLiteral(Defaults.SrcFin) : QStringLiteral("NULL")) + QLatin1Char(',') +
                  SqlStrLiteral(QStringLiteral("Электронный платеж")) + QLatin1Char(',') +
                  (Defaults.Place.isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(Defaults.Place)) + QLatin1Char(','),
              QStringLiteral(" ") + kLinePayer + QLatin1Char(',') + kLinePayer + QStringLiteral(",SprPay,SprPay,SumAll,DocNum,DocNum,DocDate,DocDate,") +
                  (Defaults.UseBudgets ? SqlIntLiteral(Defaults.BudCode) : QStringLiteral("NULL")),
              QStringLiteral("FROM ClrPay WHERE ID=") + key, QStringLiteral("RETURNING keypay")},
          true);
      const QString keypay = SqlIntLiteral(q.Fields(0)->AsInteger());
      // KeyGroup repeats the payment's own key, known only after the insert. The link row is what
      // the count above finds on a later run.
      Run(q, {QStringLiteral("UPDATE pay SET KeyGroup=keypay WHERE keypay=") + keypay + QLatin1Char(';'),
              QStringLiteral("INSERT INTO AmbTablesLink (Arm,SrcTBL,SrcID,DstTBL,DstCode) VALUES (") + SqlStrLiteral(CurArmLabel) +
                  QLatin1Char(',') + table + QLatin1Char(',') + key + QStringLiteral(",'pay',") + keypay + QStringLiteral(");")});
      Run(q, {QStringLiteral("COMMIT")});
      // Counted after COMMIT has succeeded, so a payment that was rolled back is not in the
      // number.
      ++result.Created;
    } catch (...) {
      // ROLLBACK can fail as well, for instance on a lost connection. That second error is
      // swallowed so that the rethrow below carries the first one.
      try {
        Run(q, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
      throw;
    }
  }
  q.Close();
  return result;
}

// One UPDATE sets all payers. COALESCE tries account with taxpayer number first and the number
// alone second; min(code) settles ties, so firms 12 and 7 with equal details give 7. Firms marked
// as deleted do not take part.
int AutoSetClrPayers(const QStringList& Ids, const QString& DatabaseName) {
  if (Ids.isEmpty()) return 0;
  TAmbQuery q;
  q.SetDatabaseName(Database(DatabaseName));
  // The second rule asks for a number: an empty one would match every entity without one.
  Run(q, {QStringLiteral("WITH m AS (SELECT l.ID, COALESCE("),
          QStringLiteral(" (SELECT min(f.code) FROM Firm f WHERE COALESCE(f.del,0)=0 AND COALESCE(f.Account,'')=COALESCE(l.KorAccount,'')"),
          QStringLiteral("   AND COALESCE(f.Inn,'')=COALESCE(l.KorINN,'')),"),
          QStringLiteral(" (SELECT min(f.code) FROM Firm f WHERE COALESCE(f.del,0)=0 AND COALESCE(l.KorINN,'')<>'' AND f.Inn=l.KorINN)) AS code"),
          QStringLiteral(" FROM ClrPay l WHERE l.ID IN (") + KeyList(Ids) + QStringLiteral("))"),
          QStringLiteral("UPDATE ClrPay c SET CodePay=m.code::text, SprPay=1 FROM m WHERE c.ID=m.ID AND m.code IS NOT NULL")});
  // The UPDATE leaves out lines without a match, so the affected rows are the lines that got a
  // payer. Read before Close.
  const int n = q.RowsAffected();
  q.Close();
  return n;
}

void SetClrNotPay(const QStringList& Ids, bool NotPay, const QString& DatabaseName) {
  if (Ids.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(Database(DatabaseName));
  Run(q, {QStringLiteral("UPDATE ClrPay SET"), QStringLiteral("  NotPay = ") + SqlIntLiteral(NotPay ? 1 : 0),
          QStringLiteral("WHERE ID IN (") + KeyList(Ids) + QLatin1Char(')')});
  q.Close();
}

void SetClrPayer(const QStringList& Ids, int Code, const QString& DatabaseName) {
  if (Ids.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(Database(DatabaseName));
  // CodePay is a text column, so the code is written as a string. SprPay has to become 1 along
  // with it, or the generation would not recognise the payer.
  Run(q, {QStringLiteral("UPDATE ClrPay SET"), QStringLiteral("  CodePay = ") + SqlStrLiteral(QString::number(Code)) + QLatin1Char(','),
          QStringLiteral("  SprPay  = 1"), QStringLiteral("WHERE ID IN (") + KeyList(Ids) + QLatin1Char(')')});
  q.Close();
}
