#pragma once
// The printed workbooks of the stock forms read back by their cases.
#include "XLWorkbook.h"

#include <QtCore/QStringList>
#include <pugixml.hpp>

namespace stortest {

// The filled rows of sheet Sheet, cells joined by "|": a cell by its text, else by its value;
// empty cells and rows left out.
inline QStringList FilledSheetRows(const QString& File, int Sheet = 0) {
  TXLWorkbook book;
  book.LoadFromFile(File);
  QStringList rows;
  for (pugi::xml_node row : book.SheetXml(Sheet).child("worksheet").child("sheetData").children("row")) {
    QStringList cells;
    for (pugi::xml_node c : row.children("c"))
      if (QString v = book.CellString(c); !v.isEmpty() || !(v = QString::fromUtf8(c.child("v").text().get())).isEmpty()) cells << v;
    if (!cells.isEmpty()) rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace stortest
