/*
 * Stores vehicle trips and their fuel norms, and does the small calculations of the trip window.
 * Trailers in avtpricep carry no trip key: they belong to a trip through the same vehicle, date
 * and driver, so deletes and lookups work on those three values. The record classes add trailer
 * removal and a duplicate message to the general table record, while the free functions query the
 * tables directly. An empty database name means the current database throughout.
 */
#include "AvtMoves.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbHooks.h"
#include "FldRec.h"
#include "QueryException.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlUtils.h"

#include <cmath>

namespace {

void OpenTable(TTableRec& Rec, const QString& DatabaseName, const char* Table, const char* Key) {
  Rec.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  Rec.SetRecName(QLatin1String(Table));
  Rec.Reopen();
  Rec.SetKeyFields(QLatin1String(Key), QString());
}

QString DateLit(const QDate& Date) { return SqlDateLiteral(TDateTime::FromDate(Date)); }

// Begins with WHERE and ends without a separator, so callers append further AND conditions. It
// fits both avtmoves and avtpricep, which share these three column names.
QString TripCond(int AvtCode, const QDate& Date, int RspCode) {
  return QStringLiteral("WHERE avtcode=") + SqlIntLiteral(AvtCode) + QStringLiteral(" AND docdate=") + DateLit(Date) +
         QStringLiteral(" AND rspcode=") + SqlIntLiteral(RspCode);
}

// Several statements sent as one text run in one transaction on the server.
void ExecBatch(const QString& DatabaseName, const QStringList& Statements) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  q.SQL().Assign({Statements.join(QStringLiteral(";\n"))});
  q.ExecSQL();
}

// Both norm queries must alias the reference names as typename and gname, since the fields are
// looked up by those names.
void ReadNorm(TAmbQuery& Q, TFuelNorm& Norm) {
  Norm.Key = Q.FieldByName(QStringLiteral("keyavn"))->AsInteger();
  Norm.MakeName = Q.FieldByName(QStringLiteral("typename"))->AsString();
  Norm.GroupName = Q.FieldByName(QStringLiteral("gname"))->AsString();
  Norm.Summer = Q.FieldByName(QStringLiteral("scnt"))->AsFloat();
  Norm.Winter = Q.FieldByName(QStringLiteral("wcnt"))->AsFloat();
  Norm.Divisor = Q.FieldByName(QStringLiteral("divid"))->AsFloat();
}

}  // namespace

TAvtNormRec::TAvtNormRec(const QString& DatabaseName) { OpenTable(*this, DatabaseName, "avtnorm", "keyavn"); }

TAvtMoveRec::TAvtMoveRec(const QString& DatabaseName) { OpenTable(*this, DatabaseName, "avtmoves", "i_key"); }

void TAvtMoveRec::AfterBuildSql(int Kind, QStringList& Lines) {
  TTableRec::AfterBuildSql(Kind, Lines);
  // Kind 3 is the delete; the statements of other kinds stay as the base class built them.
  if (Kind != 3) return;
  // The trailers are found through the stored trip row, not the values in memory, so edits not yet
  // saved do not matter. This delete has to run before the trip's own, because afterwards the join
  // would find no trip and the trailers would remain.
  const TFldRec* key = FindField(QStringLiteral("i_key"));
  // One text: the server runs both deletes in one transaction.
  Lines.prepend(QStringLiteral("DELETE FROM avtpricep p USING avtmoves t WHERE t.i_key=") +
                SqlIntLiteral(key ? key->GetAsInteger() : 0) +
                QStringLiteral(" AND p.avtcode=t.avtcode AND p.docdate=t.docdate AND p.rspcode=t.rspcode;"));
}

// Runs a base insert or update with RaiseRecordErrors forced on, so that a database error arrives
// here as an exception with its SQL state. The caller's setting is put back before returning or
// throwing, and it decides the outcome: an exception when it was on, a message and false when it
// was off.
template <class F>
bool TAvtMoveRec::Writing(F Step) {
  const bool saved = RaiseRecordErrors;
  RaiseRecordErrors = true;
  try {
    const bool ok = Step();
    RaiseRecordErrors = saved;
    return ok;
  } catch (const EQueryException& e) {
    RaiseRecordErrors = saved;
    // 23505 is PostgreSQL's unique violation, which here stands for a repeated trip. Other errors
    // keep their own text.
    if (e.SqlState() != QLatin1String("23505")) {
      if (saved) throw;
      AmbHooks::Message(e.Message());
      return false;
    }
    if (saved) throw EAmbError(TripExistsMessage());
    AmbHooks::Message(TripExistsMessage());
    return false;
  }
}

bool TAvtMoveRec::DoInsert() { return Writing([this] { return TTableRec::DoInsert(); }); }
bool TAvtMoveRec::DoUpdate() { return Writing([this] { return TTableRec::DoUpdate(); }); }

QString TripExistsMessage() { return QStringLiteral("Такие данные уже есть"); }

// Both limits are whole months: 31 October is still summer, 1 November is winter. An invalid date
// has month 0 and counts as winter.
bool IsSummerTrip(const QDate& Date) { return Date.month() >= 4 && Date.month() <= 10; }

