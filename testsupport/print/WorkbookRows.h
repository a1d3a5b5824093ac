#pragma once
// A written workbook read back as text, for the tests of workbook reports.
#include "XLWorkbook.h"

#include <QtCore/QStringList>
#include <pugixml.hpp>

namespace prtest {

// The non-empty cells of each row of the first sheet, "|"-joined. With Values a cell without
// text shows its stored value (numbers and formula results).
inline QStringList SheetRows(const QString& File, bool Values = false) {
  TXLWorkbook book;
  book.LoadFromFile(File);
  QStringList rows;
  for (pugi::xml_node row : book.SheetXml(0).child("worksheet").child("sheetData").children("row")) {
    QStringList cells;
    for (pugi::xml_node c : row.children("c")) {
      QString v = book.CellString(c);
      if (v.isEmpty() && Values) v = QString::fromUtf8(c.child("v").text().get());
      if (!v.isEmpty()) cells << v;
    }
    if (!cells.isEmpty()) rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace prtest
