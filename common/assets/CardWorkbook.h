#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "DateTexts.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TAmbQuery;
class TXLWorkbook;

// The workbooks of the card and stock take-over (another program's export): one sheet's cells
// read once, the conversions of their columns, and the rows loaded into a work table.

// The workbook File (an .xls converted by the office program first); null when it cannot be read.
std::unique_ptr<TXLWorkbook> LoadImportWorkbook(const QString& File);
// Whether cell (1,1) of sheet 1 reads Header, ignoring case.
bool WorkbookHeaderIs(TXLWorkbook& Book, const QString& Header);

// The N-th visible sheet (from 1) in sheet order, -1 when there is none.
int VisibleSheet(TXLWorkbook& Book, int N);

// One sheet's cells by row and column (from 1).
class TWorkbookSheet {
public:
  TWorkbookSheet(TXLWorkbook& Book, int Index);
  // The cell's value as text (a date "dd.mm.yyyy"), trimmed; "" for an empty cell.
  QString Value(int Row, int Col) const;
  // The text the cell shows under the number format 0: a number in whole digits.
  QString Text(int Row, int Col) const;
  // The last row holding anything.
  int LastRow() const { return FLastRow; }

private:
  struct TCell {
    QString Value;
    bool Number = false;
    double X = 0;
  };
  QMap<std::pair<int, int>, TCell> FCells;
  int FLastRow = 0;
};

QString ReadCellValue(const TWorkbookSheet& Sheet, int Row, int Col);
QString ReadCellText(const TWorkbookSheet& Sheet, int Row, int Col);

// Digits kept, ',' and '.' as the decimal point, any other character (signs included) dropped,
// a trailing point dropped; "" is 0. Raises "Недопустимое значение: " + S when it still does
// not convert, and "Нулевое значение" for 0 when NonZero.
Quantity ParseSheetNumber(const QString& S, bool NonZero = false);
// The integer of S, 0 when empty or not a number.
int StrToIntOrZero(const QString& S);
// Digits, ',' and '.' kept, ',' written as '.'.
QString NormalizeAccountText(const QString& S);

// One sheet row handed to a converter; a conversion that fails names the row and column.
class TSheetRow {
public:
  TSheetRow(const TWorkbookSheet& Sheet, int Row) : FSheet(Sheet), FRow(Row) {}
  int Row() const { return FRow; }
  QString Value(int Col) const { return ReadCellValue(FSheet, FRow, Col); }
  QString Text(int Col) const { return ReadCellText(FSheet, FRow, Col); }
  // The SQL literals of the column kinds.
  QString Str(int Col, int Size) const;       // the value, quoted
  QString TextStr(int Col, int Size) const;   // the shown text, quoted
  QString Digits(int Col, int Size, bool OfText = true) const;  // the digits of the shown text (or value), quoted
  QString DigitsInt(int Col) const;           // the shown text's digits as an integer, 0 for none
  QString Number(int Col) const;              // ParseSheetNumber, three decimals
  QString Date(int Col) const;                // ParseSheetDate, NULL for none
  QString Int(int Col) const;                 // StrToIntOrZero
  QString Account(int Col) const;             // NormalizeAccountText, quoted
  QString Flag(int Col) const;                // 1 for "True" in any case

private:
  [[noreturn]] void Fail(const QString& Message, int Col) const;
  const TWorkbookSheet& FSheet;
  int FRow;
};

// The rows of a sheet as lists of literals, read from row 2 up to the first empty column 1 or
// the last row; Broken stays false unless the clerk pressed "Отмена" in the progress window
// (the rows read so far are kept). Every row is converted before anything is written: a bad cell
// raises with its row and column and nothing was sent.
struct TSheetRows {
  std::vector<QString> Rows;
  bool Broken = false;
};
TSheetRows ReadSheetRows(const TWorkbookSheet& Sheet, const std::function<QStringList(const TSheetRow& Row)>& Convert);

// Empties work table Table and inserts Rows (Columns the list of its columns) on Q inside the
// caller's transaction.
void LoadWorkTable(TAmbQuery& Q, const QString& Table, const QString& Columns, const std::vector<QString>& Rows);

// When work table Table holds rows, asks Question ("Да" first); false when the clerk keeps them.
bool AskReplaceWorkTable(TAmbQuery& Q, const QString& Table, const QString& Question);

// The family, name and patronymic of a staged person from the full name Sql (an expression),
// as three select expressions.
QString FioColumnsSql(const QString& Sql);

// Moves the identity sequence of Key in Table past the keys written with explicit values.
void MoveKeySequence(TAmbQuery& Q, const QString& Table, const QString& Key);
