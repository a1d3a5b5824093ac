#include "AgrTypeRef.h"

#include "AgrRef.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "TableRec.h"

TAgrTypeRefClass::TAgrTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {}

std::unique_ptr<TTableRec> TAgrTypeRefClass::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("AgrType"), QStringLiteral("KeyAgrType"),
                        QStringLiteral("KeyAgrType"));
}

void TAgrTypeRefClass::DefineFields() {
  // Contracts refer to a type by KeyAgrType, not by the row's identity.
  MapField(RefRoleCode, QStringLiteral("KeyAgrType"));
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetAlias(QStringLiteral("Typ"));
}

void TAgrTypeRefClass::AfterCreate() {
  TRefClass::AfterCreate();
  AppendAndCond(BaseWhere, QualifyField(Alias(), QStringLiteral("Agr_id")) + QLatin1Char('=') + QString::number(AgrId()));
}

void TAgrTypeRefClass::BeforeWrite(TTableRec* Rec, int Mode) {
  TRefClass::BeforeWrite(Rec, Mode);
  if (!Rec) return;
  if (TFldRec* f = Rec->FindField(QStringLiteral("Agr_id"))) f->SetAsInteger(AgrId());
  if (FixedKind() != 0)
    if (TFldRec* f = Rec->FindField(QStringLiteral("Kind"))) f->SetAsInteger(FixedKind());
}

namespace {

template <class T>
void Bind(int Number, const char* Table, const char* Caption) {
  TRefRegList& reg = RefRegList();
  if (!reg.FindByNumber(Number)) reg.Register(Number, QString::fromUtf8(Table), QString::fromUtf8(Caption));
  if (!reg.FindByNumber(Number)->RefClass) reg.SetRefClass(RefClassOf<T>(), Number);
}

const bool GRegistered = [] {
  Bind<TAgrTypeRefClass>(kAgrTypeRef, "AgrType", "Типы договоров");
  Bind<TClaimTypeRefClass>(kClaimTypeRef, "AgrClaim", "Типы претензий");
  Bind<TSuitTypeRefClass>(kSuitTypeRef, "AgrSuit", "Типы исков");
  return true;
}();

}  // namespace
