#pragma once
#include "ZipPackage.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>

// An .xlsx package opened for editing in place: its parts stay as they came, and the XML parts
// asked for are parsed once and written back on Save, so formatting the code does not touch
// survives byte for byte.
class TXLWorkbook {
public:
  TXLWorkbook();
  ~TXLWorkbook();
  TXLWorkbook(const TXLWorkbook&) = delete;
  TXLWorkbook& operator=(const TXLWorkbook&) = delete;

  // Raises EAmbError for anything that is no workbook package.
  void Load(const QByteArray& Data);
  void LoadFromFile(const QString& FileName);
  QByteArray Save();
  void SaveToFile(const QString& FileName);

  bool HasPart(const QByteArray& Path) const;
  // The parsed part (raises when it is missing or no XML).
  pugi::xml_document& Xml(const QByteArray& Path);
  void RemovePart(const QByteArray& Path);

  pugi::xml_document& WorkbookXml() { return Xml(QByteArrayLiteral("xl/workbook.xml")); }
  int SheetCount();
  QString SheetName(int Index);
  int SheetIndex(const QString& Name);  // -1 when absent, ignoring case
  QByteArray SheetPath(int Index);
  pugi::xml_document& SheetXml(int Index) { return Xml(SheetPath(Index)); }
  bool SheetVisible(int Index);
  void SetSheetVisible(int Index, bool Visible);
  void SetActiveSheet(int Index);
  // A copy of the sheet (its cells, layout and own defined names; no drawings) added as the
  // last sheet under Name; answers its index.
  int CopySheet(int Index, const QString& Name);
  // Renames the sheet; defined names that point into it follow.
  void RenameSheet(int Index, const QString& Name);
  // The name as a formula writes it before "!".
  static QString QuotedSheetName(const QString& Name);

  // The shared string table.
  const QStringList& SharedStrings();
  // The text a cell shows when it holds a string (shared or inline); empty otherwise.
  QString CellString(const pugi::xml_node& Cell);
  // The text a cell shows as data: its string, a number as written ("1250.5"), a number under a
  // date format as "dd.mm.yyyy", a boolean as "1" or "0"; empty for an empty cell.
  QString CellText(const pugi::xml_node& Cell);
  // A sheet read as a table: the texts of its first row name the columns; every later row gives
  // one text per column (empty where the row has no cell). Rows without any text are kept.
  QStringList SheetColumnNames(int Index);
  QList<QStringList> SheetRecords(int Index);

private:
  bool IsDateStyle(int StyleIndex);
  QList<bool> FDateStyles;
  bool FStylesRead = false;
  TZipParts FParts;
  std::map<QByteArray, std::unique_ptr<pugi::xml_document>> FDocs;
  QStringList FShared;
  bool FSharedRead = false;
};

// Cell addresses: "AB12" <-> column 28 (1-based) and row 12.
bool SplitCellRef(const QString& Ref, int& Col, int& Row);
QString ColumnLetters(int Col);

// Every cell or range reference of Formula handed to Map, which may change its rows and
// columns; OnSheet tells whether a reference with the sheet prefix it gets (empty for none)
// is one to change. Role: 0 a single cell, 1 the top of a range, 2 its bottom.
struct TXLRefMap {
  std::function<bool(const QString& SheetPrefix)> OnSheet;
  std::function<int(int Row, int Role)> Row;
  std::function<int(int Col)> Col;  // optional
};
QString RewriteFormulaRefs(const QString& Formula, const TXLRefMap& Map);
