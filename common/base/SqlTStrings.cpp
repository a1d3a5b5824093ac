/*
 * Keeps one section of a settings table as an ordered list of names and values. Load replaces the
 * list with the section's rows, the editing methods work in memory only, and Save deletes the
 * stored rows and inserts the list anew in a single statement text. FLoadFailed ties the two
 * together: after a failed Load the list is empty, and saving it would wipe the section, so Save
 * refuses. The derived classes add an integer column, TIncSqlTStrings using it to confine both
 * steps to one centre.
 */
#include "SqlTStrings.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>

namespace {

// Table and column names come from the program, never from a user; still only plain names
// reach the statement text.
QString Ident(const QString& Name) {
  // "Ini_Value" passes; an empty name, "1x" and a schema-qualified "a.b" raise.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(Name).hasMatch()) throw EAmbError(QStringLiteral("Неверное имя: ") + Name);
  return Name;
}

}  // namespace

TSqlTStrings::TSqlTStrings(const QString& ATableName, const QString& ASection, const QString& DatabaseName)
    : TableName(ATableName), Section(ASection), FQuery(std::make_unique<TAmbQuery>()) {
  // An empty name is resolved to the current database here, once, and not at each statement.
  FQuery->SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
}

TSqlTStrings::~TSqlTStrings() = default;

QString TSqlTStrings::Table() const { return Ident(TableName.isEmpty() ? QStringLiteral("AmbIniFile") : TableName); }

// The one query object is reused for reading and writing, so an earlier result is closed before
// the text is replaced.
bool TSqlTStrings::Run(const QStringList& Lines, bool Open) {
  FQuery->Close();
  FQuery->SQL().Assign(Lines);
  return TryRunQuery(FQuery.get(), Open);
}

int TSqlTStrings::ValueColumnWidth() {
  if (FColumnWidth >= 0) return FColumnWidth;
  // A query of its own is needed: Load asks for the width while FQuery is open on the rows it is
  // about to read.
  TAmbQuery q;
  q.SetDatabaseName(FQuery->DatabaseName());
  // The names are compared as string values here, so they are lowered to match a server that
  // stores unquoted identifiers in lower case.
  q.SQL().Assign({QStringLiteral("SELECT character_maximum_length FROM information_schema.columns"),
                  QStringLiteral("WHERE table_schema = current_schema() AND table_name = ") + SqlStrLiteral(Table().toLower()),
                  QStringLiteral("AND column_name = ") + SqlStrLiteral(Ident(ValueColumn).toLower())});
  // A failed query is not remembered, so the next call asks again. An answer, including 0 for a
  // column not found, is kept.
  if (!TryRunQuery(&q, true)) return 0;
  FColumnWidth = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  return FColumnWidth;
}

// The smaller positive limit wins: width 255 with Limit 100 cuts at 100, and Limit 0 leaves the
// column's width. If neither is positive, the value stays whole.
QString TSqlTStrings::CutValue(const QString& Value, int Limit) {
  int width = ValueColumnWidth();
  if (Limit > 0 && (width <= 0 || Limit < width)) width = Limit;
  return width > 0 ? Value.left(width) : Value;
}

void TSqlTStrings::AddItem(const QString& Name, const QString& Value, int Int) { FItems.push_back({Name, Value, Int}); }

