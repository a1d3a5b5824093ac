#pragma once
#include "AmbError.h"
#include "AmbVariant.h"
#include "DataSet.h"
#include <QtCore/QObject>
#include <QtCore/QString>
#include <bitset>
#include <functional>
#include <memory>
#include <vector>

// Small shared containers: an index-checked integer array with sorting and binary search
// (marked rows, selected keys), its float twin, integer and object lists, named totals, the
// data-set bookmark routines and the variant routines that compare and classify values.

class EIntArrError : public EAmbError {
public:
  EIntArrError() : EAmbError(QStringLiteral("Ошибка индекса в IntArray")) {}
};

class EDoubleArrError : public EAmbError {
public:
  EDoubleArrError() : EAmbError(QStringLiteral("Ошибка индекса в DoubleArray")) {}
};

// Storage grows by 4 slots while the array is small (up to 7 items) and by 8 after that, so
// the first item gives room for 5, the fifth for 9, the ninth for 17.
class TIntArray {
public:
  int Count() const { return FCount; }
  int Capacity() const { return static_cast<int>(FItems.size()); }
  // The items are in ascending order: IndexOf may search by halves.
  bool Sorted() const { return FSorted; }

  void Add(int value);
  void AddValues(const std::vector<int>& values);
  int GetItem(int index) const;
  void SetItem(int index, int value);
  int operator[](int index) const { return GetItem(index); }
  void Delete(int index);
  void Remove(int value);
  int IndexOf(int value) const;  // -1 when absent
  void Clear();
  void SetCount(int count);
  void FillIndex();
  // Ascending, or by absolute value; an absolute order is no plain order, so Sorted is cleared.
  void Sort(bool byAbsolute = false);
  QString GetCommaText() const;
  // Clear, then each ','-separated token (trimmed) as an integer; a bad token empties the
  // array and raises EConvertError.
  void SetCommaText(const QString& text);
  // The integer field's values, as text, of the rows whose bookmarks are given (in that order)
  // or of every row; the current row is kept.
  void LoadFromField(TDataSet* dataSet, const QString& fieldName, const std::vector<TBookmark>* bookmarks = nullptr);

private:
  void Grow(int newCount);
  std::vector<int> FItems;  // Capacity slots; the first Count are items
  int FCount = 0;
  bool FSorted = false;
};

class TDoubleArray {
public:
  int Count() const { return FCount; }
  int Capacity() const { return static_cast<int>(FItems.size()); }
  int Add(double value);  // the index of the new item
  double GetItem(int index) const;
  void SetItem(int index, double value);
  void Clear();

private:
  std::vector<double> FItems;
  int FCount = 0;
};

// A list that owns its objects.
template <class T>
class TObjList {
public:
  T* Add(std::unique_ptr<T> item) {
    FItems.push_back(std::move(item));
    return FItems.back().get();
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  T* operator[](int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  void Delete(int index) { FItems.erase(FItems.begin() + index); }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<T>> FItems;
};

class TIntList {
public:
  bool Unique = true;
  // The index of the new entry; -1 (nothing added) when Unique and Value is present.
  int Add(int value);
  int IndexOf(int value) const;
  int GetItem(int index) const { return FItems.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(FItems.size()); }
  QString GetCommaText() const;

private:
  std::vector<int> FItems;
};

// An item of a named collection: the name is the lookup key.
class TDataItem {
public:
  virtual ~TDataItem() = default;
  QString Name;
  // Descendants read the current row of the collection's query.
  virtual void LoadFromFields(const std::vector<TField*>& fields) { (void)fields; }
  // Name := the number with ten digits, so numeric keys sort as text.
  void SetKeyNumber(std::int64_t n);
};

class TNumericItem {
public:
  QString Name;
  double Value = 0;
  QObject* Component = nullptr;  // what shows the value, or none
};

// Named totals of printed forms.
class TNumericItems {
public:
  TNumericItem* Add(const QString& name);
  int Count() const { return static_cast<int>(FItems.size()); }
  TNumericItem* GetItem(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
  void ResetValues();
  TNumericItem* FindByName(const QString& name) const;  // ignoring case
  TNumericItem* FindByComponent(const QObject* component) const;

private:
  std::vector<std::unique_ptr<TNumericItem>> FItems;
};

// The class name without a leading T (either case), then with 1, 2, ... appended: the first
// candidate Exists denies. Empty without an owner.
QString UniqueComponentName(const std::function<bool(const QString&)>& exists, const QString& className);
// The same for a QObject owner: its direct children are its components, found by objectName
// ignoring case.
QString UniqueComponentName(const QObject* owner, const QString& className);

// The save/restore pattern of the current row.
QString SaveBookmark(TDataSet* dataSet);
// Goes back to the row when it still exists.
void RestoreBookmark(TDataSet* dataSet, const QString& bookmark);
void ReleaseBookmark(TDataSet* dataSet, QString& bookmark);
bool BookmarkValid(TDataSet* dataSet, const QString& bookmark);

// Bit Value of a 256-bit set.
bool InSet(int value, const std::bitset<256>& set);

// Kinds: 0 none, 1 integer, 2 float, 3 date, 4 string, 5 null, 6 Boolean.
int VarKindOf(const Variant& v);
void EmptyVarOfKind(Variant& v, int kind);
bool VarIsEmptyOrZero(const Variant& v);
// Same type tags and equal values; arrays element by element.
bool VarsEqual(const Variant& a, const Variant& b);
