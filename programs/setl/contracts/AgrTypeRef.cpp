#include "AgrTypeRef.h"

#include "AgrRef.h"
#include "SqlUtils.h"

TAgrTypeRefClass::TAgrTypeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {}

std::unique_ptr<TTableRec> TAgrTypeRefClass::CreateRecord() {
  return CreateTableRec(GetDatabaseName(), QStringLiteral("AgrType"), QStringLiteral("KeyAgrType"),
                        QStringLiteral("KeyAgrType"));
}

void TAgrTypeRefClass::DefineFields() {
  MapField(RefRoleShifr, QStringLiteral("shifr"));
  MapField(RefRoleName, QStringLiteral("name"));
  SetAlias(QStringLiteral("Typ"));
}

void TAgrTypeRefClass::AfterCreate() {
  TRefClass::AfterCreate();
  AppendAndCond(BaseWhere, QualifyField(Alias(), QStringLiteral("Agr_id")) + QLatin1Char('=') + QString::number(AgrId()));
}

namespace {

const bool GRegistered = [] {
  TRefRegList& reg = RefRegList();
  if (!reg.FindByNumber(kAgrTypeRef))
    reg.Register(kAgrTypeRef, QStringLiteral("AgrType"), QStringLiteral("Типы договоров"));
  if (!reg.FindByNumber(kAgrTypeRef)->RefClass) reg.SetRefClass(RefClassOf<TAgrTypeRefClass>(), kAgrTypeRef);
  return true;
}();

}  // namespace
