#pragma once
#include "GridTools.h"

// A list window over an in-memory table: the columns are the table's visible fields, and a
// new sort order sorts the table in memory instead of rebuilding a query.
class TGridMTable : public TGridTools {
  Q_OBJECT
public:
  explicit TGridMTable(QWidget* Parent = nullptr);

  void GetColumns(QStringList& List) override;
  void AfterOpen() override;
  bool ExecuteAction(int Action) override;
  virtual void ResortMemTable();
  // The sort order offers the grid's columns (its stored order read back onto them).
  void RebuildSortFields();

  void nDelColClick();
  void nAllColClick();
};
