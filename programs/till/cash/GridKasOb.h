#pragma once
#include "GridTools.h"

#include <memory>

class TAmbQuery;
class TFltCou;
class TFltField;

// "Оборотная ведомость": the entries of the cash orders of the filter, one line each, then a
// total per pair of accounts and a grand total. The entry filters ("Операция", "Дебет",
// "Кредит") choose entries, the others orders.
class TGridKasOb : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKasOb(QWidget* Parent = nullptr);
  ~TGridKasOb() override;

  TFltField* FltDateReg = nullptr;
  TFltField* FltDeb = nullptr;
  TFltField* FltCre = nullptr;
  TFltField* FltPrvComm = nullptr;
  TFltCou* FltCou = nullptr;

  void UpdateCaption();
  static QStringList WorkTables();

  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

private:
  void BuildTables(TAmbQuery* Q);
  std::unique_ptr<TAmbQuery> QTmp;
};
