// The cross-contract lists and reports on setl's menus, and the contract object window the
// technical part opens through its hook.
#include "AgrRecords.h"
#include "FldRec.h"
#include "FormAgo.h"
#include "GridAgo.h"
#include "GridEngAgrObj.h"
#include "GridMns.h"
#include "SetlOpeners.h"

namespace {

template <class T>
void OpenList(int Kind) {
  auto* list = new T();
  list->SetKind(Kind);
  list->NonModal = true;
  list->FreeOnClose = true;
  list->Execute();
}

const bool kObjectListOpenersRegistered = [] {
  RegisterSetlOpener(QStringLiteral("NObjList"), [](QWidget*, int) { OpenList<TGridAgo>(1); });
  RegisterSetlOpener(QStringLiteral("NObjFlat"), [](QWidget*, int) { OpenList<TGridAgo>(2); });
  RegisterSetlOpener(QStringLiteral("NFirmAllLst"), [](QWidget*, int) { OpenList<TGridMns>(1); });
  RegisterSetlOpener(QStringLiteral("NFlatAllLst"), [](QWidget*, int) { OpenList<TGridMns>(2); });
  EngAgrObjHooks::ShowAgoForm = [](int Mode, int ObjKey, int HstCode) {
    TAgrObjRec obj;
    SetFieldOf(&obj, QStringLiteral("ObjKey"), Variant(std::int64_t(ObjKey)));
    return obj.Read() && ShowAgoForm(Mode, &obj, HstCode);
  };
  return true;
}();

}  // namespace
