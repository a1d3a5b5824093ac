/*
 * Binds the records of received days and their documents to their tables, with ID as the key.
 * Deleting a day goes through DeleteSedDay instead of a plain row delete, and updating a document
 * can first run the statements queued in CarryOver, in one batch with its own update.
 */
#include "SedRec.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "GridSedHdr.h"
#include "FldRec.h"

namespace {

void OpenSedRec(TTableRec& Rec, const QString& Database, const QString& Table) {
  Rec.SetDatabaseName(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  Rec.SetKeyFields(QStringLiteral("ID"), Rec.IdentityField() ? QString() : QStringLiteral("ID"));
}

}  // namespace

TSedHdrRec::TSedHdrRec(const QString& DatabaseName) {
  OpenSedRec(*this, DatabaseName, QStringLiteral("AmbSedHdr"));
  StampChanges = true;
}

bool TSedHdrRec::DoDelete() {
  const TFldRec* id = FindField(QStringLiteral("ID"));
  if (!id || id->IsNull()) return false;
  try {
    return DeleteSedDay(id->GetAsInteger(), DatabaseName());
  } catch (const EAmbError& e) {
    if (RaiseRecordErrors) throw;
    ShowQueryError(e);
    return false;
  }
}

TSedLstRec::TSedLstRec(const QString& DatabaseName) { OpenSedRec(*this, DatabaseName, QStringLiteral("AmbSedLst")); }

bool TSedLstRec::DoUpdate() {
  if (CarryOver.isEmpty()) return TTableRec::DoUpdate();
  if (PrimaryFields().isEmpty()) return false;
  QStringList lines = CarryOver;
  // Emptied before the batch runs, so a later update does not repeat these statements, even if
  // this one fails. Each gets a closing semicolon to stay separate from the next.
  CarryOver.clear();
  for (QString& l : lines)
    if (!l.trimmed().endsWith(QLatin1Char(';'))) l += QLatin1Char(';');
  QStringList own;
  BuildSql(2, own);
  AfterBuildSql(2, own);
  if (!own.isEmpty() && !own.last().trimmed().endsWith(QLatin1Char(';'))) own.last() += QLatin1Char(';');
  lines += own;
  if (!RunRecordBatch(*this, lines)) return false;
  SaveKeyValues();
  AfterWrite();
  return true;
}
