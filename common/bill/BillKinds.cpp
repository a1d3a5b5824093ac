#include "BillKinds.h"

#include "CustomRef.h"
#include "SprRef.h"

namespace {

const bool GRegistered = [] {
  RegisterRefClass<TSprRef>(kBillKindRef, QStringLiteral("BillKind"), QStringLiteral("Виды счетов"));
  RegisterRefClass<TSprRef>(kPayKindRef, QStringLiteral("PayKind"), QStringLiteral("Виды платежей"));
  return true;
}();

}  // namespace

TCustomRef* BillKindRef() { return CurrentRefList().RefByNumber(kBillKindRef); }
TCustomRef* PayKindRef() { return CurrentRefList().RefByNumber(kPayKindRef); }
