/*
 * Saves a distribution header together with its lines in one batch of statements, and holds the
 * helpers that read a typed amount and name a department. Lines given to SetPendingLines wait on
 * the record until the next insert or update; AfterBuildSql then appends the text from
 * DispLinesSql to the header's own SQL. DoInsert and DoUpdate clear the pending mark once the save
 * succeeds, so the lines must be handed over before each save that is to write them.
 */
#include "Disp.h"

#include "AmbSqlIniFile.h"
#include "SqlUtils.h"

#include <QtCore/QHash>

TDispRec::TDispRec() { SetRecName(QStringLiteral("AmbDisp")); }

std::unique_ptr<TDispRec> OpenDispRec(const QString& DatabaseName) {
  auto rec = std::make_unique<TDispRec>();
  rec->SetDatabaseName(DatabaseName);
  rec->Reopen();
  rec->SetKeyFields(QStringLiteral("ID"), QString());
  return rec;
}

void TDispRec::SetPendingLines(const QList<TDispLine>& Lines) {
  FLines = Lines;
  FLinesPending = true;
}

void TDispRec::AfterBuildSql(int Kind, QStringList& Lines) {
  TLogRecCustom::AfterBuildSql(Kind, Lines);
  // Without the mark a save touches the header alone and the stored lines stay as they are.
  if (!FLinesPending || (Kind != 1 && Kind != 2)) return;
  // A new header's key is the identity value just drawn on this connection.
  QString key;
  if (Kind == 1) {
    key = QStringLiteral("currval(pg_get_serial_sequence('ambdisp', 'id'))");
  } else {
    const TFldRec* id = FindField(QStringLiteral("ID"));
    key = SqlIntLiteral(id ? id->GetAsInteger() : 0);
  }
  // Ends the header's update, so that the DELETE from DispLinesSql parses as a statement of its
  // own.
  if (Kind == 2) Lines.last() += QLatin1Char(';');
  Lines << DispLinesSql(key, FLines, Kind == 2);
}

bool TDispRec::DoInsert() {
  StampChanges = true;
  const bool ok = TLogRecCustom::DoInsert();
  // A failed save keeps the mark, so a second try writes the same lines again.
  if (ok) FLinesPending = false;
  return ok;
}

bool TDispRec::DoUpdate() {
  StampChanges = true;
  const bool ok = TLogRecCustom::DoUpdate();
  if (ok) FLinesPending = false;
  return ok;
}

TDispLstRec::TDispLstRec() { SetRecName(QStringLiteral("AmbDispLst")); }

QStringList DispLinesSql(const QString& KeyExpr, const QList<TDispLine>& Lines, bool Replace) {
  QStringList sql;
  if (Replace) sql << QStringLiteral("DELETE FROM AmbDispLst WHERE HdrCode = ") + KeyExpr + QLatin1Char(';');
  // One statement for all the lines: the server checks a statement once.
  QStringList values;
  for (const TDispLine& l : Lines) {
    // Zero cells are not stored: with Replace, a list of zeros leaves just the DELETE and so
    // empties the document.
    if (l.Sum.IsZero()) continue;
    values << QStringLiteral("(") + KeyExpr + QStringLiteral(", ") + SqlIntLiteral(l.SubCode) + QStringLiteral(", ") + SqlIntLiteral(l.Reg) +
                  QStringLiteral(", ") + SqlCurrExactLiteral(l.Sum) + QLatin1Char(')');
  }
  // VALUES with no rows is not valid SQL.
  if (!values.isEmpty())
    sql << QStringLiteral("INSERT INTO AmbDispLst (HdrCode, SubCode, Reg, SumAll) VALUES ") + values.join(QStringLiteral(", ")) + QLatin1Char(';');
  return sql;
}

bool DispCellValue(const QString& Text, Currency& Value, bool& Empty) {
  QString kept;
  const QString typed = Text.trimmed();
  for (const QChar c : typed) {
    // "1 234,50" becomes "1234.50". "abc" keeps nothing and is refused with Empty set, while a
    // blank cell is accepted with Empty set and a default Value.
    if (c.isDigit() || c == QLatin1Char('-')) kept += c;
    else if (c == QLatin1Char(',') || c == QLatin1Char('.')) kept += QLatin1Char('.');
  }
  Empty = kept.isEmpty();
  Value = Currency();
  // Text without a single digit is no amount; only a blank cell is cleared.
  if (Empty) return typed.isEmpty();
  return Currency::TryParse(kept, Value);
}

const QList<int>& DepartmentCodes() {
  static const QList<int> codes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20};
  return codes;
}

QString DepartmentName(int Code) {
  static const QHash<int, QString> names{
      {1, QStringLiteral("Центральный")}, {2, QStringLiteral("Нагорный")},  {3, QStringLiteral("Лесной")},
      {4, QStringLiteral("Заречный")},    {5, QStringLiteral("Северный")},  {6, QStringLiteral("Южный")},
      {7, QStringLiteral("Восточный")},   {8, QStringLiteral("Западный")},  {9, QStringLiteral("Слободской")},
      {10, QStringLiteral("Приокский")},  {11, QStringLiteral("Заводской")}, {20, QStringLiteral("Город")}};
  const QString builtIn = names.value(Code);
  TAmbSqlIniFile* store = SettingsStore();
  // A blank setting counts as none. A code that has neither a setting nor a built-in name gives an
  // empty string.
  const QString stored = store ? store->ReadString(QStringLiteral("Отделы"), QString::number(Code), QString()).trimmed() : QString();
  // Code 20 is always the city.
  return Code == 20 || stored.isEmpty() ? builtIn : stored;
}
