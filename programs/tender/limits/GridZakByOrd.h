#pragma once
#include "GridDBGridView.h"

#include <QtGui/QColor>

class TFltField;
class TFltBits;
class TFltSelectValue;

// The statements that fill tmp_Hdr of "Итоги по группам номенклатуры": one row per order group
// of the documents under Where (empty for all), by the documents' costs (ByLines false) or by
// their item lines, the groups' names and the total row.
QStringList ZakByOrdFillSql(const QString& Where, bool ByLines);
// The same for "Анализ закупок по номенклатуре": one row per year, quarter, single-supplier mark
// and order group of the documents of one kind of procurement, measured against the quarterly
// limit of that kind; an auction has no limit and keeps the remainders empty.
QStringList ZakAnalByOrdFillSql(const QString& Where, bool ByLines, int Kind);

// The read-only totals of the procurement documents by order group.
class TGridZakByOrd : public TGridDBGridView {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakByOrd(QWidget* Parent = nullptr);

  TFltField* FltDateBeg = nullptr;
  TFltSelectValue* FltByDoc = nullptr;
  TFltBits* FltStatus = nullptr;

  bool ByLines() const;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void RebuildColumns() override;

protected:
  // The analysis lays out filters of its own.
  TGridZakByOrd(QWidget* Parent, bool OwnFilters);
  // The filters' condition, without "WHERE".
  QString WhereText();
  virtual QStringList FillSql();
  virtual QString ListColumns() const;
  virtual QString ListOrder() const;
  void AddGroupingFilter();
};

// Each quarter's purchases of a group against the quarterly limit of the chosen kind; a negative
// remainder is what the clerk looks for, so its cell stands out.
class TGridZakAnalByOrd : public TGridZakByOrd {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakAnalByOrd(QWidget* Parent = nullptr);

  TFltField* FltY = nullptr;
  TFltField* FltQ = nullptr;
  TFltSelectValue* FltByKind = nullptr;

  int Kind() const;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  // The background of the current row's cell of FieldName; invalid where it keeps its own.
  QColor CellColor(const QString& FieldName) const;

protected:
  QStringList FillSql() override;
  QString ListColumns() const override;
  QString ListOrder() const override;
};
