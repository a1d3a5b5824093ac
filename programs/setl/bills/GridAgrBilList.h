#pragma once
#include "GridTools.h"

class QActionGroup;

// "Содержание" of a contract bill, read only: by guarded objects (each object's lines with its
// share of every section tax) or by bill sections with their lines, fees and taxes. The rows
// are rebuilt into a temporary table at every opening.
class TGridAgrBilList : public TGridTools {
  Q_OBJECT
public:
  enum TContentMode { ByObjects, ByBlocks };

  Q_INVOKABLE explicit TGridAgrBilList(QWidget* Parent = nullptr);
  ~TGridAgrBilList() override;

  QAction* BtnObj;
  QAction* BtnBlc;

  TContentMode ContentMode() const { return FMode; }
  void SetContentMode(TContentMode Value);
  // The statements that fill the table for the bill Key in Mode.
  static QStringList ContentsSql(int Key, TContentMode Mode);

  void SetMasterRecord(TFldsRec* Rec) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  bool ExecuteAction(int Action) override;

private:
  int RowKindAt(int Row);
  TContentMode FMode = ByObjects;
  QActionGroup* FModes;
};
