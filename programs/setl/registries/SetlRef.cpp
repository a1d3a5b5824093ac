/*
 * Registers the two e-payment references and gives their fields a lookup that works by shifr.
 */
#include "SetlRef.h"

#include "AmbFldRefLookup.h"
#include "CustomRef.h"

namespace {

// The variable exists for its initializer, which registers both references during static
// initialization, before anyone asks for them by number.
const bool GRegistered = [] {
  RegisterRefClass<TSetlRef>(kRegistryTypeRef, QStringLiteral("EPType"), QStringLiteral("Типы реестров эл.платежей"));
  RegisterRefClass<TSetlRef>(kSetlServiceRef, QStringLiteral("EPServic"), QStringLiteral("Типы услуг эл.платежей"));
  return true;
}();

}  // namespace

TSetlRef::TSetlRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TSpr(List, TableName, Caption) {
  SetAllowDuplicates(false);
}

// The new eventer belongs to Owner.
QObject* TSetlRef::CreateFieldEventer(QObject* Owner) { return new TAmbFldSetlEventer(Owner); }

TAmbFldSetlEventer::TAmbFldSetlEventer(QObject* Owner) : TAmbFldRefEventer(Owner) {}

void TAmbFldSetlEventer::SetControl(QObject* Control) {
  // The base attaches the control first; the settings below then apply to a lookup, and other
  // controls keep the base behaviour.
  TAmbFldRefEventer::SetControl(Control);
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    lookup->SetByShifr(true);
    lookup->AutoShow = true;
    // The registry keeps the shifr itself, not the row's code.
    if (TCustomRef* ref = lookup->Ref()) lookup->DropDownKeyName = ref->FieldName(RefRoleShifr);
  }
}

TCustomRef* RegistryTypeRef() { return CurrentRefList().RefByNumber(kRegistryTypeRef); }
TCustomRef* ServiceRef() { return CurrentRefList().RefByNumber(kSetlServiceRef); }