double SeasonNorm(const TFuelNorm& Norm, const QDate& Date) { return IsSummerTrip(Date) ? Norm.Summer : Norm.Winter; }

// The inner joins demand a name for both the make and the group, so a norm lacking either
// reference row counts as not found.
bool VehicleNorm(int AvtCode, TFuelNorm& Norm, const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  q.SQL().Assign({QStringLiteral("SELECT"),
                  QStringLiteral("f.avtype, n.keyavn, n.wcnt, n.scnt, n.divid, r.name typename, g.name gname "),
                  QStringLiteral("FROM ofcard f, avtnorm n, reference r, reference g"),
                  QStringLiteral("WHERE f.keyofc = ") + SqlIntLiteral(AvtCode),
                  QStringLiteral("AND f.avtype=n.avtype AND r.code=n.avtype AND g.code=n.avgrp")});
  q.Open();
  if (q.IsEmpty()) return false;
  TFuelNorm found;
  ReadNorm(q, found);
  // A second row means the choice is ambiguous. The first was read into a local copy, so Norm
  // stays untouched whenever the result is false.
  q.Next();
  if (!q.Eof()) return false;
  Norm = found;
  return true;
}

// The outer joins keep a norm whose make or group is missing from the reference; its figures are
// still returned, with empty names.
bool NormByKey(int NormKey, TFuelNorm& Norm, const QString& DatabaseName) {
  if (NormKey == 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  q.SQL().Assign({QStringLiteral("SELECT n.keyavn, n.scnt, n.wcnt, n.divid, r.name typename, g.name gname"),
                  QStringLiteral("FROM avtnorm n"), QStringLiteral("LEFT OUTER JOIN reference r ON r.code=n.avtype"),
                  QStringLiteral("LEFT OUTER JOIN reference g ON g.code=n.avgrp"),
                  QStringLiteral("WHERE n.keyavn =") + SqlIntLiteral(NormKey)});
  q.Open();
  if (q.IsEmpty()) return false;
  ReadNorm(q, Norm);
  return true;
}

// Leaving out TripKey lets an edited trip keep its own vehicle, date and driver without being
// reported as its own duplicate.
bool TripExists(int AvtCode, const QDate& Date, int RspCode, int TripKey, const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  q.SQL().Assign({QStringLiteral("SELECT COUNT(*) FROM avtmoves"), TripCond(AvtCode, Date, RspCode),
                  QStringLiteral("AND i_key<>") + SqlIntLiteral(TripKey)});
  q.Open();
  return !q.IsEmpty() && q.Fields(0)->AsInteger() > 0;
}

// Price 45.50 and quantity 20 give the sum 910.
void TFuelIssue::QuantityOrPriceChanged() { Sum = Currency::FromDouble(Price.ToDouble() * Quantity); }

void TFuelIssue::SumChanged() {
  // The quantity has priority: sum 920 with quantity 20 sets the price to 46. With quantity 0 and
  // price 46 the same sum sets the quantity to 20. The tests also keep either division from having
  // a zero divisor.
  if (Quantity != 0)
    Price = Currency::FromDouble(Sum.ToDouble() / Quantity);
  else if (!Price.IsZero())
    Quantity = Sum.ToDouble() / Price.ToDouble();
}

void SetTrailer(int AvtCode, const QDate& Date, int RspCode, int Chosen, int Current, const QString& DatabaseName) {
  // Chosen is deleted along with Current so that the insert cannot double a trailer the trip
  // already has. Replacing 4 by 7 deletes pcode 7 and 4, then inserts 7; an add, or choosing the
  // same trailer again, deletes and reinserts just that one.
  const QString which = Current != 0 && Current != Chosen
                            ? QStringLiteral(" AND pcode IN (") + SqlIntLiteral(Chosen) + QStringLiteral(",") +
                                  SqlIntLiteral(Current) + QStringLiteral(")")
                            : QStringLiteral(" AND pcode=") + SqlIntLiteral(Chosen);
  ExecBatch(DatabaseName,
            {QStringLiteral("DELETE FROM avtpricep ") + TripCond(AvtCode, Date, RspCode) + which,
             QStringLiteral("INSERT INTO avtpricep(avtcode,docdate,rspcode,pcode) VALUES(") + SqlIntLiteral(AvtCode) +
                 QStringLiteral(",") + DateLit(Date) + QStringLiteral(",") + SqlIntLiteral(RspCode) + QStringLiteral(",") +
                 SqlIntLiteral(Chosen) + QStringLiteral(")")});
}

// A trailer the trip does not have matches no row and changes nothing.
void DeleteTrailer(int AvtCode, const QDate& Date, int RspCode, int Trailer, const QString& DatabaseName) {
  ExecBatch(DatabaseName, {QStringLiteral("DELETE FROM avtpricep ") + TripCond(AvtCode, Date, RspCode) +
                               QStringLiteral(" AND pcode=") + SqlIntLiteral(Trailer)});
}
