#pragma once
// The first sheet of a printed workbook as the movements' cases read it.
#include "XLWorkbook.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <pugixml.hpp>

namespace assetstest {

// Each row's filled cells joined by "|": a typed cell by its text, a number by its value; empty
// cells and rows left out.
inline QStringList FilledSheetRows(const QString& File) {
  TXLWorkbook book;
  book.LoadFromFile(File);
  QStringList rows;
  for (pugi::xml_node row : book.SheetXml(0).child("worksheet").child("sheetData").children("row")) {
    QStringList cells;
    for (pugi::xml_node c : row.children("c")) {
      const QString v = QByteArray(c.attribute("t").value()).isEmpty() ? QString::fromUtf8(c.child("v").text().get()) : book.CellString(c);
      if (!v.isEmpty()) cells << v;
    }
    if (!cells.isEmpty()) rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace assetstest
