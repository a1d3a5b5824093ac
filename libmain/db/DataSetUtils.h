#pragma once
#include "DataSet.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

// Data-set helpers of list windows and grids: money formats, column lists, calculated fields,
// copying values, a text search over several fields and a client-side text filter.

// Every currency field of an open data set gets Format (empty: the money display format).
void SetCurrencyFieldsFormat(TDataSet* dataSet, const QString& format);
bool IsCurrencyField(const TField* field);
// A float or decimal field that is no currency field.
bool IsPlainFloatField(const TField* field);
// One line per visible field of an open data set: "display name;field name;display width".
void AddVisibleColumns(QStringList& list, TDataSet* dataSet);
// Persistent fields from the field definitions of a data set without fields.
void CreateQueryFields(TDataSet* dataSet);
// A calculated field of the given type; nullptr for ftUnknown.
TField* AddCalcField(TDataSet* dataSet, TFieldType fieldType, const QString& fieldName, int size);
// Each element "Title;FieldName;Width[;Index]": the named fields get title, width and position
// and are shown; every other field is hidden.
void SetupQueryFields(TDataSet* dataSet, const QStringList& specs);
// The named field of an open data set; nullptr when the set is missing or closed or has no
// such field. The readers below answer its value, or empty (0, no date) then and for Null.
TField* OpenDataSetField(TDataSet* dataSet, const QString& fieldName);
QString DataSetFieldStr(TDataSet* dataSet, const QString& fieldName);
TDateTime DataSetFieldDate(TDataSet* dataSet, const QString& fieldName);
Currency DataSetFieldCurrency(TDataSet* dataSet, const QString& fieldName);
int DataSetFieldInt(TDataSet* dataSet, const QString& fieldName);
double DataSetFieldFloat(TDataSet* dataSet, const QString& fieldName);
bool DataSetHasRecords(TDataSet* dataSet);
int VisibleRecordCount(TDataSet* dataSet);
// For each i where Dest has DestNames[i]: the value of Src's SrcNames[i]; a closed Src or a
// missing source field clears the target when ClearMissing.
void CopyFieldValues(TDataSet* src, TDataSet* dest, const QStringList& srcNames, const QStringList& destNames,
                     bool clearMissing);
// The fields of a ','-list (names taken as they stand); a missing one raises.
void AddFieldsByNames(std::vector<TField*>& list, TDataSet* dataSet, const QString& names);
// No name: Null; one: its value; several: a variant array.
Variant GetFieldValues(TDataSet* dataSet, const QString& names, const QString& delim);
// The field's own text, its OnGetText left aside.
void FieldDefaultText(TField* field, QString& text, bool displayText);
// A numeric field's value as a float (integer kinds by their integer value); 0 for others.
double FieldNumValue(const TField* field);

// ---- text search and filter ----

// The last text LocateText searched for, for the whole run.
extern QString LastLocateText;
// The name of the first field of the ';'-list whose display text matches (TextMatches modes:
// 1 contains, 2 equals, 3 ends with, others begins with); empty when none.
QString FindFieldMatch(const QString& text, const QString& fieldList, TDataSet* dataSet, int matchType,
                       bool caseSensitive);
// Moves to the next matching record (Mode 1: from the first; 2: backwards; others: forwards)
// and answers the matching field's name; with no match the cursor stays and the answer is empty.
QString LocateText(const QString& text, const QString& fieldList, TDataSet* dataSet, int mode, int matchType,
                   bool caseSensitive, bool recheck);

class TAmbFilterItems;

// The text filter of one data source: FilterText (upper-cased) searched in FieldNames.
class TAmbFilterItem {
public:
  explicit TAmbFilterItem(TAmbFilterItems* owner, TDataSource* source);
  ~TAmbFilterItem();
  TDataSource* DataSource() const;
  QString FieldNames() const;
  QString FilterText() const;
  void SetFieldNames(const QString& names);
  void SetFilterText(const QString& text);
  // The record test: the active record passes.
  bool RecordPasses(TDataSet& dataSet) const;
  // What the data set calls for each record; it outlives this item safely.
  TFilterRecordEvent Handler() const;

private:
  struct TState;
  class TLink;
  std::shared_ptr<TState> FState;
  std::unique_ptr<TLink> FLink;
  TAmbFilterItems* FOwner;
};

class TAmbFilterItems {
public:
  TAmbFilterItem* Find(const TDataSource* source) const;
  TAmbFilterItem* Add(TDataSource* source);
  void Remove(TAmbFilterItem* item);
  int Count() const { return static_cast<int>(FItems.size()); }

private:
  std::vector<std::unique_ptr<TAmbFilterItem>> FItems;
};

// The program's one filter collection.
TAmbFilterItems& AmbFilterItems();

// Filters the data source's data set on the client: records whose listed fields contain Text.
// A blank or empty Text removes the filter.
void ApplyTextFilter(const QString& text, const QString& fieldList, TDataSource* dataSource);

// Supplies display texts for the listed fields of a data set (accounts, balances ...):
// descendants override GetText and get the field's own text to change.
class TFieldGetText {
public:
  TFieldGetText();
  virtual ~TFieldGetText();
  QString FieldNames;  // ';'-list
  TDataSet* Query() const;
  void SetQuery(TDataSet* query);

  virtual void AttachField(TField* field);
  virtual void GetText(TField& sender, QString& text, bool displayText) {
    (void)sender;
    (void)text;
    (void)displayText;
  }
  virtual void AttachDataSet(TDataSet* dataSet);

private:
  void Detach();
  std::unique_ptr<TDataSource> FSource;  // tells when the query goes away
};
