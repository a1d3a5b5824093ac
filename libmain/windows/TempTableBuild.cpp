/*
 * Runs a caller's step and then drops its temporary table on both paths, rethrowing the step's
 * error only after the drop is done.
 */
#include "TempTableBuild.h"

#include "AmbQuery.h"
#include "QueryUtils.h"

void RunDroppingTable(TAmbQuery* Query, const QString& Table, const std::function<void()>& Step) {
  try {
    Step();
  } catch (...) {
    DropTableQuiet(Query, Table);
    throw;
  }
  DropTableQuiet(Query, Table);
}

void RunDroppingTable(const QString& DatabaseName, const QString& Table, const std::function<void()>& Step) {
  const auto drop = [&] {
    TAmbQuery q;
    q.SetDatabaseName(DatabaseName);
    DropTableQuiet(&q, Table);
  };
  try {
    Step();
  } catch (...) {
    drop();
    throw;
  }
  drop();
}

void TTempTableBuild::Run(TAmbQuery* DropQuery, const QString& Table, const std::function<void()>& Build) {
  // While this is set, OpensThroughBuild returns false, so an opening made inside Build is not
  // routed into a second build.
  FBuilding = true;
  try {
    Build();
  } catch (...) {
    FBuilding = false;
    DropTableQuiet(DropQuery, Table);
    throw;
  }
  FBuilding = false;
  DropTableQuiet(DropQuery, Table);
}
