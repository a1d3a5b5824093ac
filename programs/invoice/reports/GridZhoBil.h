#pragma once
#include "GridMO6Bil.h"
#include "GridToExcel.h"

// The export of the journal: its auto-fit always starts at the header rows (the grid export's
// own range), so the texts of the multi-level headers stay readable.
class TGridToExcel_ : public TGridToExcel {
  Q_OBJECT
public:
  explicit TGridToExcel_(QObject* Owner = nullptr);
};

// "Журнал операций расчетов с поставщиками и подрядчиками": the documents and opening balances
// of memorial order 6, with the documents' entries as turnover columns, one per debit and one
// per credit account triple (CBC, account, COSGU), beside the documents' own sums.
class TGridZhoBil : public TGridMO6Bil {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZhoBil(QWidget* Parent = nullptr);

  struct TAccount {
    QString Acc, Cbc, Cosgu;
  };
  // The account triples of the last refresh, in the order of their columns Db0…, Cr0….
  QList<TAccount> DebAccounts, CreAccounts;

  static QStringList ZhoTables();

  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void RebuildColumns() override;
  void GetSortFields(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  QObject* CreateExcelExporter() override;

protected:
  void BuildWorkTables(TAmbQuery* Q) override { BuildJournal(Q); }
  QStringList WorkTableNames() const override { return ZhoTables(); }
  QString BaseCaption() const override;

private:
  void BuildJournal(TAmbQuery* Q);
};
