#pragma once
// What the bill list tests do to the list as a clerk would: mark bills, reach a menu's item.
#include "AmbDBGrid.h"
#include "DataSet.h"
#include "GridBil.h"

#include <QtWidgets/QMenu>
#include <gtest/gtest.h>
#include <initializer_list>

// Only the bills Keys marked in the list; the list stays on its first row.
inline void MarkBills(TGridBil& List, std::initializer_list<int> Keys) {
  List.Grid->SelectedRows().Clear();
  TDataSet* ds = List.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    for (int k : Keys)
      if (ds->FieldByName(QStringLiteral("KeyBill"))->AsInteger() == k) List.Grid->SelectedRows().SetCurrentRowSelected(true);
  ds->First();
}

// The item of Menu named Name; a failure of the case when there is none.
inline QAction* MenuItem(QMenu* Menu, const char* Name) {
  for (QAction* a : Menu->actions())
    if (a->objectName() == QLatin1String(Name)) return a;
  ADD_FAILURE() << Name;
  return nullptr;
}
