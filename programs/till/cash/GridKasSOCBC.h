#pragma once
#include "GridPrint.h"

#include "Currency.h"

#include <memory>

class TAmbQuery;
class TFltBoolean;
class TMTable;
class TFltCou;
class TFltField;

// "Сальдо-оборотная ведомость по КБК": per document date and budget classification code the
// receipts, expenses and balance of the cash desk, framed by the opening, total and closing
// lines. The opening comes from the balances and the order lines since the balance's day.
class TGridKasSOCBC : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKasSOCBC(QWidget* Parent = nullptr);
  ~TGridKasSOCBC() override;

  TFltField* FltBeg = nullptr;
  TFltField* FltEnd = nullptr;
  TFltCou* FltCou = nullptr;
  TFltBoolean* FltFondStat = nullptr;
  // The codes of the last refresh, the n-th with the columns I_n, O_n and S_n.
  QStringList Codes;
  // Codes whose columns the server's lines hold (three a code and five of the frame inside
  // the 1600 columns of a stored row); past them the lines are spread into a memory table on
  // the client.
  static int ServerCodeLimit;
  bool PivotedOnClient() const { return FRows != nullptr; }

  TDateTime DateBeg() const;
  TDateTime DateEnd() const;
  void UpdateCaption();
  static QStringList WorkTables();

  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  TCustomGridPrintParms* CreatePrintParms() override;

private:
  void BuildTables(TAmbQuery* Q);
  std::unique_ptr<TMTable> PivotRows(TAmbQuery* Q, bool WithCodes, const Currency& Opening) const;
  QString FondPart(const QString& Prefix, bool Balances) const;
  QString CouPart(const QString& Expr) const;
  std::unique_ptr<TAmbQuery> QCols;
  std::unique_ptr<TMTable> FRows;
  std::unique_ptr<TMTable> FNewRows;
  // The list's statement of the last build, over the lines' work table.
  QString FSelect;
};
