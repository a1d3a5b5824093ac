/*
 * Answers and changes the state of guarded objects through SQL text over EngHst. Rows whose
 * CluCode is null or 0 belong to the object itself, the others to one of its keys. The latest row
 * is found by date and then by HstKey, so of two rows of one day the later written wins.
 * ChangeObjectState ties the parts together: under a row lock it reads the state with
 * ObjectStateAt, asks ObjectStateAfter for the next one and writes the object's row and then those
 * of its keys. The two list fillers and the CASE builders turn the same codes into columns and
 * names.
 */
#include "EngStates.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "EngTransaction.h"
#include "SqlUtils.h"

namespace {

// A one-row SELECT of the object's state. For rows of one day with keys 5 (state 16) and 9 (state
// 32) the answer is 32. The COALESCE around the sub-select gives 0 both when no row matches and
// when the row found has a null ObjStat.
QString StateAtSql(const QString& Obj, TDateTime Date) {
  QString sql = QStringLiteral("SELECT COALESCE((SELECT h.ObjStat FROM EngHst h WHERE h.ObjCode=") + Obj +
                QStringLiteral(" AND COALESCE(h.CluCode,0)=0");
  // A zero Date drops the bound, so it means the latest state of all, not the state before any
  // history.
  if (!Date.IsZero()) sql += QStringLiteral(" AND h.HstDate<=") + SqlDateLiteral(Date);
  return sql + QStringLiteral(" ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1),0)");
}

// The key states an operation on the whole object moves along.
QString KeyStateCondition(int Oper) {
  // The result is glued to the masked state of each key. Suspending matches "=16" only, so a key
  // already at 32 or 48 gets no new row.
  switch (Oper) {
    case EngOperTake: return QStringLiteral("=0");
    case EngOperResume: return QStringLiteral("=32");
    case EngOperSuspend: return QStringLiteral("=16");
    // Removal takes keys on guard and suspended ones alike. An unknown operation would land here
    // too, but ObjectStateAfter answers -1 for it before this text is built.
    default: return QStringLiteral(" IN (16,32)");
  }
}

}  // namespace

int ObjectStateAt(TAmbQuery* Query, int ObjCode, TDateTime Date) {
  // Whatever the caller had open on Query is lost here, and Query is closed again on return, so a
  // caller can go straight on to its next statement.
  Query->Close();
  RunQueryLines(Query, true, {StateAtSql(SqlIntLiteral(ObjCode), Date)});
  const int state = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return state;
}

int ObjectStateAfter(int State, int Oper) {
  // Only the high nibble decides: 18 & 0xF0 is 16, so suspending from 18 leads to 32. The result
  // has an empty low nibble. State 48 falls to the default, so nothing leads out of it.
  switch (State & 0xF0) {
    case EngStatePrelim: return Oper == EngOperTake ? EngStateOnGuard : -1;
    case EngStateOnGuard: return Oper == EngOperSuspend ? EngStateSuspended : Oper == EngOperRemove ? EngStateRemoved : -1;
    case EngStateSuspended: return Oper == EngOperResume ? EngStateOnGuard : Oper == EngOperRemove ? EngStateRemoved : -1;
    default: return -1;
  }
}

