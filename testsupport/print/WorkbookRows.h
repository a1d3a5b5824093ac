#pragma once
// A written workbook read back as text, for the tests of workbook reports.
//
// One rule reads every sheet: a cell of a string type (shared, inline, a formula's text) reads
// as its text, any other as its value as stored (numbers and date serials as written, booleans
// as 0 or 1); a cell that reads empty is blank, and a row with no filled cell is left out.
#include "XLObjectSimple.h"
#include "XLWorkbook.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <pugixml.hpp>

namespace prtest {

namespace detail {
// The sheet's rows that have a filled cell, each cell at its column's place (A first).
inline QList<QStringList> ReadSheet(const QString& File, int Sheet) {
  TXLWorkbook book;
  book.LoadFromFile(File);
  QList<QStringList> rows;
  for (pugi::xml_node row : book.SheetXml(Sheet).child("worksheet").child("sheetData").children("row")) {
    QStringList cells;
    for (pugi::xml_node c : row.children("c")) {
      int col = 0, r = 0;
      if (!SplitCellRef(QString::fromLatin1(c.attribute("r").value()), col, r)) col = int(cells.size()) + 1;
      const QByteArray type = c.attribute("t").value();
      const bool text = type == "s" || type == "inlineStr" || type == "str";
      const QString v = text ? book.CellString(c) : QString::fromUtf8(c.child("v").text().get());
      if (v.isEmpty()) continue;
      while (cells.size() < col - 1) cells << QString();
      cells << v;
    }
    if (!cells.isEmpty()) rows << cells;
  }
  return rows;
}
}  // namespace detail

// Each row's filled cells of sheet Sheet, "|"-joined; blank cells left out.
inline QStringList SheetRows(const QString& File, int Sheet = 0) {
  QStringList out;
  for (QStringList& cells : detail::ReadSheet(File, Sheet)) {
    cells.removeAll(QString());
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

// Each row of sheet Sheet cell by column from A to its last filled cell, "|"-joined, a blank
// cell as an empty field: for the checks of which column a value went to.
inline QStringList SheetGrid(const QString& File, int Sheet = 0) {
  QStringList out;
  for (const QStringList& cells : detail::ReadSheet(File, Sheet)) out << cells.join(QLatin1Char('|'));
  return out;
}

// The workbooks a report prints land in Dir as print0.xlsx, print1.xlsx, … and are listed in
// Printed instead of going to a printer.
inline void KeepPrintedWorkbooks(const QTemporaryDir& Dir, QStringList& Printed) {
  XLPrintWorkbookHook = [&Dir, &Printed](QWidget*, const QString& File, int, bool, TOfficeSession*) {
    const QString copy = Dir.filePath(QStringLiteral("print%1.xlsx").arg(Printed.size()));
    QFile::copy(File, copy);
    Printed << copy;
    return true;
  };
}

}  // namespace prtest
