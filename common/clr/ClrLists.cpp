/*
 * Builds filter fields for settlement lists and handles the temporary tables those lists read. The
 * filter helpers append a field after its siblings and leave it switched off; a value filter
 * queries its choices only when its drop-down opens. Work-table SQL runs through queries local to
 * each call, and the table is dropped once the reopening ends.
 */
#include "ClrLists.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "FltField.h"
#include "GridTools.h"
#include "QueryUtils.h"

TFltField* AddFltOff(TDBFlt* Flt, TFltField* Parent, const char* Kind, const char* Name, const char* Title, const QString& Column) {
  TFltField* f = CreateFltField(QString::fromLatin1(Kind), Flt, Parent, Column, QString(), QString::fromUtf8(Title), QString::fromLatin1(Name),
                                FltFieldCount(Flt, Parent));
  f->SetIsOn(false);
  return f;
}

TFltString* AddFltValues(TDBFlt* Flt, TFltField* Parent, const char* Name, const char* Title, const char* Column,
                         TFltStrOptions Options, const QString& From, const QString& Where) {
  TFltString* f = AddFltString(Flt, Parent, FltFieldCount(Flt, Parent), QString::fromLatin1(Name), QString::fromUtf8(Title), QString(),
                               QString::fromLatin1(Column), Options);
  f->SetIsOn(false);
  if (From.isEmpty()) return f;
  const QString column = QString::fromLatin1(Column);
  // With Column Lst.KorName, From "ClrPay Lst" and no Where, this gives SELECT DISTINCT
  // Lst.KorName FROM ClrPay Lst WHERE Lst.KorName IS NOT NULL ORDER BY 1.
  const QString sql = QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") + From + QStringLiteral(" WHERE ") +
                      (Where.isEmpty() ? QString() : Where + QStringLiteral(" AND ")) + column + QStringLiteral(" IS NOT NULL ORDER BY 1");
  // The handler runs after this function has returned, so it keeps its own copy of the SQL; the
  // database name is looked up at each drop-down.
  f->OnBeforeDropDown = [f, sql](QObject*) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({sql});
    RunQuery(&q, true);
    QStringList values;
    for (q.First(); !q.Eof(); q.Next()) values << q.Fields(0)->AsString().trimmed();
    q.Close();
    f->SetChoiceList(&values);
  };
  return f;
}

void RunWorkLines(const QString& Database, const QStringList& Lines) {
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.SetParamCheck(false);
  q.SQL().Assign(Lines);
  RunQuery(&q, false);
}

void DropWorkTable(const QString& Database, const QString& Table) {
  TAmbQuery q;
  q.SetDatabaseName(Database);
  // The pg_temp prefix keeps the drop from reaching a permanent table of the same name.
  DropTableQuiet(&q, QStringLiteral("pg_temp.") + Table);
}

void ReopenOverWorkTable(const QString& Database, const QString& Table, const std::function<void()>& Reopen) {
  try {
    Reopen();
  } catch (...) {
    // Dropping comes before the rethrow, which passes the original error on to the caller.
    DropWorkTable(Database, Table);
    throw;
  }
  DropWorkTable(Database, Table);
}

void PresetClrPayList(TGridTools& List) {
  List.qSelect->SetDatabaseName(CurrentDatabaseName());
  List.TableName = QStringLiteral("ClrPay");
  List.KeyFields = QStringLiteral("ID");
  List.SetVariantKey(true);
  List.DefaultOrder = QStringLiteral("Lst.KorName");
  List.SetStoreColumns(true);
}
