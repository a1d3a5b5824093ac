#pragma once
// A written workbook read back as text, for the tests of workbook reports.
#include "XLObjectSimple.h"
#include "XLWorkbook.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <pugixml.hpp>

namespace prtest {

// The non-empty cells of each row of sheet Sheet, "|"-joined, each read by Cell; rows without
// one left out.
template <class CellText>
QStringList JoinedSheetRows(const QString& File, int Sheet, CellText Cell) {
  TXLWorkbook book;
  book.LoadFromFile(File);
  QStringList rows;
  for (pugi::xml_node row : book.SheetXml(Sheet).child("worksheet").child("sheetData").children("row")) {
    QStringList cells;
    for (pugi::xml_node c : row.children("c")) {
      const QString v = Cell(book, c);
      if (!v.isEmpty()) cells << v;
    }
    if (!cells.isEmpty()) rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The non-empty cells of each row of the first sheet, "|"-joined. With Values a cell without
// text shows its stored value (numbers and formula results).
inline QStringList SheetRows(const QString& File, bool Values = false) {
  return JoinedSheetRows(File, 0, [Values](TXLWorkbook& Book, const pugi::xml_node& C) {
    QString v = Book.CellString(C);
    if (v.isEmpty() && Values) v = QString::fromUtf8(C.child("v").text().get());
    return v;
  });
}

// Each row's filled cells of the first sheet, "|"-joined: a typed cell by its text, an untyped
// one (a number or a date) by its stored value; empty cells and rows left out.
inline QStringList FilledSheetRows(const QString& File) {
  return JoinedSheetRows(File, 0, [](TXLWorkbook& Book, const pugi::xml_node& C) {
    return QByteArray(C.attribute("t").value()).isEmpty() ? QString::fromUtf8(C.child("v").text().get()) : Book.CellString(C);
  });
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
