/*
 * Turns an exported workbook into SQL literals and stages them in a work table. LoadImportWorkbook
 * opens the file, TWorkbookSheet copies one sheet's non-empty cells into a map, and ReadSheetRows
 * hands the data rows one by one to the caller's converter as TSheetRow. The bracketed lists it
 * returns go to LoadWorkTable, whose column list has to follow the converter's order. Reading and
 * writing are separate steps, so a caller can have the whole sheet converted before the table is
 * emptied. The SQL relies on PostgreSQL functions.
 */
#include "CardWorkbook.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "MessageForm.h"
#include "OfficeConvert.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "XLWorkbook.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <cmath>

std::unique_ptr<TXLWorkbook> LoadImportWorkbook(const QString& File) {
  auto book = std::make_unique<TXLWorkbook>();
  try {
    if (QFileInfo(File).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
      // The converted copy disappears with tmp at the end of this block, so the load has to finish
      // inside it.
      QTemporaryDir tmp;
      if (!tmp.isValid()) return nullptr;
      const QString xlsx = tmp.filePath(QStringLiteral("book.xlsx"));
      ConvertOfficeDocument(File, xlsx);
      book->LoadFromFile(xlsx);
    } else {
      book->LoadFromFile(File);
    }
  } catch (const EAmbError&) {
    return nullptr;
  }
  return book;
}

bool WorkbookHeaderIs(TXLWorkbook& Book, const QString& Header) {
  return Book.SheetCount() > 0 && ReadCellValue(TWorkbookSheet(Book, 0), 1, 1).compare(Header, Qt::CaseInsensitive) == 0;
}

// N counts from 1 but the result is an index from 0: with sheet 0 hidden, N = 1 gives 1. The -1
// may go straight to TWorkbookSheet, which then stays empty.
int VisibleSheet(TXLWorkbook& Book, int N) {
  int seen = 0;
  for (int i = 0; i < Book.SheetCount(); ++i)
    if (Book.SheetVisible(i) && ++seen == N) return i;
  return -1;
}

TWorkbookSheet::TWorkbookSheet(TXLWorkbook& Book, int Index) {
  if (Index < 0) return;
  int number = 0;
  for (pugi::xml_node row : Book.SheetXml(Index).child("worksheet").child("sheetData").children("row")) {
    // A row without its own number follows the row before it, so after row 5 it is 6. Cells
    // without a usable reference take the next column in the same way.
    number = row.attribute("r").as_int(number + 1);
    int next = 1;
    for (pugi::xml_node c : row.children("c")) {
      int col = 0, r = 0;
      if (!SplitCellRef(QString::fromLatin1(c.attribute("r").value()), col, r)) col = next;
      next = col + 1;
      TCell cell;
      cell.Value = Book.CellText(c).trimmed();
      // Blank cells are not stored, so formatted but empty rows at the bottom do not raise
      // LastRow. next has already moved on, so the cells after a blank keep their columns.
      if (cell.Value.isEmpty()) continue;
      const QByteArray t = c.attribute("t").value();
      // A cell without a type is a number. X keeps the raw figure, because Value may hold
      // formatted text such as a date.
      if (t.isEmpty() || t == "n") {
        bool ok = false;
        cell.X = QString::fromUtf8(c.child("v").text().get()).toDouble(&ok);
        cell.Number = ok;
      }
      FCells.insert({number, col}, cell);
      FLastRow = qMax(FLastRow, number);
    }
  }
}

QString TWorkbookSheet::Value(int Row, int Col) const { return FCells.value({Row, Col}).Value; }

// Works from the raw number and not from Value, so a long code such as 123456789012 comes out in
// full digits without an exponent.
QString TWorkbookSheet::Text(int Row, int Col) const {
  const auto it = FCells.constFind({Row, Col});
  if (it == FCells.constEnd()) return {};
  if (!it->Number) return it->Value;
  // Format 0 shows the number rounded half away from zero, in whole digits.
  return QString::number(std::round(it->X), 'f', 0);
}

