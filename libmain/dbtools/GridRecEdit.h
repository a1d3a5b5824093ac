#pragma once
#include "GridMTable.h"
#include "MTable.h"

#include <typeinfo>

class TDataSet;
class TFldsRec;

// An in-memory table that, while RefuseRowChanges is set, silently refuses to insert or delete
// rows: the inspector's rows are the fields of its source.
class TMTable_ : public TMTable {
public:
  TMTable_();
  bool RefuseRowChanges = false;
};

// The record inspector: one row per field of a data set row or a record, with its value, label,
// flags, class and size. For a server administrator started with "Ambrel" it edits the values
// and writes a table record after it closes.
class TGridRecEdit : public TGridMTable {
  Q_OBJECT
public:
  explicit TGridRecEdit(QWidget* Parent = nullptr);
  ~TGridRecEdit() override;

  TMTable_ Table;
  QMenu* nUtils = nullptr;
  QAction* nCreateScript = nullptr;
  QAction* nInsertScript = nullptr;
  QAction* nSaveRec = nullptr;
  QAction* nDeleteRec = nullptr;
  QAction* nAddRec = nullptr;
  // The record action the window closed with (1, 2, 3), 0 when none.
  int RecordAction = 0;

  void SetSource(TDataSet* DataSet, TFldsRec* Rec, bool EditMode);
  // Closes the window with Action as its action set.
  void CloseAndSetActions(int Action);
  void CreatePopMenuItems();
  void ShowScript(bool Create);
  // Writes the rows back into the record and runs the record action (table records only).
  void ApplyToRecord();

  void PrepareQuery() override {}

private:
  void AddRow(int NN, const QString& Name, const QString& Value, const QString& Label, const QString& Visible,
              bool ReadOnly, bool IsNull, const QString& Class, int Size);
  TDataSet* FDataSet = nullptr;
  TFldsRec* FRecord = nullptr;
};

// A server administrator (sysadmin) who started the program with the switch "Ambrel".
bool InspectorEditMode();
// The record inspector over an open data set or a record with fields (anything else: nothing).
// Modal; any editing has been applied when it returns.
void ShowRecordInfo(TDataSet* DataSet);
void ShowRecordInfo(TFldsRec* Rec);
// The inspector's value text of a date-time: dd.mm.yyyy (empty before 1901), then the time
// when not midnight, with milliseconds when not 0.
QString InspectorDateTimeText(TDateTime Value);
// The class name of a type as the program spells it.
QString TypeClassName(const std::type_info& Type);
