#pragma once
// Shared by the workbook report tests: the demo workbook's definition, and numbers read back.
#include "AmbQuery.h"
#include "XLObject.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace xltest {

// The demo workbook: a range "Groups" and under it a range "Items".
inline QString DemoTemplate() { return QStringLiteral(AMB_SOURCE_DIR "/docs/xlreports/demo.xlsx"); }

// The two queries of the demo workbook in X: "Grp" over "Groups" read by GroupLines, and under
// each group "Item" over "Items" read by ItemLines. Returns the items' query.
inline TXLQueryItem* AddGroupsAndItems(TXLObject& X, const QStringList& GroupLines, const QStringList& ItemLines) {
  auto* grp = static_cast<TXLQueryItem*>(X.Queries.AddItem());
  grp->Name = QStringLiteral("Grp");
  grp->RangeName = QStringLiteral("Groups");
  grp->Lines = GroupLines;
  auto* item = static_cast<TXLQueryItem*>(X.Queries.AddItem());
  item->Name = QStringLiteral("Item");
  item->RangeName = QStringLiteral("Items");
  item->MasterAlias = QStringLiteral("Grp");
  item->ParentID = grp->ID;
  item->Ord = 1;
  item->Lines = ItemLines;
  return item;
}

// The first column of Sql's first row as a number; 0 without a row.
inline int Scalar(const QString& Sql) {
  TAmbQuery q;
  q.SQL().Assign({Sql});
  RunQuery(&q, true);
  return q.Eof() ? 0 : q.Fields(0)->AsInteger();
}

}  // namespace xltest
