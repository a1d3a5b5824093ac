/*
 * Binds record objects to the contract tables and sets their keys, so that callers get a record
 * ready for use from its constructor. Nearly all constructors go through OpenTableRecOf; the seal
 * record does its own setup. ReadObjSchRow adds a look-up by object and step on top of the
 * key-based reading.
 */
#include "AgrRecords.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FldRec.h"

// The database and table name must be set before Reopen, which takes the columns from that table;
// Keys may name several columns, separated by commas.
void OpenTableRecOf(TTableRec& Rec, const QString& Database, const QString& Table, const QString& Keys) {
  Rec.SetDatabaseName(Database.isEmpty() ? CurrentDatabaseName() : Database);
  Rec.SetRecName(Table);
  Rec.Reopen();
  Rec.SetPrimaryFields(Keys);
}

namespace {

// A column that is absent or not a float is passed over silently.
void SetFloatDecimals(TFldsRec& Rec, const char* Name, int Decimals) {
  if (auto* f = dynamic_cast<TFldFloat*>(Rec.FindField(QString::fromLatin1(Name)))) f->SetDecimals(Decimals);
}

}  // namespace

TAgrHRec::TAgrHRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrHdr"), QStringLiteral("AgrKey")); }
TAgrPrivRec::TAgrPrivRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrPrvlg"), QStringLiteral("Prvkey")); }
// The same lstkey recurs in several steps, so hstcode is needed to single out a row; AgrObjLstSh
// below is keyed by lstkey alone.
TAgrLstRec::TAgrLstRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrObjLst"), QStringLiteral("lstkey,hstcode")); }
TAgrObjRec::TAgrObjRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrObj"), QStringLiteral("objkey")); }
TAgrLstShRec::TAgrLstShRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrObjLstSh"), QStringLiteral("lstkey")); }
TAgrObjShRec::TAgrObjShRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrObjSh"), QStringLiteral("objkey")); }

TObjSchRec::TObjSchRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrObjSch"), QStringLiteral("schkey"));
  SetFloatDecimals(*this, "daymdl", 4);
  SetFloatDecimals(*this, "hldmdl", 4);
}

// With several matching rows the lowest schkey wins: of 12 and 15, row 12 is read. When none
// matches, Rec is left holding just ObjCode and HstCode, which a caller can fill in further as a
// new row.
bool ReadObjSchRow(int ObjCode, int HstCode, TObjSchRec& Rec) {
  Rec.ClearValues();
  Rec.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(ObjCode);
  Rec.FieldByName(QStringLiteral("HstCode"))->SetAsInteger(HstCode);
  TAmbQuery q;
  q.SetDatabaseName(Rec.DatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT schkey FROM AgrObjSch WHERE objcode=%1 AND hstcode=%2 ORDER BY schkey LIMIT 1")
                     .arg(ObjCode)
                     .arg(HstCode)});
  const bool Found = !q.IsEmpty();
  // Copied out before Close, since the field belongs to the open query.
  const int Key = Found ? q.Fields(0)->AsInteger() : 0;
  q.Close();
  return Found && Rec.ReadByKey(Variant(Key));
}

TClaimRec::TClaimRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrClaim"), QStringLiteral("ClmKey")); }
TSuitRec::TSuitRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrSuit"), QStringLiteral("SuiKey")); }
TTrustRec::TTrustRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("AgrTrust"), QStringLiteral("KeyTrs")); }

TSealRec::TSealRec(const QString& DatabaseName) {
  SetRecName(QStringLiteral("EcSeal"));
  CreateOn(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetKeyFields(QStringLiteral("ID"), QStringLiteral("ID"));
}
