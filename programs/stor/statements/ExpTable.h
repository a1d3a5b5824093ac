#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <vector>

class TDataSet;
class TExpTable;

// One result column of a turnover by accounts: the account, the column's generated name and
// its side.
class TExpTabField {
public:
  QString Acc;
  QString FldId;
  bool IsDeb = false;
  bool AccIsNull = false;

  // The summed column's alias, "s" + FldId.
  QString SumAlias() const { return QStringLiteral("s") + FldId; }
  // The column's label: "Дб." or "Кр." and the account.
  QString DisplayLabel() const { return (IsDeb ? QStringLiteral("Дб.") : QStringLiteral("Кр.")) + Acc; }
};

class TExpTabCollection {
public:
  explicit TExpTabCollection(TExpTable* Owner) : FOwner(Owner) {}
  int Count() const { return int(FItems.size()); }
  TExpTabField* Items(int Index) const { return FItems[size_t(Index)].get(); }
  TExpTabField* Add();
  void Clear() { FItems.clear(); }
  TExpTable* Owner() const { return FOwner; }

private:
  TExpTable* FOwner;
  std::vector<std::unique_ptr<TExpTabField>> FItems;
};

// The result columns of one run, found from its entries: loaded from a query's "isdeb", "acc"
// and "fldid" columns, giving the texts a statement over them needs and the labels of its result.
class TExpTable : public QObject {
  Q_OBJECT
public:
  explicit TExpTable(QObject* Owner = nullptr);

  TExpTabCollection& Fields() { return FFields; }
  const TExpTabCollection& Fields() const { return FFields; }

  void LoadFromQuery(TDataSet* Query);
  // "fld TYPE NULL" per column, joined with "," and a line break.
  QString ColumnDecls(const QString& Type) const;
  // "SUM(fld) sfld" per column, joined with ",".
  QString SumSelectList() const;
  // The column names, joined with ",".
  QString FieldList() const;
  // "Дб."/"Кр." and the account on every column of DataSet that exists.
  void SetDisplayLabels(TDataSet* DataSet) const;

private:
  TExpTabCollection FFields;
};