// The steps depend on their order: lock, date check, transition check, the object's row, then the
// rows of its keys, which need the HstKey of the object's row.
bool ChangeObjectState(TAmbQuery* Query, int ObjCode, int CauCode, int Oper, const QString& Comm, TDateTime Date) {
  const QString obj = SqlIntLiteral(ObjCode);
  // The body can run more than once, since RunEngTransaction starts it again after a conflict. It
  // therefore reads the date and the state anew each time and keeps nothing from an earlier pass.
  return RunEngTransaction(Query, [&]() -> bool {
    // The checks below run after the lock, so a second workstation sees the first one's row.
    RunQueryLines(Query, true, {QStringLiteral("SELECT ObjKey FROM EngObj WHERE ObjKey=") + obj + QStringLiteral(" FOR UPDATE")});
    const bool found = !Query->IsEmpty();
    Query->Close();
    if (!found) return false;
    // Rows of the object's keys count here too, as CluCode is not tested. max() over no rows still
    // returns one row holding NULL, so Fields(0) can be read without an IsEmpty test.
    RunQueryLines(Query, true, {QStringLiteral("SELECT max(HstDate) FROM EngHst WHERE ObjCode=") + obj});
    const TDateTime last = Query->Fields(0)->IsNull() ? TDateTime() : Query->Fields(0)->AsDateTime();
    Query->Close();
    // An equal date passes: the new row gets a higher key and so becomes the latest of that day.
    // With a last row on the 10th, the 9th is refused and the 10th accepted.
    if (!last.IsZero() && Date < last) return false;
    // The nested call uses the same Query, which is why it had to be closed above.
    const int next = ObjectStateAfter(ObjectStateAt(Query, ObjCode, Date), Oper);
    if (next < 0) return false;
    // The four values stand in the order HstDate, CauCode, Comm, Oper. Both column lists below
    // count on that order.
    const QString common = SqlDateLiteral(Date) + QLatin1Char(',') + SqlIntLiteral(CauCode) + QLatin1Char(',') +
                           SqlStrLiteral(Comm) + QLatin1Char(',') + SqlIntLiteral(Oper);
    RunQueryLines(Query, true,
                  {QStringLiteral("INSERT INTO EngHst (ObjCode,CluCode,HstDate,CauCode,Comm,Oper,HstGrp)"),
                   QStringLiteral("VALUES (") + obj + QStringLiteral(",0,") + common + QStringLiteral(",0) RETURNING HstKey")});
    // The object's row has HstGrp 0 and the key rows carry its HstKey there: if the object's row
    // gets 501, every key row of this operation has HstGrp 501.
    const QString group = SqlIntLiteral(Query->Fields(0)->AsInteger());
    Query->Close();
    // The lateral join finds the latest row of each key. A key without history survives the left
    // join with state 0, so only taking on guard picks it. When no key matches, no key row is
    // written and the operation still succeeds.
    RunQueryLines(Query, false,
                  {QStringLiteral("INSERT INTO EngHst (ObjCode,HstDate,CauCode,Comm,Oper,CluCode,HstGrp,ObjStat)"),
                   QStringLiteral("SELECT ") + obj + QLatin1Char(',') + common + QStringLiteral(",c.CluKey,") + group + QLatin1Char(',') +
                       SqlIntLiteral(next),
                   QStringLiteral("FROM EngObjClu c LEFT JOIN LATERAL (SELECT h.CluStat FROM EngHst h WHERE h.CluCode=c.CluKey"),
                   QStringLiteral("  ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1) s ON true"),
                   QStringLiteral("WHERE c.ObjCode=") + obj + QStringLiteral(" AND (COALESCE(s.CluStat,0) & 240)") + KeyStateCondition(Oper),
                   QStringLiteral("ORDER BY c.CluKey")});
    Query->Close();
    return true;
  });
}

// Only builds text; the caller runs the batch. The key column is qualified with Table because a
// bare name inside the sub-select would bind to a column of EngHst if one had that name.
void SetCurrentObjectState(QStringList& Strings, bool Run, const QString& Table, TDateTime Date, const QString& KeyField,
                           const QString& CodeField, const QString& NameField) {
  if (Run) Strings.clear();
  QString dateCond;
  if (!Date.IsZero()) dateCond = QStringLiteral(" AND h.HstDate<=") + SqlDateLiteral(Date);
  // The object row with the highest key among those of its latest date.
  Strings << QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + CodeField + QStringLiteral("=COALESCE((SELECT h.ObjStat FROM EngHst h") <<
      QStringLiteral("  WHERE h.ObjCode=") + Table + QLatin1Char('.') + KeyField + QStringLiteral(" AND COALESCE(h.CluCode,0)=0") + dateCond <<
      QStringLiteral("  ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1),0);");
  // A statement of its own, placed after the first: within one UPDATE the CASE would still see the
  // old value of CodeField.
  if (!NameField.isEmpty())
    Strings << QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + NameField + QLatin1Char('=') +
                   ObjectStateShortNameSql(CodeField) + QLatin1Char(';');
}

