#pragma once
#include "GridTools.h"

#include <QtCore/QHash>
#include <memory>

class TAmbQuery;
class TFltBoolean;
class TFltPeriod;
class TFltSelect;
class TFltSelectValue;

// "Анализ документов за период": the invoices of a period and the payments allocated to them,
// by documents, by days or by correspondents, each row with its debit, credit and their
// difference, optionally spread over one column per document type. The result table's columns
// are numbered by position (c1, c2, …) and carry the old texts ("4_Дебет", "5_<shifr>") as
// their labels, so no user text ever becomes part of a statement. Every step runs under the
// gauge; a cancel or a failure drops the tables and leaves the list closed.
class TGridAnalDoc : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAnalDoc(QWidget* Parent = nullptr);
  ~TGridAnalDoc() override;

  TFltPeriod* FltPeriod = nullptr;
  TFltSelect* FltBilCodeType = nullptr;
  TFltSelect* FltPayCodeType = nullptr;
  TFltSelect* FltCodePay = nullptr;
  TFltSelectValue* FltRazrez = nullptr;
  TFltBoolean* FltByTypeDoc = nullptr;

  static QStringList WorkTables();
  // The labels of the last refresh, by column name.
  QHash<QString, QString> Labels;
  // Whether the last refresh ran to its end.
  bool Completed = false;

  bool EditFilter() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

private:
  int Cut() const;
  bool TypeDetail() const;
  // The bill section's document kind: 1 incoming invoices, else outgoing.
  static int DocKind();
  QString PeriodCond(const QString& Column);
  QString CorrCond(const QString& Prefix);
  // Runs one statement under the gauge; false once cancelled or failed.
  bool Step(const QStringList& Lines);
  bool Analyse();
  std::unique_ptr<TAmbQuery> FQuery;
  bool FBuilding = false;
  bool FStopped = false;
};
