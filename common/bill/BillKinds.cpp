/*
 * Registers the invoice, payment and guard kinds as references when the library loads, and looks
 * them up by number in the current reference list.
 */
#include "BillKinds.h"

#include "CustomRef.h"
#include "SprRef.h"

namespace {

// The value only gives the registrations an initialiser to run in, so they need no call from the
// program.
const bool GRegistered = [] {
  RegisterRefClass<TSprRef>(kBillKindRef, QStringLiteral("счета"), QStringLiteral("Виды счетов"));
  RegisterRefClass<TSprRef>(kPayKindRef, QStringLiteral("оплаты"), QStringLiteral("Виды платежей"));
  // A class bound to 118 before this library loaded is the program's own: it stays.
  const TRefRegItem* guard = RefRegList().FindByNumber(kGuardKindRef);
  if (!guard || !guard->RefClass)
    RegisterRefClass<TSprRef>(kGuardKindRef, QStringLiteral("mnsref"), QStringLiteral("Виды охраны"));
  return true;
}();

}  // namespace

TCustomRef* BillKindRef() { return CurrentRefList().RefByNumber(kBillKindRef); }
TCustomRef* PayKindRef() { return CurrentRefList().RefByNumber(kPayKindRef); }
TCustomRef* GuardKindRef() { return CurrentRefList().RefByNumber(kGuardKindRef); }
