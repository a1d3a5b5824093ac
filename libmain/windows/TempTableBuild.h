#pragma once
#include <QtCore/QString>
#include <functional>

class TAmbQuery;

// Runs Step, then drops the temporary table Table through Query on every path: Step's errors
// reach the caller, the drop's own are swallowed. For lists whose query reads a table that lives
// for one opening: once the query is open its held cursor keeps the rows without the table.
void RunDroppingTable(TAmbQuery* Query, const QString& Table, const std::function<void()>& Step);
// The same, dropping through a query of its own on DatabaseName's connection.
void RunDroppingTable(const QString& DatabaseName, const QString& Table, const std::function<void()>& Step);

// A list whose every opening must build the table its query reads: its PrepareQuery runs the
// build (fill the table, prepare and open the query) through Run, and its SetQueryActive sends
// an opening through PrepareQuery whenever OpensThroughBuild says so.
class TTempTableBuild {
public:
  void Run(TAmbQuery* DropQuery, const QString& Table, const std::function<void()>& Build);
  // An opening of the closed list from outside a build.
  bool OpensThroughBuild(bool Active, bool DataSetActive) const { return Active && !FBuilding && !DataSetActive; }

private:
  bool FBuilding = false;
};
