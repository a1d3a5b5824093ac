#include "EngRecords.h"

#include "AgrRecords.h"
#include "AmbDatabase.h"
#include "FldRec.h"
#include "SqlUtils.h"

namespace {

// The saved key (the row as last read or written), else the current value.
int SavedKey(const TTableRec& Rec, const char* Name) {
  if (const TFldRec* f = Rec.FldsSav()->FindField(QString::fromLatin1(Name)); f && !f->IsNull()) return f->GetAsInteger();
  return FieldIntOf(Rec, Name);
}

// Sets a value the database gave the row without marking the record changed.
void Mirror(TTableRec& Rec, const char* Name, int Value) {
  TFldRec* f = Rec.FindField(QString::fromLatin1(Name));
  if (!f) return;
  const bool modified = Rec.Modified();
  f->SetAsInteger(Value);
  Rec.SetModified(modified);
}

}  // namespace

TEngSrbRec::TEngSrbRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngSrb"), QStringLiteral("SrbKey")); }
TEngSrbLstRec::TEngSrbLstRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngSrbLst"), QStringLiteral("SrlKey"));
}
TEngObjPrpRec::TEngObjPrpRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngObjPrp"), QStringLiteral("OPrKey"));
}
TEngObjPntRec::TEngObjPntRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngObjPnt"), QStringLiteral("OPnKey"));
}
TEngObjPrsRec::TEngObjPrsRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngObjPrs"), QStringLiteral("PrsKey"));
}
TEngInsRec::TEngInsRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngInspect"), QStringLiteral("InsKey")); }
TEngSugRec::TEngSugRec(const QString& DatabaseName) { OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngSug"), QStringLiteral("SugKey")); }
TEngObjZamerRec::TEngObjZamerRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngObjZamer"), QStringLiteral("ID"));
}
TEngObjSrvRec::TEngObjSrvRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngObjSrv"), QStringLiteral("SrvKey"));
}

// ---- TEngObjRec ----

QString EngObjChildPath(const QString& Path, int ObjKey) {
  return Path + QStringLiteral("%1").arg(ObjKey, 8);
}

TEngObjRec::TEngObjRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngObj"), QStringLiteral("ObjKey"));
  // The description texts are edited in the object window, so they are read and written with the row.
  for (const char* name : {"Porsh", "Penetrate", "Comm"})
    if (TFldRec* f = FindField(QLatin1String(name))) f->SetNotWritten(false);
}

bool TEngObjRec::Delete() {
  const int key = SavedKey(*this, "ObjKey");
  if (key == 0) return TDblKeyRec::Delete();
  const TFldRec* path = FindField(QStringLiteral("Path"));
  const QString prefix = EngObjChildPath(path ? path->GetAsString() : QString(), key);
  // Descendants and the row in one transaction: a failure leaves the whole subtree.
  return RunRecordBatch(*this, {QStringLiteral("DELETE FROM EngObj WHERE ") +
                                    SqlLikeCond(QStringLiteral("Path"), SqlLikeEscape(prefix, TLikeMode::Literal) + QLatin1Char('%')) +
                                    QLatin1Char(';'),
                                QStringLiteral("DELETE FROM EngObj WHERE ObjKey=") + SqlIntLiteral(key) + QLatin1Char(';')});
}

// ---- TEngObjAprRec ----

TEngObjAprRec::TEngObjAprRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngObjApr"), QStringLiteral("AprKey"));
  FHasZoom = FindField(QStringLiteral("FlgZoom")) != nullptr;
}

void TEngObjAprRec::BuildSql(int Kind, QStringList& Lines) {
  TDblKeyRec::BuildSql(Kind, Lines);
  if (Kind != 2 || Lines.isEmpty() || FieldIntOf(*this, "FlgGrp") != 2) return;
  const int agrObj = FieldIntOf(*this, "AgrObjCode");
  if (agrObj == FLastAgrObjCode) return;
  // The loop's children follow it to its new contract object in the same save.
  Lines.last() += QLatin1Char(';');
  Lines << QStringLiteral("UPDATE EngObjApr SET AgrObjCode=") + SqlIntLiteral(agrObj) +
               QStringLiteral(" WHERE GrpCode=") + SqlIntLiteral(SavedKey(*this, "AprKey")) + QStringLiteral(" AND ObjCode=") +
               SqlIntLiteral(FieldIntOf(*this, "ObjCode")) + QStringLiteral(" AND HstCode=") + SqlIntLiteral(FieldIntOf(*this, "HstCode"));
}

bool TEngObjAprRec::Read() {
  if (!TDblKeyRec::Read()) return false;
  FLastAgrObjCode = FieldIntOf(*this, "AgrObjCode");
  return true;
}

bool TEngObjAprRec::Insert() {
  if (!TDblKeyRec::Insert()) return false;
  if (FieldIntOf(*this, "UniCode") == 0) Mirror(*this, "UniCode", FieldIntOf(*this, "AprKey"));
  FLastAgrObjCode = FieldIntOf(*this, "AgrObjCode");
  return true;
}

bool TEngObjAprRec::Update() {
  if (!TDblKeyRec::Update()) return false;
  FLastAgrObjCode = FieldIntOf(*this, "AgrObjCode");
  return true;
}

bool TEngObjAprRec::Delete() {
  if (FieldIntOf(*this, "FlgGrp") != 2) return TDblKeyRec::Delete();
  const QString key = SqlIntLiteral(SavedKey(*this, "AprKey"));
  const QString obj = SqlIntLiteral(FieldIntOf(*this, "ObjCode"));
  const QString hst = SqlIntLiteral(FieldIntOf(*this, "HstCode"));
  // Children only within the loop's own object and snapshot, where keys of other rows may
  // appear as parents too; UNION stops at a cycle.
  return RunRecordBatch(*this, {QStringLiteral("WITH RECURSIVE sub(AprKey) AS ("),
                                QStringLiteral("  SELECT AprKey FROM EngObjApr WHERE AprKey=") + key,
                                QStringLiteral("  UNION"),
                                QStringLiteral("  SELECT a.AprKey FROM EngObjApr a JOIN sub s ON a.GrpCode=s.AprKey"),
                                QStringLiteral("  WHERE a.ObjCode=") + obj + QStringLiteral(" AND a.HstCode=") + hst + QLatin1Char(')'),
                                QStringLiteral("DELETE FROM EngObjApr WHERE AprKey IN (SELECT AprKey FROM sub);")});
}

// ---- TEngObjHstRec ----

TEngObjHstRec::TEngObjHstRec(const QString& DatabaseName) {
  OpenTableRecOf(*this, DatabaseName, QStringLiteral("EngObjHst"), QStringLiteral("HstKey"));
}

bool TEngObjHstRec::Insert() {
  if (!TDblKeyRec::Insert()) return false;
  if (FieldIntOf(*this, "GrpCode") == 0) Mirror(*this, "GrpCode", FieldIntOf(*this, "HstKey"));
  return true;
}
