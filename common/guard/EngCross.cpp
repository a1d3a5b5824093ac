/*
 * Keeps the rows of EngCross so that a key (Clue) occurs once per call sign (PswCode). Single
 * records and whole ranges take the same lock on the call sign, then look for existing keys and
 * write, all inside one transaction. Bulk changes and deletes work on row keys and take no lock,
 * as they neither add a row nor, with a list from CrossChangeList, touch the call sign or the key.
 */
#include "EngCross.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "EngTransaction.h"
#include "FieldTypes.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SqlUtils.h"

namespace {

// The name of the points of call signs.
constexpr int kCallSignLock = 436;

QString N(int V) { return SqlIntLiteral(V); }

// Call it inside the transaction and before looking for existing keys; otherwise two workstations
// could both find a key free and both write it. The call sign's code is part of the lock, so work
// on other call signs need not wait.
void LockCallSign(TAmbQuery* Query, int PswCode) {
  // A statement of its own: an insert's snapshot must not predate the lock.
  RunQueryLines(Query, true, {QStringLiteral("SELECT AmbSerialize('") + N(kCallSignLock) + QStringLiteral("', '") + N(PswCode) + QStringLiteral("')")});
  Query->Close();
}

bool Exists(TAmbQuery* Query, const QString& Where) {
  RunQueryLines(Query, true, {QStringLiteral("SELECT EXISTS (SELECT 1 FROM EngCross WHERE ") + Where + QLatin1Char(')')});
  const bool found = !Query->IsEmpty() && Query->Fields(0)->AsBoolean();
  Query->Close();
  return found;
}

// A field the record does not have reads as an empty string, and as 0 in Int, so callers can pass
// records with fewer fields.
QString Text(const TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Rec.FindField(QLatin1String(Name));
  return f ? f->GetAsString() : QString();
}

int Int(const TFldsRec& Rec, const char* Name) {
  const TFldRec* f = Rec.FindField(QLatin1String(Name));
  return f ? f->GetAsInteger() : 0;
}

}  // namespace

TEngCrsRec::TEngCrsRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("EngCross"));
  Reopen();
  SetPrimaryFields(QStringLiteral("CrsKey"));
}

// The first call goes to WriteChecked, whose raising writers call Insert or Update again; FChecked
// then sends that second call to the base class. Without the flag the two would call each other
// endlessly.
bool TEngCrsRec::Insert() { return FChecked ? TDblKeyRec::Insert() : WriteChecked(true); }
bool TEngCrsRec::Update() { return FChecked ? TDblKeyRec::Update() : WriteChecked(false); }

bool TEngCrsRec::WriteChecked(bool Inserting) {
  const int psw = Int(*this, "PswCode");
  // A record without a call sign is written directly, with neither lock nor check.
  if (psw == 0) return Inserting ? TDblKeyRec::Insert() : TDblKeyRec::Update();
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName());
  bool taken = false;
  const bool done = RunEngTransaction(&q, [&] {
    LockCallSign(&q, psw);
    // An update leaves its own row out of the search, or saving a record with its key unchanged
    // would be refused as a duplicate of itself.
    if (CrossKeyExists(&q, psw, Int(*this, "Clue"), Inserting ? 0 : Int(*this, "CrsKey"))) {
      taken = true;
      return false;
    }
    // The raising writers come back through Insert and Update: the check is done.
    FChecked = true;
    bool written = false;
    try {
      written = Inserting ? InsertRaising() : UpdateRaising();
    } catch (...) {
      // The flag must be cleared on failure too, or the next write of this record would skip the
      // check.
      FChecked = false;
      throw;
    }
    FChecked = false;
    return written;
  });
  // Shown only after the transaction has ended, so no other workstation waits for the lock while
  // the user reads the message.
  if (taken) ShowMessage(QStringLiteral("Такой ключ есть!"));
  return done;
}

// The answer holds for a following write only while the call sign's lock is held; this function
// does not take it.
bool CrossKeyExists(TAmbQuery* Query, int PswCode, int Clue, int ExceptKey) {
  return Exists(Query, QStringLiteral("PswCode=") + N(PswCode) + QStringLiteral(" AND Clue=") + N(Clue) + QStringLiteral(" AND CrsKey<>") +
                           N(ExceptKey));
}

// Both ends belong to the range; a range with ClueBeg above ClueEnd finds nothing.
bool CrossRangeHasKey(TAmbQuery* Query, int PswCode, int ClueBeg, int ClueEnd) {
  return Exists(Query, QStringLiteral("PswCode=") + N(PswCode) + QStringLiteral(" AND Clue BETWEEN ") + N(ClueBeg) + QStringLiteral(" AND ") +
                           N(ClueEnd));
}

