#pragma once
#include "GridSpr.h"

#include <initializer_list>

// The rows of one reference sent by other centres (table "Cou" + the reference's table) beside
// the local rows they were matched to: a row is matched to a local one, or added as a new local
// row, one by one or all marked rows at once.
class TGridCouChgRef : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCouChgRef(QWidget* Parent = nullptr);

  // The staging table of the reference.
  QString StageTable() const;

  void SetRef(TCustomRef* Ref) override;
  QString GetSelectFields() override;
  QString GetFromClause() override;
  void AddJoins(QStringList& Sql) override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void EnsureFilterFields() override {}
  void SetupKeyField() override;
  void SetDefaultOrder(QStringList& List) override;
  bool ExecuteAction(int Action) override;

  // Matches the current row to a local row chosen in the reference's selection window.
  bool ChangeLink();
  // Adds the sent row as a new local row (through the add window when WithWindow) and keeps
  // the new key as its match; false when nothing was stored.
  bool CopyRow(int OldKey, int Cou, bool WithWindow);
  // CopyRow without windows for each marked row not yet matched; stops at the first failure.
  bool CopyMarked();

private:
  bool SetLink(int OldKey, int Cou, const Variant& NewKey);
};

// Runs the window modally for Ref with Cou as the own centre for its time; Actions, when
// given, are the only ones the window offers (the staged rows of each reference allow their own).
void RunCouChgRef(TCustomRef* Ref, int Cou, std::initializer_list<int> Actions = {});
