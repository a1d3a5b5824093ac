#include "SedRec.h"

#include "AmbDatabase.h"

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

TSedLstRec::TSedLstRec(const QString& DatabaseName) { OpenSedRec(*this, DatabaseName, QStringLiteral("AmbSedLst")); }
