#pragma once
#include "AmbContainers.h"
#include "DataCollection.h"

#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TDataSet;
class TDocxTable;
class TDocxTemplate;
struct TDocxMarker;

// The names of the parameter kinds (pType 0..7).
extern const char* const ParamKindNames[8];

// One parameter of an agreement area or type; its marker in templates is "[" + Name + "]".
class TWPar : public TDataItem {
public:
  QString FieldName;  // a table's column that selects the template row
  QString Comm;
  QString MainName;   // the table, section or area the parameter belongs to
  QString Sql;        // its query (AgrBody)
  QString Path;       // "\" for the top, else "\A\B\"
  int Kind = 0;       // 0 all, 1 legal entity, 2 individual; -1 a plain type parameter
  int FFlg = 0;       // value format; for a row type the row type its marker gives
  int pType = 0;
  bool Linked = false;

  QString GetMarker() const { return QLatin1Char('[') + Name + QLatin1Char(']'); }
  int GetPType() const { return pType; }
  // The folder path of the name's parts before the last "_".
  QString MakePath() const;
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

// One template row of a table: the text and the marker codes of each of its cells. Start and
// End are the row's index in its table.
struct TWTblRow {
  int RowType = 0;
  int Start = 0;
  int End = 0;
  QStringList Texts;
  QStringList Codes;
};

class TWTblTypes {
public:
  TWTblRow* Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  TWTblRow* GetItem(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TWTblRow* FindByRowType(int Value) const;
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TWTblRow>> FItems;
};

// The parameter definitions of an agreement area (AgrDefPar with their queries of AgrBody) and,
// appended, the plain parameters of one type (AgrParm), with the template rows of the table
// scanned last.
class TWParList : public TDataCollection {
public:
  explicit TWParList(const QString& DatabaseName = QString());

  TWTblTypes RowTemplates;
  TIntList Compounds;  // pType 3
  TIntList Tables;     // pType 1
  TIntList Fields;     // pType 5
  TIntList Areas;      // pType 6
  TIntList AreaFields; // pType 7
  QString FieldListText;
  bool HasPathColumn = false;
  bool HasBodyKind = false;
  int AgrId = 0;
  int Kind = 0;  // above 0: that kind and kind 0; 0: kind 0; below 0: all

  TWPar* GetItem(int Index) const { return static_cast<TWPar*>(Items(Index)); }
  QString GetMarker(int Index) const { return GetItem(Index)->GetMarker(); }
  int IndexOfName(const QString& Name) const;
  void DeleteKind(int Kind);
  void PrepareQuery() override;
  bool Load() override;
  void Classify();
  void LoadTypeParams(int TypeCode);

  // The table that follows the table parameter's marker: the marker is cut, and the rows from
  // the first one holding a marker to the table's end become RowTemplates. False after a shown
  // error.
  bool ScanTable(TDocxTemplate& Doc, TDocxMarker& Marker, const QString& TableName, TDocxTable& Table);
  void ParseCell(TWTblRow& Row, const QString& CellText, const QString& TableName);
  TWTblRow* FindRowTemplate(TDataSet& DataSet, const TWPar& TablePar) const;
};