QString ReadCellValue(const TWorkbookSheet& Sheet, int Row, int Col) { return Sheet.Value(Row, Col); }
QString ReadCellText(const TWorkbookSheet& Sheet, int Row, int Col) { return Sheet.Text(Row, Col); }

// "1 234,50" becomes 1234.50, while "1.234,50" still has two points and raises. Text without a
// digit, such as "-", ends up empty and counts as 0, which only NonZero refuses.
Quantity ParseSheetNumber(const QString& S, bool NonZero) {
  QString s;
  for (QChar c : S.trimmed())
    if (c.isDigit()) s += c;
    else if (c == QLatin1Char(',') || c == QLatin1Char('.')) s += QLatin1Char('.');
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  Quantity v;
  if (!s.isEmpty() && (s.count(QLatin1Char('.')) > 1 || !Quantity::TryParse(s, v, TRoundMode::HalfAway)))
    throw EAmbError(QStringLiteral("Недопустимое значение: ") + S);
  if (NonZero && v.IsZero()) throw EAmbError(QStringLiteral("Нулевое значение"));
  return v;
}

int StrToIntOrZero(const QString& S) {
  bool ok = false;
  const int n = S.trimmed().toInt(&ok);
  return ok ? n : 0;
}

QString NormalizeAccountText(const QString& S) {
  QString out;
  for (QChar c : S)
    if (c.isDigit() || c == QLatin1Char('.')) out += c;
    else if (c == QLatin1Char(',')) out += QLatin1Char('.');
  return out;
}

// ==== TSheetRow ====

void TSheetRow::Fail(const QString& Message, int Col) const {
  throw EAmbError(Message + QStringLiteral(" (строка ") + QString::number(FRow) + QStringLiteral(", колонка ") + QString::number(Col) +
                  QLatin1Char(')'));
}

// The text is cut before it is quoted, so Size counts the cell's own characters and the closing
// quote cannot be cut off.
QString TSheetRow::Str(int Col, int Size) const { return SqlStrLiteral(Value(Col).left(Size)); }
QString TSheetRow::TextStr(int Col, int Size) const { return SqlStrLiteral(Text(Col).left(Size)); }

namespace {

QString DigitsOf(const QString& S) {
  QString d;
  for (QChar c : S)
    if (c.isDigit()) d += c;
  return d;
}

}  // namespace

QString TSheetRow::Digits(int Col, int Size, bool OfText) const { return SqlStrLiteral(DigitsOf(OfText ? Text(Col) : Value(Col)).left(Size)); }

// "12-34" gives 1234. Digits beyond 2147483647 raise with the cell's place, where Int gives 0 for
// a value it cannot convert.
QString TSheetRow::DigitsInt(int Col) const {
  const QString d = DigitsOf(Text(Col));
  if (d.isEmpty()) return QStringLiteral("0");
  bool ok = false;
  const int n = d.toInt(&ok);
  if (!ok) Fail(QStringLiteral("Недопустимое значение: ") + Text(Col), Col);
  return SqlIntLiteral(n);
}

QString TSheetRow::Number(int Col) const {
  // The parser does not know the cell, so its message is raised again with the place added. Fail
  // does not return, hence no value after the catch.
  try {
    return ParseSheetNumber(Value(Col)).ToString(3);
  } catch (const EAmbError& e) {
    Fail(e.Message(), Col);
  }
}

QString TSheetRow::Date(int Col) const {
  try {
    const TDateTime d = ParseSheetDate(Value(Col), false);
    return d.IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(d);
  } catch (const EAmbError& e) {
    Fail(e.Message(), Col);
  }
}

QString TSheetRow::Int(int Col) const { return SqlIntLiteral(StrToIntOrZero(Value(Col))); }
QString TSheetRow::Account(int Col) const { return SqlStrLiteral(NormalizeAccountText(Value(Col)).left(24)); }
QString TSheetRow::Flag(int Col) const {
  return Value(Col).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1") : QStringLiteral("0");
}

// ==== rows ====

