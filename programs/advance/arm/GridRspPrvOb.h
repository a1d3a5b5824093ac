#pragma once
#include "GridTools.h"

#include <memory>

class TAccGetText;
class TFltField;

// "Оборотная ведомость": the entries of the advance documents of the filter, one line each with
// the document's date, number, person and purpose, then a line per pair of accounts and the
// total. The entry filters ("Дебет", "Кредит", "Содержание операции") choose entries, the
// others documents; a document without entries is not listed.
class TGridRspPrvOb_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspPrvOb_(QWidget* Parent = nullptr);
  ~TGridRspPrvOb_() override;

  TFltField* FltDateReg = nullptr;
  TFltField* FltDeb = nullptr;
  TFltField* FltCre = nullptr;
  TFltField* FltPrvComm = nullptr;
  TFltField* FltCou = nullptr;

  static QStringList WorkTables();

  void GetWhere(QString& Text) override;
  void GetOrderBy(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

private:
  void BuildTable(TAmbQuery* Q);
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// Opens the entries turnover of the advance documents modally.
void ShowEntriesTurnover();
