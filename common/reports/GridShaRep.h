#pragma once
#include "GridTools.h"

#include <QtCore/QStringList>
#include <memory>

class TFltAccGrpSelect;
class TFltAccSelect;
class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltField;
class TFltSelect;
class TMTable;

// "Шахматка": the account correspondence table of the entries of a period. One row per debited
// account ("Дб."), one column per credited account ("Кр.") and "Итого", the totals row at the
// bottom; accounts cut to account and sub-account, the chosen account kept at full depth on
// request. Its conditions are fields of the window's own filter. The cells are summed by the
// server and spread into columns here, so any number of credited accounts fits.
class TGridShaRep : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridShaRep(QWidget* Parent = nullptr);
  ~TGridShaRep() override;

  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltPlace = nullptr;
  TFltField* FltShuser = nullptr;
  TFltSelect* FltZho = nullptr;
  TFltAccSelect* FltAcc = nullptr;
  // Null unless the chart uses account groups.
  TFltAccGrpSelect* FltGrp = nullptr;
  TFltBoolean* FltAccSub = nullptr;
  // Null except on the head centre's workstation.
  TFltCou* FltCou = nullptr;

  // The credited accounts of the last build, in column order ("Sum<i>").
  const QStringList& Credited() const { return FCre; }

  void GetWhere(QString& Text) override;
  // Builds the new rows first: when a step fails, the rows shown before stay.
  void Reopen() override;
  void PrepareQuery() override;
  void GetColumns(QStringList& List) override;
  void AfterReopen() override;

  static QStringList WorkTables();

private:
  void BuildTable(TAmbQuery* Query);
  // The rows shown, made from the grouped cells of the work table.
  std::unique_ptr<TMTable> FillRows(TAmbQuery* Query);
  QString AccCond(const QString& Column);
  QStringList FCre;
  std::unique_ptr<TMTable> FRows;
  std::unique_ptr<TMTable> FNewRows;
};
