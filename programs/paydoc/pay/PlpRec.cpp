/*
 * Opens the records of the plp, plt and PlpOsnovanie tables, keeps Fix equal to FixText on saving,
 * and finds the next document number. The three constructors go through OpenRec, and the inserts
 * and updates of TPlpRec and TPltRec copy FixText before the base class writes the row. The
 * numbering mode is one value for the whole process, read by NextPayDocNumber at each call.
 */
#include "PlpRec.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "LogRecCustom.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

namespace {

void OpenRec(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Key, const QString& Counter) {
  // The database and table are set before Reopen, and the identity column and fields are asked for
  // after it.
  Rec.SetDatabaseName(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  // An identity column gives the keys where the table has one; the counter serves the others.
  Rec.SetKeyFields(Key, Rec.IdentityField() ? QString() : Counter);
  if (TFldRec* f = Rec.FindField(QStringLiteral("FixText"))) f->SetNotWritten(false);
}

// Fix follows FixText where the table keeps both.
void CopyFixText(TTableRec& Rec) {
  const TFldRec* text = Rec.FindField(QStringLiteral("FixText"));
  TFldRec* fix = Rec.FindField(QStringLiteral("Fix"));
  if (text && fix) fix->SetAsString(text->GetAsString());
}

TPayNumbering& NumberingMode() {
  static TPayNumbering mode = TPayNumbering::ByLastKey;
  return mode;
}

}  // namespace

TPlpRec::TPlpRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("plp"), QStringLiteral("keyplp"), QStringLiteral("keyplp"));
}

bool TPlpRec::DoInsert() {
  CopyFixText(*this);
  return TTableRec::DoInsert();
}

bool TPlpRec::DoUpdate() {
  CopyFixText(*this);
  return TTableRec::DoUpdate();
}

TPltRec::TPltRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("plt"), QStringLiteral("keyplt"), QStringLiteral("keyplt"));
}

bool TPltRec::DoInsert() {
  CopyFixText(*this);
  return TTableRec::DoInsert();
}

bool TPltRec::DoUpdate() {
  CopyFixText(*this);
  return TTableRec::DoUpdate();
}

TPlpOsnovRec::TPlpOsnovRec(const QString& DatabaseName) {
  OpenRec(*this, DatabaseName, QStringLiteral("PlpOsnovanie"), QStringLiteral("ID"), QStringLiteral("ID"));
}

QString CurStatName(int State) {
  switch (State) {
    case 0: return QStringLiteral("Черновик");
    case 1: return QStringLiteral("Оформлено");
    default: return {};
  }
}

TPayNumbering PayNumbering() { return NumberingMode(); }
void SetPayNumbering(TPayNumbering Mode) { NumberingMode() = Mode; }

// By last key, a row with key 7 is left out by a condition such as keyplp<>7, and key 0 sets no
// condition. Otherwise a GroupField value of 3 limits the search to that group; an empty name, an
// absent field or 0 means no limit. The number also stays in NumDoc.
int NextPayDocNumber(TTableRec& Rec, const QString& GroupField) {
  const QString key = Rec.PrimaryFields();
  const bool byKey = PayNumbering() == TPayNumbering::ByLastKey;
  QString where;
  if (byKey) {
    // The row being edited does not count: a renumbered order follows the one before it.
    const TFldRec* k = Rec.FindField(key);
    if (k && k->GetAsInteger() != 0) where = key + QStringLiteral("<>") + SqlIntLiteral(k->GetAsInteger());
  } else if (const TFldRec* g = GroupField.isEmpty() ? nullptr : Rec.FindField(GroupField); g && g->GetAsInteger() != 0) {
    where = g->FieldName() + QLatin1Char('=') + SqlIntLiteral(g->GetAsInteger());
  }
  try {
    SetNextFieldNumber(Rec, QStringLiteral("NumDoc"), where, byKey, false);
  } catch (const EAbort&) {
    // EAbort is caught first so that it reaches the caller; other EAmbError failures fall back to
    // number 1.
    throw;
  } catch (const EAmbError&) {
    Rec.FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(1);
  }
  return Rec.FieldByName(QStringLiteral("NumDoc"))->GetAsInteger();
}
