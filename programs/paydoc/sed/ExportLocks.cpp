/*
 * Finds out whether live sessions hold locks on the documents about to be exported, and words the
 * refusal. CheckExportLocks builds a single query joining the lock table to the document table and
 * collects the distinct centres of the locked rows. ExportLockedMessage then takes that list as
 * its text.
 */
#include "ExportLocks.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace {

// Table and column names are concatenated into the SQL unquoted, so they must pass this pattern
// first.
bool PlainIdent(const QString& Name) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(Name).hasMatch();
}

}  // namespace

bool CheckExportLocks(const QString& Table, const QString& KeyField, const QList<int>& Keys, QString& Centres,
                      const QString& CentreField) {
  Centres.clear();
  // With no keys the query would contain an empty IN (), which is a syntax error in PostgreSQL.
  if (Keys.isEmpty()) return true;
  if (!PlainIdent(Table) || !PlainIdent(KeyField) || !PlainIdent(CentreField)) throw EAmbError(QStringLiteral("Недопустимое имя: ") + Table);
  QStringList keys;
  for (int k : Keys) keys << SqlIntLiteral(k);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(QStringList{
      QStringLiteral("SELECT DISTINCT Doc.") + CentreField + QStringLiteral(" FROM AmbLocks L"),
      QStringLiteral("JOIN ") + Table + QStringLiteral(" Doc ON lower(L.DocID) = CAST(Doc.") + KeyField +
          QStringLiteral(" AS TEXT)"),
      QStringLiteral("WHERE lower(L.TblId) = ") + SqlStrLiteral(Table.toLower()) + QStringLiteral(" AND Doc.") +
          KeyField + QStringLiteral(" IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')'),
      QStringLiteral("AND AmbSessionAlive(L.SPID, L.LoginTime)"), QStringLiteral("ORDER BY Doc.") + CentreField + QStringLiteral(" NULLS FIRST")});
  RunQuery(&q, true);
  QStringList cous;
  for (q.First(); !q.Eof(); q.Next()) cous << q.Fields(0)->AsString();
  q.Close();
  Centres = cous.join(QLatin1Char(','));
  // The row count decides, not the text: a locked document whose centre is null still yields a row
  // and blocks the export.
  return cous.isEmpty();
}

QString ExportLockedMessage(const QString& Centres) {
  return QStringLiteral("Есть заблокированные записи документов в ") + Centres +
         QStringLiteral(" ЦОУ. Операция невозможна.");
}