int TSqlTStrings::IndexOfName(const QString& Name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Name.compare(Name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

bool TSqlTStrings::Load() {
  Clear();
  // Set before the statement is built, because Ident may raise. Any way out other than the
  // successful end leaves Save blocked.
  FLoadFailed = true;
  QStringList lines{QStringLiteral("SELECT ") + Ident(NameColumn) + QLatin1Char(',') + Ident(ValueColumn),
                    QStringLiteral("FROM ") + Table(),
                    QStringLiteral("WHERE ") + Ident(SectionColumn) + QLatin1Char('=') + SqlStrLiteral(Section)};
  if (!ExtraCondition.isEmpty()) lines << QStringLiteral("AND ") + ExtraCondition;
  if (!Run(lines, true)) return false;
  if (const int width = ValueColumnWidth(); width > 0) MaxValueLength = width;
  for (FQuery->First(); !FQuery->Eof(); FQuery->Next())
    AddItem(FQuery->Fields(0)->AsString().trimmed(), FQuery->Fields(1)->AsString(), 0);
  FQuery->Close();
  FLoadFailed = false;
  return true;
}

bool TSqlTStrings::Save() {
  if (FLoadFailed) return false;
  QStringList lines{QStringLiteral("DELETE FROM ") + Table() + QStringLiteral(" WHERE ") + Ident(SectionColumn) +
                    QLatin1Char('=') + SqlStrLiteral(Section) + QLatin1Char(';')};
  for (const TItem& item : FItems)
    lines << QStringLiteral("INSERT INTO ") + Table() + QLatin1Char('(') + Ident(SectionColumn) + QLatin1Char(',') +
                 Ident(NameColumn) + QLatin1Char(',') + Ident(ValueColumn) + QStringLiteral(") VALUES (") +
                 SqlStrLiteral(Section) + QLatin1Char(',') + SqlStrLiteral(item.Name) + QLatin1Char(',') +
                 SqlStrLiteral(CutValue(item.Value, MaxValueLength)) + QStringLiteral(");");
  // One text is one implicit transaction: the section is never left half written.
  return Run(lines, false);
}

void TSqlTStrings::Clear() { FItems.clear(); }

// A missing name and a stored empty value give the same answer; IndexOfName tells them apart.
QString TSqlTStrings::Values(const QString& Name) const {
  const int i = IndexOfName(Name);
  return i < 0 ? QString() : FItems[size_t(i)].Value;
}

void TSqlTStrings::SetValue(const QString& Name, const QString& Value) {
  const int i = IndexOfName(Name);
  if (i < 0) AddItem(Name, Value, 0);
  else FItems[size_t(i)].Value = Value;
}

// Splits at the first equals sign: "a=b=c" gives name "a" and value "b=c". A line without one
// becomes a name with an empty value, which Lines returns as "x=".
void TSqlTStrings::Assign(const QStringList& Lines) {
  Clear();
  for (const QString& line : Lines) {
    const int eq = line.indexOf(QLatin1Char('='));
    AddItem(eq < 0 ? line : line.left(eq), eq < 0 ? QString() : line.mid(eq + 1), 0);
  }
}

QStringList TSqlTStrings::Lines() const {
  QStringList out;
  for (const TItem& item : FItems) out << item.Name + QLatin1Char('=') + item.Value;
  return out;
}

// Missing names are appended with an empty value. With MoveToEnd those already present are moved
// too, so the list ends in the order of Names: a, b, c with {a, b} becomes c, a, b.
void TSqlTStrings::EnsureNames(const QStringList& Names, bool MoveToEnd) {
  for (const QString& name : Names) {
    const int i = IndexOfName(name);
    if (i < 0) {
      AddItem(name, QString(), 0);
    } else if (MoveToEnd) {
      // Copied before the erase, which destroys the element.
      TItem item = FItems[size_t(i)];
      FItems.erase(FItems.begin() + i);
      FItems.push_back(item);
    }
  }
}

// ---- TSqlStrAndInt ----

bool TSqlStrAndInt::Load() {
  Clear();
  FLoadFailed = true;
  QStringList lines{QStringLiteral("SELECT ") + Ident(NameColumn) + QLatin1Char(',') + Ident(ValueColumn) +
                        QStringLiteral(",COALESCE(") + Ident(IntColumn) + QStringLiteral(",0)"),
                    QStringLiteral("FROM ") + Table(),
                    QStringLiteral("WHERE ") + Ident(SectionColumn) + QLatin1Char('=') + SqlStrLiteral(Section)};
  // Column 3 is the COALESCE expression, so rows without a number sort as 0.
  if (OrderByInt) lines << QStringLiteral("ORDER BY 3");
  if (!Run(lines, true)) return false;
  for (FQuery->First(); !FQuery->Eof(); FQuery->Next())
    AddItem(FQuery->Fields(0)->AsString().trimmed(), FQuery->Fields(1)->AsString(), FQuery->Fields(2)->AsInteger());
  FQuery->Close();
  FLoadFailed = false;
  return true;
}

// A name may occur under several numbers, so both must match. Save writes its values through this
// method, so the cut to 255 characters also applies to what is stored.
QString TSqlStrAndInt::ValueOf(const QString& Name, int Int) const {
  for (const TItem& item : FItems)
    if (item.Int == Int && item.Name.compare(Name, Qt::CaseInsensitive) == 0) return item.Value.left(255);
  return {};
}

bool TSqlStrAndInt::Save() {
  if (FLoadFailed) return false;
  // The delete ignores the integer column: the list must hold the section's rows for all numbers,
  // not just those being edited.
  QStringList lines{QStringLiteral("DELETE FROM ") + Table() + QStringLiteral(" WHERE ") + Ident(SectionColumn) +
                    QLatin1Char('=') + SqlStrLiteral(Section) + QLatin1Char(';')};
  for (const TItem& item : FItems)
    lines << QStringLiteral("INSERT INTO ") + Table() + QLatin1Char('(') + Ident(SectionColumn) + QLatin1Char(',') +
                 Ident(NameColumn) + QLatin1Char(',') + Ident(ValueColumn) + QLatin1Char(',') + Ident(IntColumn) +
                 QStringLiteral(") VALUES (") + SqlStrLiteral(Section) + QLatin1Char(',') + SqlStrLiteral(item.Name) +
                 QLatin1Char(',') + SqlStrLiteral(CutValue(ValueOf(item.Name, item.Int), 0)) + QLatin1Char(',') +
                 SqlIntLiteral(item.Int) + QStringLiteral(");");
  return Run(lines, false);
}

// ---- TIncSqlTStrings ----

TIncSqlTStrings::TIncSqlTStrings(const QString& ATableName, const QString& ASection, int ACentreNo, const QString& DatabaseName)
    : TSqlStrAndInt(ATableName, ASection, DatabaseName), CentreNo(ACentreNo) {}

// A NULL in the integer column counts as centre 0. The items get CentreNo itself, since the filter
// has already fixed it.
bool TIncSqlTStrings::Load() {
  Clear();
  FLoadFailed = true;
  QStringList lines{QStringLiteral("SELECT ") + Ident(NameColumn) + QLatin1Char(',') + Ident(ValueColumn),
                    QStringLiteral("FROM ") + Table(),
                    QStringLiteral("WHERE ") + Ident(SectionColumn) + QLatin1Char('=') + SqlStrLiteral(Section) +
                        QStringLiteral(" AND COALESCE(") + Ident(IntColumn) + QStringLiteral(",0)=") + SqlIntLiteral(CentreNo)};
  if (!ExtraCondition.isEmpty()) lines << QStringLiteral("AND ") + ExtraCondition;
  lines << QStringLiteral("ORDER BY ") + Ident(NameColumn);
  if (!Run(lines, true)) return false;
  for (Query()->First(); !Query()->Eof(); Query()->Next())
    AddItem(Query()->Fields(0)->AsString().trimmed(), Query()->Fields(1)->AsString(), CentreNo);
  Query()->Close();
  FLoadFailed = false;
  return true;
}

bool TIncSqlTStrings::Save() {
  if (FLoadFailed) return false;
  // Uses the same centre test as Load, so the rows of other centres survive. For centre 0 the NULL
  // rows are deleted as well and come back with an explicit 0.
  QStringList lines{QStringLiteral("DELETE FROM ") + Table() + QStringLiteral(" WHERE ") + Ident(SectionColumn) +
                    QLatin1Char('=') + SqlStrLiteral(Section) + QStringLiteral(" AND COALESCE(") + Ident(IntColumn) +
                    QStringLiteral(",0) = ") + SqlIntLiteral(CentreNo) + QLatin1Char(';')};
  for (const TItem& item : FItems)
    lines << QStringLiteral("INSERT INTO ") + Table() + QLatin1Char('(') + Ident(SectionColumn) + QLatin1Char(',') +
                 Ident(NameColumn) + QLatin1Char(',') + Ident(ValueColumn) + QLatin1Char(',') + Ident(IntColumn) +
                 QStringLiteral(") VALUES (") + SqlStrLiteral(Section) + QLatin1Char(',') + SqlStrLiteral(item.Name) +
                 QLatin1Char(',') + SqlStrLiteral(CutValue(Values(item.Name), MaxValueLength)) + QLatin1Char(',') +
                 SqlIntLiteral(CentreNo) + QStringLiteral(");");
  return Run(lines, false);
}