// Three statements in a fixed order. All codes are set to 0 first, because the join touches only
// objects that have history. DISTINCT ON then keeps the first row per object in the given sort
// order, and the names are made last from the finished codes. Undated rows are left out, as
// PostgreSQL sorts nulls first under DESC and would take one for the latest.
void FillObjectStates(TAmbQuery* Query, const QString& Table, const QString& KeyField, TDateTime Date,
                      const QString& NameField, const QString& CodeField) {
  QString dateCond;
  if (!Date.IsZero()) dateCond = QStringLiteral(" AND h.HstDate<=") + SqlDateLiteral(Date);
  // The state of the latest dated row (the highest key among rows of that date), read in one
  // pass over the history: a join, not a sub-select per row, since the work tables of the lists
  // hold tens of thousands of rows.
  const QStringList lines{
      QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + CodeField + QStringLiteral("=0;"),
      QStringLiteral("UPDATE ") + Table + QStringLiteral(" t SET ") + CodeField + QStringLiteral("=COALESCE(s.ObjStat,0) FROM"),
      QStringLiteral(" (SELECT DISTINCT ON (h.ObjCode) h.ObjCode, h.ObjStat FROM EngHst h"),
      QStringLiteral("  WHERE h.ObjCode IN (SELECT ") + KeyField + QStringLiteral(" FROM ") + Table +
          QStringLiteral(") AND COALESCE(h.CluCode,0)=0 AND h.HstDate IS NOT NULL") + dateCond,
      QStringLiteral("  ORDER BY h.ObjCode, h.HstDate DESC, h.HstKey DESC) s WHERE s.ObjCode=t.") + KeyField + QLatin1Char(';'),
      NameField.isEmpty() ? QString()
                          : QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ") + NameField + QLatin1Char('=') +
                                ObjectStateShortNameSql(CodeField) + QLatin1Char(';')};
  Query->Close();
  // Query is closed on failure as well, so the caller gets the exception and a query it can use
  // again.
  try {
    RunQueryLines(Query, false, lines);
  } catch (...) {
    Query->Close();
    throw;
  }
  Query->Close();
}

// Column is put in as written, so it may be any SQL expression. NULL matches no WHEN and gets the
// ELSE name, the same as 0.
QString ObjectStateShortNameSql(const QString& Column) {
  return QStringLiteral("CASE ") + Column +
         QStringLiteral(" WHEN 16 THEN 'на охр.' WHEN 32 THEN 'приост.' WHEN 48 THEN 'расторгн.' ELSE 'предв.' END");
}

QString KeyStateTextExpr(const QString& Column) {
  return QStringLiteral("CASE ") + Column +
         QStringLiteral(" WHEN 16 THEN 'На охране' WHEN 32 THEN 'Приостан.' WHEN 48 THEN 'Снят' ELSE 'Предварит.' END");
}

QString EngOperNameSql(const QString& Column) {
  return QStringLiteral("CASE ") + Column +
         QStringLiteral(" WHEN 0 THEN 'Вз.под охр.' WHEN 1 THEN 'Возобновлен' WHEN 2 THEN 'Приостановл.' WHEN 3 THEN 'Снят' END");
}

// Code 4 exists for agreement histories only; the operation constants of this unit end at 3.
QString AgrHistoryOperNameSql(const QString& Column) {
  return QStringLiteral("CASE ") + Column +
         QStringLiteral(" WHEN 0 THEN 'Вз.под охр.' WHEN 1 THEN 'Возобновлен' WHEN 2 THEN 'Приостановл.' WHEN 3 THEN 'Расторгнут'"
                        " WHEN 4 THEN 'Нов.перечень' END");
}

QString EngStateIndexName(int State) {
  // The low nibble is dropped before the division: 50 gives 48 / 16 = 3. A state of 64 or more
  // gives an index above 3 and takes the default name.
  switch ((State & 0xF0) / 16) {
    case 1: return QStringLiteral("на охране");
    case 2: return QStringLiteral("приостановл.");
    case 3: return QStringLiteral("расторгнут");
    default: return QStringLiteral("предварит.");
  }
}
