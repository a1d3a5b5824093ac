/*
 * Stores an edited document whose header or page data changed before its entries are queried, so
 * the list shows the stored state.
 */
#include "GridStorDocPrv.h"

#include "FormStorDoc.h"
#include "StorRec.h"

TGridStorDocPrv::TGridStorDocPrv(QWidget* Parent) : TGridPrvByStorDoc(Parent) { setObjectName(QStringLiteral("GridStorDocPrv")); }

void TGridStorDocPrv::PrepareQuery() {
  auto* window = qobject_cast<TFormStorDoc*>(MasterWindow.data());
  if (window && !IsStandalone() && window->IsEditMode(window->Mode) && ValidateMaster() &&
      (window->IsHeaderChanged() || window->PageDataChangedFlag)) {
    // Set before SaveMaster, so the record already carries the flag when stored.
    if (auto* doc = dynamic_cast<TStorDocRec*>(MasterRecord)) doc->EntriesPending = true;
    SaveMaster();
    window->RefreshHeaderCopy();
  }
  TGridPrvByStorDoc::PrepareQuery();
}
