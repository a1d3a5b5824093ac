/*
 * Binds four record classes to their registry tables through one helper, which sets the table name
 * before the structure is taken from the database.
 */
#include "SetlRecords.h"

#include "AmbDatabase.h"

namespace {

void OpenRec(TTableRec& Rec, const QString& Database, const QString& Table) {
  Rec.SetRecName(Table);
  // An empty DatabaseName, the constructors' default, means the current database.
  Rec.CreateOn(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetKeyFields(QStringLiteral("i_key"), QStringLiteral("i_key"));
}

}  // namespace

TSetlHdrRec::TSetlHdrRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("AgrBnkHdr")); }
TSetlRec::TSetlRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("AgrBnk")); }
TAgrElPayHdrRec::TAgrElPayHdrRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("AgrElPayHdr")); }
TAgrElPayLstRec::TAgrElPayLstRec(const QString& DatabaseName) { OpenRec(*this, DatabaseName, QStringLiteral("AgrElPayLst")); }