TSheetRows ReadSheetRows(const TWorkbookSheet& Sheet, const std::function<QStringList(const TSheetRow& Row)>& Convert) {
  TSheetRows out;
  const int last = Sheet.LastRow();
  ShowProgressForm(qMax(1, last));
  try {
    for (int r = 2; r <= last; ++r) {
      // An empty first column ends the data, even if rows further down are filled.
      if (ReadCellValue(Sheet, r, 1).isEmpty()) break;
      out.Rows.push_back(QLatin1Char('(') + Convert(TSheetRow(Sheet, r)).join(QLatin1Char(',')) + QLatin1Char(')'));
      // Lets the progress window receive a press of its button; the row just converted is already
      // in the list when the loop stops.
      QCoreApplication::processEvents();
      if (MessageForm && MessageForm->Broken) {
        out.Broken = true;
        break;
      }
      if (MessageForm) MessageForm->SetProgress(r);
    }
  } catch (...) {
    CloseProgressForm();
    throw;
  }
  CloseProgressForm();
  return out;
}

// The sequence of column id restarts at 1, so ids left to their default follow the order of Rows.
// Rows go in by 500 per statement: 1200 rows make inserts of 500, 500 and 200. With no rows the
// table is just left empty.
void LoadWorkTable(TAmbQuery& Q, const QString& Table, const QString& Columns, const std::vector<QString>& Rows) {
  Q.Close();
  RunQueryLines(&Q, false, {QStringLiteral("TRUNCATE TABLE ") + Table});
  RunQueryLines(&Q, false,
                {QStringLiteral("SELECT setval(pg_get_serial_sequence(") + SqlStrLiteral(Table.toLower()) + QStringLiteral(",'id'),1,false)")});
  constexpr size_t kChunk = 500;
  for (size_t i = 0; i < Rows.size(); i += kChunk) {
    QStringList values;
    for (size_t j = i; j < Rows.size() && j < i + kChunk; ++j) values << Rows[j];
    RunQueryLines(&Q, false,
                  {QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") + Columns + QStringLiteral(") VALUES"),
                   values.join(QStringLiteral(",\n"))});
  }
}

// An empty table gives true without a question, as there is nothing to lose.
bool AskReplaceWorkTable(TAmbQuery& Q, const QString& Table, const QString& Question) {
  Q.Close();
  RunQueryLines(&Q, true, {QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + Table + QLatin1Char(')')});
  const bool rows = Q.Fields(0)->AsBoolean();
  Q.Close();
  return !rows || AskYesNo(Question, QString(), true);
}

// After a largest key of 57 the next one drawn is 58. GREATEST keeps the value at 1 or more for an
// empty table, since setval refuses 0 for a sequence that starts at 1. Key is lowered because
// pg_get_serial_sequence takes the column name literally.
void MoveKeySequence(TAmbQuery& Q, const QString& Table, const QString& Key) {
  Q.Close();
  RunQueryLines(&Q, false,
                {QStringLiteral("SELECT setval(pg_get_serial_sequence(") + SqlStrLiteral(Table.toLower()) + QLatin1Char(',') +
                 SqlStrLiteral(Key.toLower()) + QStringLiteral("),GREATEST(COALESCE(MAX(") + Key + QStringLiteral("),0),1)) FROM ") + Table});
}

// Runs of blanks shrink to one, then the first word, the second word and all the rest become the
// three columns: "A BC D E" gives A, BC and, from position 1+2+2 = 5, "D E". A missing part
// becomes NULL. Sql is pasted in five times, so it must give the same value each time it is
// evaluated.
QString FioColumnsSql(const QString& Sql) {
  const QString n = QStringLiteral("btrim(regexp_replace(COALESCE(") + Sql + QStringLiteral(",''),'\\s+',' ','g'))");
  const QString first = QStringLiteral("split_part(") + n + QStringLiteral(",' ',1)");
  const QString second = QStringLiteral("split_part(") + n + QStringLiteral(",' ',2)");
  return QStringLiteral("left(NULLIF(") + first + QStringLiteral(",''),60),left(NULLIF(") + second + QStringLiteral(",''),60),left(NULLIF(btrim(substr(") + n +
         QStringLiteral(",length(") + first + QStringLiteral(")+length(") + second + QStringLiteral(")+2)),''),60)");
}
