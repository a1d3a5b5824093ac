/*
 * Moves the main parameters between one shared TAgrSets, the settings store and the single row of
 * AgrMainPars. Loading reads the store keys and the row, passes the firm, budget and bill values
 * on to the other units, and inserts the row if the table was empty. It also notes which optional
 * columns the table has, and both the insert and the later update write just those. Loading
 * therefore has to come before saving.
 */
#include "AgrSets.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilCustomSection.h"
#include "Budget.h"
#include "Firm.h"
#include "GuardParams.h"
#include "SqlUtils.h"

#include <libpq-fe.h>

#include <memory>

namespace {

const QString kDefault = QStringLiteral("Default");
// Name of the point under which the first row is inserted.
constexpr int kMainParsLock = 420001;

// Absent is returned just for a missing column; an empty result or NULL gives 0. For AObjFromTObj
// that means -1 without the column but 0 for a NULL in it, and the 0 is written back on the next
// save.
int IntOf(TAmbQuery& Q, const char* Name, int Absent = 0) {
  TField* f = Q.FindField(QString::fromLatin1(Name));
  if (!f) return Absent;
  return Q.IsEmpty() || f->IsNull() ? 0 : f->AsInteger();
}

double FloatOf(TAmbQuery& Q, const char* Name) {
  TField* f = Q.FindField(QString::fromLatin1(Name));
  return !f || Q.IsEmpty() || f->IsNull() ? 0.0 : f->AsFloat();
}

QString TextOf(TAmbQuery& Q, const char* Name) {
  TField* f = Q.FindField(QString::fromLatin1(Name));
  return !f || Q.IsEmpty() || f->IsNull() ? QString() : f->AsString().trimmed();
}

// With no hook set, budgets count as in use.
bool BudgetMode() { return !BilBudgetsInUse || BilBudgetsInUse(); }

// (column, value) pairs of the row, the optional columns only where they apply.
QList<QPair<QString, QString>> RowValues(const TAgrSets& S) {
  QList<QPair<QString, QString>> v{
      {QStringLiteral("DayInMonth"), SqlFloatLiteralDec(4, S.DayInMonth)},
      {QStringLiteral("HolInMonth"), SqlFloatLiteralDec(4, S.HolInMonth)},
      {QStringLiteral("Town"), SqlIntLiteral(S.Town)},
      {QStringLiteral("Regn"), SqlIntLiteral(S.Regn)},
      {QStringLiteral("Firm"), SqlIntLiteral(S.Firm)},
      {QStringLiteral("CodeRec"), SqlIntLiteral(S.CodeRec)},
      {QStringLiteral("PlnCode"), SqlIntLiteral(S.PlnCode)},
      {QStringLiteral("TimeCode"), SqlIntLiteral(S.TimeCode)},
      {QStringLiteral("QuitsType"), SqlIntLiteral(S.QuitsType)},
      {QStringLiteral("QuitsPlace"), QStringLiteral("'guard'")},
      {QStringLiteral("FlatPlace"), QStringLiteral("'flat'")},
      {QStringLiteral("BaseLoopLen"), SqlFloatLiteralDec(3, S.BaseLoopLen)},
      {QStringLiteral("BaseLoopUU"), SqlFloatLiteralDec(3, S.BaseLoopUU)},
      {QStringLiteral("OtherLoopLen"), SqlFloatLiteralDec(3, S.OtherLoopLen)},
      {QStringLiteral("OtherLoopUU"), SqlFloatLiteralDec(3, S.OtherLoopUU)},
      {QStringLiteral("HubUU"), SqlFloatLiteralDec(3, S.HubUU)},
      {QStringLiteral("DiodUU"), SqlFloatLiteralDec(3, S.DiodUU)},
  };
  // The budget code written is the current one of the program, not S.BudCode, which holds what was
  // read.
  if (BudgetMode() && S.HasBudCode) v.append({QStringLiteral("BudCode"), SqlIntLiteral(CurrentBudCode())});
  // Naming a column the table lacks would make the whole statement fail, hence the marks set by
  // ReadRow: -1, "-" and the two flags.
  if (S.AObjFromTObj >= 0) v.append({QStringLiteral("AObjFromTObj"), SqlIntLiteral(S.AObjFromTObj)});
  if (S.ContentTexts) {
    v.append({QStringLiteral("ContSchF"), SqlStrLiteral(S.ContSchF)});
    v.append({QStringLiteral("ContAkt"), SqlStrLiteral(S.ContAkt)});
    v.append({QStringLiteral("ContPer"), SqlStrLiteral(S.ContPer)});
  }
  if (S.SpDayInMon != QLatin1String("-")) v.append({QStringLiteral("SpDayInMon"), SqlStrLiteral(S.SpDayInMon)});
  return v;
}

// Works on an empty result too: the values become 0 or empty, while the optional columns are still
// recognised, because FindField looks at the columns of the result and not at its rows.
void ReadRow(TAmbQuery& Q, TAgrSets& S) {
  S.DayInMonth = FloatOf(Q, "DayInMonth");
  S.HolInMonth = FloatOf(Q, "HolInMonth");
  S.Town = IntOf(Q, "Town");
  S.Regn = IntOf(Q, "Regn");
  S.Firm = IntOf(Q, "Firm");
  S.PlnCode = IntOf(Q, "PlnCode");
  S.TimeCode = IntOf(Q, "TimeCode");
  S.QuitsType = IntOf(Q, "QuitsType");
  S.BaseLoopLen = FloatOf(Q, "BaseLoopLen");
  S.BaseLoopUU = FloatOf(Q, "BaseLoopUU");
  S.OtherLoopLen = FloatOf(Q, "OtherLoopLen");
  S.OtherLoopUU = FloatOf(Q, "OtherLoopUU");
  S.HubUU = FloatOf(Q, "HubUU");
  S.DiodUU = FloatOf(Q, "DiodUU");
  S.CodeRec = IntOf(Q, "CodeRec");
  S.AObjFromTObj = IntOf(Q, "AObjFromTObj", -1);
  S.SpDayInMon = Q.FindField(QStringLiteral("SpDayInMon")) ? TextOf(Q, "SpDayInMon") : QStringLiteral("-");
  S.HasBudCode = Q.FindField(QStringLiteral("BudCode")) != nullptr;
  S.BudCode = IntOf(Q, "BudCode");
  S.ContentTexts = Q.FindField(QStringLiteral("ContSchF")) && Q.FindField(QStringLiteral("ContAkt")) &&
                   Q.FindField(QStringLiteral("ContPer"));
  S.ContSchF = S.ContentTexts ? TextOf(Q, "ContSchF") : QString();
  S.ContAkt = S.ContentTexts ? TextOf(Q, "ContAkt") : QString();
  S.ContPer = S.ContentTexts ? TextOf(Q, "ContPer") : QString();
}

// The first row, inserted only while the table is still empty: two workstations starting at
// once wait for each other on the lock, and the second finds the row.
bool InsertFirstRow(TAmbQuery& Q, const TAgrSets& S) {
  QStringList cols, vals;
  for (const auto& [c, v] : RowValues(S)) {
    cols << c;
    vals << v;
  }
  TAmbVirtualDatabase* db = Q.Connection();
  // Comes before the status check, since libpq reports a connection with a command still running
  // as active, not idle.
  if (db) db->FinishPending();
  // Inside a transaction that is already open, no BEGIN, COMMIT or ROLLBACK is sent; the row then
  // stands or falls with that outer transaction.
  const bool own = !db || !db->Handle() || PQtransactionStatus(db->Handle()) == PQTRANS_IDLE;
  try {
    if (own) RunQueryLines(&Q, false, {QStringLiteral("BEGIN")});
    // The lock is a statement of its own ahead of the insert, so the NOT EXISTS test runs after
    // any wait. In one combined statement the test could still see the table as it was before the
    // wait.
    RunQueryLines(&Q, false, {QStringLiteral("SELECT AmbSerialize('%1')").arg(kMainParsLock)});
    RunQueryLines(&Q, false,
                  {QStringLiteral("INSERT INTO AgrMainPars (") + cols.join(QLatin1Char(',')) + QLatin1Char(')'),
                   QStringLiteral("SELECT ") + vals.join(QLatin1Char(',')),
                   QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM AgrMainPars)")});
    // Taken before COMMIT runs through the same query object. Zero means the table already had a
    // row.
    const bool inserted = Q.RowsAffected() > 0;
    if (own) RunQueryLines(&Q, false, {QStringLiteral("COMMIT")});
    return inserted;
  } catch (...) {
    if (own) {
      // A failing ROLLBACK is swallowed so that the caller gets the error that started it.
      try {
        RunQueryLines(&Q, false, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
    }
    throw;
  }
}

}  // namespace

TAgrSets& AgrSets() {
  static TAgrSets s;
  return s;
}

void LoadMainPars() {
  TAgrSets& s = AgrSets();
  if (TAmbSqlIniFile* ini = SettingsStore()) {
    s.BilOnService = ini->ReadBool(kDefault, QStringLiteral("BilOnService"), false);
    s.BilServiceCaption = ini->ReadString(kDefault, QStringLiteral("BilServiceCaption"), QString());
    s.PerechByAdr = ini->ReadBool(kDefault, QStringLiteral("PerechByAdr"), false);
  }
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("select * from AgrMainPars")});
  // Remembered now, because the query is closed and reused before the answer is needed.
  const bool hadRow = !q.IsEmpty();
  ReadRow(q, s);
  q.Close();
  // The code is read back after being set, so s.Firm, and a first row made from it, hold the code
  // the program really works with.
  SetCurrentFirmCode(s.Firm);
  s.Firm = CurrentFirmCode();
  // Without the BudCode column budgets are switched off for the whole program through the hook,
  // and BudgetMode() is false from here on.
  if (!s.HasBudCode)
    BilBudgetsInUse = [] { return false; };
  else if (BudgetMode())
    SetCurrentBudCode(s.BudCode);
  // The bill prints read these.
  BilOnService = s.BilOnService;
  ContentColumnsPresent = s.ContentTexts;
  // Runs after the firm and budget codes are set, because RowValues puts them into the new row.
  // False means the insert added nothing.
  if (!hadRow && !InsertFirstRow(q, s)) {
    // Another workstation made the row meanwhile: take its values.
    RunQueryLines(&q, true, {QStringLiteral("select * from AgrMainPars")});
    ReadRow(q, s);
    q.Close();
  }
}

void SaveMainPars() {
  TAgrSets& s = AgrSets();
  if (TAmbSqlIniFile* ini = SettingsStore()) {
    ini->WriteBool(kDefault, QStringLiteral("BilOnService"), s.BilOnService);
    ini->WriteString(kDefault, QStringLiteral("BilServiceCaption"), s.BilServiceCaption);
    ini->WriteBool(kDefault, QStringLiteral("PerechByAdr"), s.PerechByAdr);
  }
  BilOnService = s.BilOnService;
  QStringList sets;
  for (const auto& [c, v] : RowValues(s)) sets << c + QLatin1Char('=') + v;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // There is no WHERE because the table holds one row; on an empty table this changes nothing and
  // inserts nothing.
  RunQueryLines(&q, false, {QStringLiteral("UPDATE AgrMainPars SET ") + sets.join(QLatin1Char(','))});
}