// AddCrossRange reads these fields by name. ClueBeg and ClueEnd take the place of a single Clue,
// and there is no LPair or SPair, as the insert writes 0 to both.
void DeclareCrossTemplate(TTableRec& Rec) {
  Rec.DeclareFields({"CrsKey INT", "PswCode INT", "ClueBeg INT", "ClueEnd INT", "LRow VARCHAR(2)", "LFrame INT", "LPCode INT", "SFrame INT",
                     "SRow VARCHAR(2)", "SPCode INT", "AprCode INT", "AtsCode INT", "Comm VARCHAR(90)"});
}

// Adds one row per free key of the range and skips the taken ones: for 10 to 13 with 12 present it
// adds 10, 11 and 13. Returns the highest new CrsKey, or 0 when nothing was added.
int AddCrossRange(TAmbQuery* Query, const TFldsRec& Template) {
  const int psw = Int(Template, "PswCode");
  const int beg = Int(Template, "ClueBeg"), end = Int(Template, "ClueEnd");
  if (beg > end) return 0;
  int last = 0;
  RunEngTransaction(Query, [&] {
    LockCallSign(Query, psw);
    // Insert and result are one statement: RETURNING hands the new keys to the outer SELECT, which
    // gives a row even when every key was taken. The comment is cut to 90 characters, the width
    // declared in the template.
    RunQueryLines(
        Query, true,
        {QStringLiteral("WITH ins AS (INSERT INTO EngCross (PswCode, Clue, LPair, LRow, LFrame, LPCode, SPair, SRow, SFrame, SPCode,"
                        " FlgErr, FlgRez, AprCode, AtsCode, Comm)"),
         QStringLiteral("SELECT ") + N(psw) + QStringLiteral(", g, 0, ") + SqlStrLiteral(Text(Template, "LRow")) + QLatin1Char(',') +
             N(Int(Template, "LFrame")) + QLatin1Char(',') + N(Int(Template, "LPCode")) + QStringLiteral(", 0, ") +
             SqlStrLiteral(Text(Template, "SRow")) + QLatin1Char(',') + N(Int(Template, "SFrame")) + QLatin1Char(',') +
             N(Int(Template, "SPCode")) + QStringLiteral(", 0, 0, ") + N(Int(Template, "AprCode")) + QLatin1Char(',') +
             N(Int(Template, "AtsCode")) + QLatin1Char(',') + SqlStrLiteral(Text(Template, "Comm").left(90)),
         QStringLiteral("FROM generate_series(") + N(beg) + QLatin1Char(',') + N(end) + QStringLiteral(") g"),
         QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM EngCross c WHERE c.PswCode=") + N(psw) + QStringLiteral(" AND c.Clue=g)"),
         QStringLiteral("RETURNING CrsKey)"), QStringLiteral("SELECT COALESCE(max(CrsKey),0) FROM ins")});
    last = Query->Fields(0)->AsInteger();
    Query->Close();
    return true;
  });
  return last;
}

// Only filled fields get into the list: NULL, 0 and empty text mean "leave as it is", so a column
// cannot be reset to 0 or blank this way. With LFrame 3 and FlgErr 2 the result is
// LFrame=3,FlgErr=1; with nothing filled it is empty.
QString CrossChangeList(const TFldsRec& Rec) {
  QStringList items;
  for (const char* name : {"comm", "LPair", "LRow", "LFrame", "LPCode", "SPair", "SRow", "SFrame", "SPCode", "AtsCode", "AprCode"}) {
    const TFldRec* f = Rec.FindField(QLatin1String(name));
    if (!f || f->IsNull()) continue;
    const bool text = f->DataType() == ftString || f->DataType() == ftWideString || f->DataType() == ftFixedChar || f->DataType() == ftMemo;
    if (!text) {
      if (f->GetAsInteger() != 0) items << QLatin1String(name) + QLatin1Char('=') + N(f->GetAsInteger());
    } else if (!f->GetAsString().isEmpty()) {
      items << QLatin1String(name) + QLatin1Char('=') + SqlStrLiteral(f->GetAsString());
    }
  }
  // The flags hold a choice index, since 0 must be a value that can be set: 1 writes 0, 2 writes
  // 1, and anything else leaves the column alone.
  for (const char* name : {"FlgErr", "FlgRez"}) {
    const int index = Int(Rec, name);
    if (index == 1 || index == 2) items << QLatin1String(name) + QLatin1Char('=') + N(index - 1);
  }
  return items.join(QLatin1Char(','));
}

// SetList goes into the statement as it stands and must not be empty, so test the result of
// CrossChangeList before calling.
void UpdateCrossRows(TAmbQuery* Query, const QString& SetList, const QList<int>& Keys) {
  RunQueryLines(Query, false, {QStringLiteral("UPDATE EngCross SET ") + SetList + QStringLiteral(" WHERE CrsKey = ANY(") + SqlIntArrayLiteral(Keys) + QLatin1Char(')')});
}

// Keys that no longer exist are passed over without an error.
void DeleteCrossRows(TAmbQuery* Query, const QList<int>& Keys) {
  RunQueryLines(Query, false, {QStringLiteral("DELETE FROM EngCross WHERE CrsKey = ANY(") + SqlIntArrayLiteral(Keys) + QLatin1Char(')')});
}
