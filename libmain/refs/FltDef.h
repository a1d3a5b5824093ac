#pragma once
#include "FltField.h"
#include "FltString.h"
#include <QtCore/QPointer>
#include <memory>
#include <vector>

class TFltDate;
class TFltDefList;

// A registered description of a standard filter field: kind, column, title, by group and key.
class TFltDefItem {
public:
  explicit TFltDefItem(TFltDefList* List);
  virtual ~TFltDefItem() = default;
  TFltDefItem(const TFltDefItem&) = delete;
  TFltDefItem& operator=(const TFltDefItem&) = delete;

  TFltDefList* List() const { return FList; }
  const QString& Group() const { return FGroup; }
  const QString& Key() const { return FKey; }
  void SetKey(const QString& Value) { FKey = Value; }
  const QString& Name() const { return FName; }
  virtual void SetName(const QString& Value);
  virtual QString GetTitle() const { return FTitle; }
  void SetTitle(const QString& Value) { FTitle = Value; }
  const QString& FieldClass() const { return FFieldClass; }
  // Sets the kind; a factory also registers the class for the form reader.
  void SetFieldClass(const QString& ClassName, TFltFieldFactory Factory = nullptr);
  std::function<TFltField*(TFltField* Field)> OnCreated;

  virtual void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                           const QString& Title, const QString& Name, int Index);
  virtual TFltField* DoCreated();

private:
  TFltDefList* FList;
  QString FGroup, FKey, FName, FTitle, FFieldClass;
};

// A date range with both bounds on.
class TFltDefDate : public TFltDefItem {
public:
  explicit TFltDefDate(TFltDefList* List);
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                   const QString& Title, const QString& Name, int Index) override;
};

// A reference field of one reference.
class TFltDefSelect : public TFltDefItem {
public:
  explicit TFltDefSelect(TFltDefList* List);
  int Number = 0;
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                   const QString& Title, const QString& Name, int Index) override;
};

// A text field with its options, switched off.
class TFltDefString : public TFltDefItem {
public:
  explicit TFltDefString(TFltDefList* List);
  TFltStrOptions Options = FltOpt(fsoSubLStr);
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                   const QString& Title, const QString& Name, int Index) override;
};

// A reference field choosing between references by a number column.
class TFltDefSprSelect : public TFltDefItem {
public:
  explicit TFltDefSprSelect(TFltDefList* List);
  QString FldSprNum;
  std::vector<int> Numbers;
  void CreateField(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Prefix,
                   const QString& Title, const QString& Name, int Index) override;
};

class TFltDefList {
public:
  // Every item made takes it as its group.
  QString CurrentGroup;

  template <class T = TFltDefItem>
  T* Add() {
    auto item = std::make_unique<T>(this);
    T* p = item.get();
    FItems.push_back(std::move(item));
    return p;
  }
  int Count() const { return int(FItems.size()); }
  TFltDefItem* Item(int Index) const { return FItems.at(size_t(Index)).get(); }
  TFltField* LastCreatedField() const { return FLast; }
  // A description that makes a group with its children answers the group as made.
  void SetLastCreatedField(TFltField* Field) { FLast = Field; }

private:
  friend class TFltDefItem;
  std::vector<std::unique_ptr<TFltDefItem>> FItems;
  QPointer<TFltField> FLast;
};

// The program's descriptions ("Зарегистрированные в АРМе поля").
TFltDefList& FltDefList();

TFltDefItem* FindFltDef(const TFltDefList& List, const QString& Group, const QString& Key);
TFltDefItem* GetFltDef(const TFltDefList& List, int Index);
// EFltError when there is none.
TFltDefItem* RequireFltDef(const TFltDefList& List, const QString& Group, const QString& Key);

template <class T = TFltDefItem>
T* AddFltDef(TFltDefList& List, const QString& Title, const QString& Name, const QString& Key) {
  T* item = List.Add<T>();
  item->SetKey(Key);
  item->SetName(Name);
  // A name alone gives the title too.
  if (!Title.isEmpty()) item->SetTitle(Title);
  return item;
}
template <class T = TFltDefSelect>
T* AddFltDefSelect(TFltDefList& List, const QString& Title, const QString& Name, const QString& Key, int Number) {
  T* item = AddFltDef<T>(List, Title, Name, Key);
  item->Number = Number;
  return item;
}

TFltField* CreateFltFromDef(TFltDefList& List, TDBFlt* Filter, int Index, TFltField* Parent, QString FieldName,
                            QString Name, QString Title, const QString& Prefix, const QString& Key,
                            const QString& Group);
TFltDate* CreateFltDateFromDef(TFltDefList& List, TDBFlt* Filter, int Index, TFltField* Parent,
                               const QString& FieldName, const QString& Name, const QString& Title,
                               const QString& Prefix, const QString& Key, const QString& Group, bool WithTime,
                               bool Zoomed);
void CreateFltsFromDefs(TFltDefList& List, TDBFlt* Filter, TFltField* Parent, const QStringList& Keys,
                        const QString& Prefix, const QString& Group, int Index);
