#pragma once
// Reading back on the test cluster what the code under test wrote.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <string>
#include <vector>

namespace amb::test {

// The first column of the first row Sql selects on the current database; empty for no row or
// a Null.
inline QString CurrentScalar(const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {Sql});
  const QString v = q.IsEmpty() || q.Fields(0)->IsNull() ? QString() : q.Fields(0)->AsString();
  q.Close();
  return v;
}

// The rows Sql selects on Query, one "a|b|..." line each; the query is closed before and after.
inline std::vector<std::string> QueryRows(TAmbQuery* Query, const QString& Sql) {
  Query->Close();
  RunQueryLines(Query, true, {Sql});
  std::vector<std::string> out;
  for (Query->First(); !Query->Eof(); Query->Next()) {
    QStringList cells;
    for (int i = 0; i < Query->FieldCount(); ++i) cells << Query->Fields(i)->AsString();
    out.push_back(cells.join(QLatin1Char('|')).toStdString());
  }
  Query->Close();
  return out;
}

// The current row's field Name as a list shows it, trimmed.
inline QString ShownText(TDataSet* DataSet, const char* Name) {
  return DataSet->FieldByName(QLatin1String(Name))->DisplayText().trimmed();
}

// Every row of DataSet in its order, the shown texts of First and Second as "first:second".
inline QStringList ShownPairs(TDataSet* DataSet, const char* First, const char* Second) {
  QStringList out;
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
    out << ShownText(DataSet, First) + QLatin1Char(':') + ShownText(DataSet, Second);
  return out;
}

// The rows of a data set (a list window's, say) from the first on, each as Row reads the current
// one.
inline QStringList DataSetRows(TDataSet* Ds, const std::function<QString(TDataSet* Ds)>& Row) {
  QStringList rows;
  for (Ds->First(); !Ds->Eof(); Ds->Next()) rows << Row(Ds);
  return rows;
}

}  // namespace amb::test
