/*
 * Turns a print command of a list or an edit window into calls of Print, one per document. The
 * list branch walks the live dataset, so it has to restore the cursor and the enabled state on
 * both the normal and the failing way out.
 */
#include "ReportDocuments.h"

#include "AmbDBGrid.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "FldRec.h"
#include "GridCustomDataSet.h"

void ForEachReportDocument(QObject* OwnerWindow, int Kind, const QString& KeyField, const std::function<void(int Key, bool Print)>& Print) {
  if (auto* list = qobject_cast<TGridCustomDataSet*>(OwnerWindow)) {
    TDataSet* ds = list->GetDataSet();
    if (!ds || !ds->Active()) return;
    const auto keyOf = [ds, &KeyField] {
      const TField* f = ds->FindField(KeyField);
      // A missing or null key field is passed on as key 0, not skipped.
      return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    if (Kind == 1 || Kind == 2) {
      Print(keyOf(), Kind != 2);
      return;
    }
    // Marked and full runs move the list's own cursor, hence the bookmark.
    const TBookmark here = ds->GetBookmark();
    list->setEnabled(false);
    try {
      if (Kind == 3) {
        if (TAmbDBGrid* grid = list->DataGrid())
          for (int i = 0; i < grid->SelectedRows().Count(); ++i) {
            ds->GotoBookmark(grid->SelectedRows().Items(i));
            Print(keyOf(), true);
          }
      } else {
        for (ds->First(); !ds->Eof(); ds->Next()) Print(keyOf(), true);
      }
    } catch (...) {
      // An exception from Print stops the run, but the list is restored before the caller sees it.
      ds->GotoBookmark(here);
      list->setEnabled(true);
      throw;
    }
    ds->GotoBookmark(here);
    list->setEnabled(true);
    return;
  }
  if (auto* form = qobject_cast<TChildFormAvto*>(OwnerWindow)) {
    if (form->IsEditMode(form->Mode) && !form->SaveFromPage()) return;
    const TFldRec* key = form->Record ? form->Record->FindField(KeyField) : nullptr;
    Print(key && !key->IsNull() ? key->GetAsInteger() : 0, Kind != 2);
  }
}
