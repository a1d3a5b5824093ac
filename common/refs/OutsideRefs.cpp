// The references that tell where and through whom a legal entity is paid, registered after
// the legal entities and in this order.
#include "Bank.h"
#include "Firm.h"
#include "Railway.h"
#include "RefRegList.h"

namespace {

const bool GOutsideRegistered = [] {
  RegisterRefClass<TRefCountry>(kCountryRef, QStringLiteral("RefCountry"), QStringLiteral("Страны"));
  RegisterRefClass<TRefRWay>(kRWayRef, QStringLiteral("RefRWay"), QStringLiteral("Железные дороги"));
  RegisterRefClass<TRefRWDep>(kRWDepRef, QStringLiteral("RefRWDep"), QStringLiteral("Отделения ж/д"));
  RegisterRefClass<TRefRWS>(kRWSRef, QStringLiteral("RefRWS"), QStringLiteral("ЖД станции"));
  RegisterRefClass<TBankRef>(kBankRef, QStringLiteral("Bank"), QStringLiteral("Банки"));
  RegisterRefClass<TOFKRef>(kOfkRef, QStringLiteral("ТОФК"), QStringLiteral("Органы Федерального казначейства"));
  RegisterRefClass<TSprRef>(kBudRecRef, QStringLiteral("BudRec"), QStringLiteral("Бюджетополучатели"));
  return true;
}();

}  // namespace
