/*
 * Binds each asset record class to its table through OpenTable, so constructing a record already
 * opens the table. The constructors differ in table, key column and counter column, and they
 * ignore the owner they are given.
 */
#include "MfRec.h"

#include "AmbDatabase.h"

namespace {

void OpenTable(TTableRec& Rec, const QString& DatabaseName, const char* Table, const char* Key, const char* Counter = "") {
  // An empty name stands for the current database; the classes without a database parameter rely
  // on this.
  Rec.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  Rec.SetRecName(QLatin1String(Table));
  Rec.Reopen();
  Rec.SetKeyFields(QLatin1String(Key), QLatin1String(Counter));
}

}  // namespace

TMFCardRec::TMFCardRec(QObject*) { OpenTable(*this, QString(), "MFCard", "OfcKey"); }

TMFCardLstRec::TMFCardLstRec(QObject*, const QString& DatabaseName) {
  OpenTable(*this, DatabaseName, "MFCardLst", "ID", "ID");
}

TMFMoveRec::TMFMoveRec(QObject*) { OpenTable(*this, QString(), "MFMove", "i_key"); }
TMFMoveDocRec::TMFMoveDocRec(QObject*) { OpenTable(*this, QString(), "MfMoveDoc", "i_key"); }
TMFLossRec::TMFLossRec(QObject*) { OpenTable(*this, QString(), "MFLoss", "i_key"); }
TShzHdrRec::TShzHdrRec(QObject*) { OpenTable(*this, QString(), "MfShzHdr", "i_Key"); }
TShzLstRec::TShzLstRec(QObject*) { OpenTable(*this, QString(), "MfShzLst", "i_Key"); }

TMFDragMetRec::TMFDragMetRec(QObject*, const QString& DatabaseName) {
  OpenTable(*this, DatabaseName, "MFDragMet", "ID");
  // A missing Weight column, or one of another type, is passed over.
  if (auto* w = dynamic_cast<TFldFloat*>(FindField(QStringLiteral("Weight")))) w->SetDecimals(7);
}
