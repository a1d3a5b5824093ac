#pragma once
#include "AmbQuery.h"
#include "AmbVariant.h"
#include "DataCollection.h"
#include "TemplateText.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDBFlt;
class TFldsRec;
class TFltField;
class TXLObject;
class TXLDataSetItem;

// ---- Print-point parameters ----

// A parameter a print point hands to its reports: a value (kind 0), the fields of a record
// (kind 1) or of a data set's current row (kind 2), each named "<Name>.<field>".
class TXLPointParamItem : public TDataItem {
public:
  enum : int { pkValue = 0, pkRecord = 1, pkDataSet = 2 };
  int Kind = pkValue;
  QString Comment;
  TFldsRec* Record = nullptr;
  TDataSet* DataSet = nullptr;
  Variant Value;
  // A string value goes into the text as it stands, not as a literal. Only the program sets
  // it, never a user.
  bool AsText = false;
};

class TXLPointParamData : public TDataCollection {
public:
  TXLPointParamData();
  TXLPointParamItem* Param(int Index) const { return static_cast<TXLPointParamItem*>(Items(Index)); }
  TXLPointParamItem* AddParam(const QString& Name, int Kind);
  // By the part of Name before the first "." (ignoring case).
  TXLPointParamItem* FindParam(const QString& Name) const;
  void CopyFrom(const TXLPointParamData& Source);
  // The SQL text of "<Name>" or "<Name>.<field>"; false when no such parameter or field.
  bool SqlText(const QString& Name, QString& Text) const;
};

// ---- Template text parser of the reports ----

class TXLFuncParseText : public TTemplateText {
  Q_OBJECT
public:
  using TTemplateText::TTemplateText;
  // The query whose body is being expanded; none for the scripts.
  TXLDataSetItem* Query = nullptr;
};

// ---- Data sets of a run ----

// Every ":name" of Sql that is a whole word outside string literals, quoted names, comments
// and "::" casts, with the master's field of that name as a literal (NULL when the master has
// no such field). Names are compared ignoring case.
QString XLReplaceParams(const QString& Sql, const QStringList& Names, const TDataSet* Master);
// The ":name" references of Sql, in that same sense, each once.
QStringList XLParamReferences(const QString& Sql);

// A query of a report: after its master moves, each detail is re-run with the master's values.
class TXLAmbQuery : public TAmbQuery {
public:
  std::vector<TXLAmbQuery*> Details;
  QStringList ParamNames;
  QString SqlText;
  // The detail follows this query's current row.
  void PositionDetail(TXLAmbQuery& Detail);
  void PositionDetails();
};

class TXLDataSetFuncItem : public TDataItem {
public:
  QString FunctionName;
  QString SourceField;
  QString ResultField;
  QStringList Args;
};

// The result-field calls of one query: text fields computed from the query's row.
class TXLDataSetFuncData : public TDataCollection {
public:
  TXLDataSetFuncData();
  TXLDataSetFuncItem* Func(int Index) const { return static_cast<TXLDataSetFuncItem*>(Items(Index)); }
  // A call of a result-field function; false when Name is none or the call adds nothing.
  bool AddCall(const QString& Name, const QStringList& Args);
  // The calculated fields the result set lacks (called when the data set makes its fields).
  void MakeFields(TDataSet& DataSet);
  void Calculate(TDataSet& DataSet);
};

// The 14 result-field functions, and the text one of them gives for the current row.
const QStringList& XLResultFunctionNames();
QString XLResultFunctionValue(const TXLDataSetFuncItem& Item, const TDataSet& DataSet);

class TXLDataSetItem : public TDataItem {
public:
  TXLDataSetItem();
  ~TXLDataSetItem() override;
  QString MasterName;
  TXLAmbQuery* Query() const { return FQuery.get(); }
  TXLDataSetFuncData Funcs;

private:
  std::unique_ptr<TXLAmbQuery> FQuery;
};

class TXLDataSetData : public TDataCollection {
public:
  explicit TXLDataSetData(const QString& DatabaseName = QString());
  QString DatabaseName;
  TXLDataSetItem* DataSet(int Index) const { return static_cast<TXLDataSetItem*>(Items(Index)); }
  TXLDataSetItem* AddDataSet(const QString& Name, const QString& MasterName);
  TXLDataSetItem* FindDataSet(const QString& Name) const;
};

// ---- Filter condition of FilterSQL ----

class TArmXlEventer : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // The condition without "WHERE": the filter's, FixFltWhere and the arguments joined by AND.
  virtual QString FilterSQL(TDBFlt* Filter, const QString& FixFltWhere, const QStringList& Args);
};
// Made on first use from the class factory, which a program may replace before that.
TArmXlEventer* XLEventer();
extern std::function<std::unique_ptr<TArmXlEventer>()> XLEventerClass;
void FreeXLEventer();

// ---- Template functions ----

// What the template functions of one run see.
struct TXLCallContext {
  TXLObject* Object = nullptr;                // filter, parameters, header
  const TXLPointParamData* PointParams = nullptr;
  QString PointID;
  QString FixFltWhere;
  TXLDataSetItem* Query = nullptr;  // the query being expanded
};

// The 14 query functions in their order.
const QStringList& XLQueryFunctionNames();
// The text of one call "<#Name Args>".
QString XLCallText(const TXLCallContext& Context, const QString& Name, const QStringList& Args);
// The value text of a filter field (empty for kinds without one).
QString XLFltValueText(TFltField* Field, int Bound = 1);
