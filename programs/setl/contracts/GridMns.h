#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class QPainter;
class QRect;
class TAmbDBGrid;
class TAmbQuery;
class TFltAghTypeCode;
class TFltBits;
class TFltSelect;
class TFltString;

// "Общий список средств охраны": the guard-kind lines of every contract's current signed step
// of one kind, with the contract, object and line states, time and unit parts, VAT and owner.
// Read-only: a line is only viewed.
class TGridMns : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMns(QWidget* Parent = nullptr);
  ~TGridMns() override;

  int Kind() const { return FKind; }
  void SetKind(int Kind);

  TFltAghTypeCode* FltTypeCode = nullptr;
  TFltSelect* FltCorCode = nullptr;
  TFltString* FltName = nullptr;
  TFltBits* FltObjState = nullptr;
  TFltBits* FltLineState = nullptr;

  void GetColumns(QStringList& List) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;
  bool ExecuteAction(int Action) override;

  QStringList FillStatements();

private:
  void CreateFilterFields();
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
  int FKind = 0;
};

// The line-state terms of the general list over the chosen values 1, 2, 3 (A the contract bits
// of a.CurStat, O the object bits of o.CurStat, L the line bits of l.SqnStat); empty without
// values.
QString LineStateTermsSql(const std::vector<int>& Values);
