/*
 * Binds four record classes to their tables, key fields and counters, each constructor passing its
 * own names to one shared opener.
 */
#include "AgrRecords.h"

#include "AmbDatabase.h"

namespace {

// An empty DatabaseName means the current database; the table name is set before the record is
// created, the keys after it.
void OpenOn(TTableRec& Rec, const QString& DatabaseName, const char* Table, const char* Key, const char* Counter) {
  Rec.SetRecName(QLatin1String(Table));
  Rec.CreateOn(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  Rec.SetKeyFields(QLatin1String(Key), QLatin1String(Counter));
}

}  // namespace

TWTypeRec::TWTypeRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "AgrType", "KeyAgrType", "AgrType_id"); }

TWMaketRec::TWMaketRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "AgrMaket", "KeyMkt", "Mkt_id"); }

TWParmRec::TWParmRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "AgrParm", "KeyPar", "KeyPar"); }

TWDocRec::TWDocRec(const QString& DatabaseName) { OpenOn(*this, DatabaseName, "AgrDoc", "KeyAgrDoc", "AgrDoc_id"); }
