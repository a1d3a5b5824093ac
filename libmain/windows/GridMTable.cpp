/*
 * Keeps the sort order of a list over an in-memory table in step with the grid's columns and sorts
 * the table itself. After opening, RebuildSortFields first offers the columns to Order, then
 * ResortMemTable sorts by what Order yields. A successful sort action runs only the second step,
 * and the two column commands run only the first.
 */
#include "GridMTable.h"

#include "AmbDBGrid.h"
#include "AmbIniFile.h"
#include "DataSetUtils.h"
#include "MTable.h"
#include "SetOrder.h"
#include "ShellSettings.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

TGridMTable::TGridMTable(QWidget* Parent) : TGridTools(Parent) {
  SetControlTag(BtnSort, 1010);
  Order->AutoSave = true;
  // The column commands also renew the sortable columns.
  disconnect(nDelCol, &QAction::triggered, this, nullptr);
  // Without these disconnects a click would run the base's handler as well as the one connected
  // below.
  disconnect(nAllCol, &QAction::triggered, this, nullptr);
  connect(nDelCol, &QAction::triggered, this, [this] { RunCommand([this] { nDelColClick(); }); });
  connect(nAllCol, &QAction::triggered, this, [this] { RunCommand([this] { nAllColClick(); }); });
}

void TGridMTable::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  AddVisibleColumns(List, GetDataSet());
}

void TGridMTable::AfterOpen() {
  TGridTools::AfterOpen();
  RebuildSortFields();
  ResortMemTable();
}

bool TGridMTable::ExecuteAction(int Action) {
  const bool result = TGridTools::ExecuteAction(Action);
  // The sort is completed here in memory, so the base's true becomes false for this action.
  if (result && Action == actSort) {
    ResortMemTable();
    return false;
  }
  return result;
}

void TGridMTable::RebuildSortFields() {
  TAmbIniFile* file = ShellUserSettingsFile();
  // Saving comes before the field list is replaced, and only for an order already loaded, so one
  // never read cannot overwrite the stored one.
  if (Order->AutoSave && file && Order->Loaded()) Order->SaveToIni(*file);
  QStringList list;
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active())
    for (int i = 0; i < Grid->Columns().Count(); ++i) {
      TColumn* c = Grid->Columns()[i];
      if (c->Field()) list << c->Caption() + QLatin1Char(';') + c->FieldName();
    }
  // An unchanged column list leaves the order as it is; otherwise the new fields are set first and
  // the stored order is read onto them.
  if (list == Order->Fields()) return;
  Order->SetFields(list);
  if (Order->AutoSave && file) Order->LoadFromIni(*file);
}

void TGridMTable::ResortMemTable() {
  auto* table = dynamic_cast<TMTable*>(GetDataSet());
  if (!table || !table->Active()) return;
  LocateKey(CurrentKey());
  if (IAmbDBGrid* g = GetGridIntf()) g->ClearSelection();
  QString order;
  GetOrderBy(order);
  table->IndexFields = order;
  // An empty order still clears IndexFields but leaves the records in their present sequence.
  if (!order.trimmed().isEmpty()) table->SortRecords();
  table->First();
  RelocateByKeyFields();
}

void TGridMTable::nDelColClick() {
  TGridTools::nDelColClick();
  RebuildSortFields();
}

void TGridMTable::nAllColClick() {
  TGridTools::nAllColClick();
  RebuildSortFields();
}
