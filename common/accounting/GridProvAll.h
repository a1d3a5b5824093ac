#pragma once
#include "GridTools.h"

// "Итого проводок": the entry rows (IsPrv 1) of a list's temporary table summed by debit and
// credit account. The table belongs to the list that opens this window.
class TGridProvAll_ : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProvAll_(QWidget* Parent = nullptr);

  QString SourceTable;
  void SetDatabaseName(const QString& Name);

  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void BuildQuery() override;
};
