#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class QWidget;
class TCodeItems;
class TDataSet;

// One stored code whose name a window shows: resolved with the other items of its collection in
// one batch through a temporary table (one row per item: its position, its name and the extra
// columns the items declare).
class TCodeItem {
public:
  explicit TCodeItem(TCodeItems* Owner);
  virtual ~TCodeItem() = default;
  TCodeItem(const TCodeItem&) = delete;
  TCodeItem& operator=(const TCodeItem&) = delete;

  TCodeItems* Owner() const { return FOwner; }
  // The position in the collection, written into the column "no".
  int Index() const;

  QString Source;     // the FROM text
  int Code = 0;
  QString Name;       // the resolved text
  QString CodeField;  // the qualified key column
  QString NameExpr;   // the name expression

  virtual QString GetSource() const { return Source; }
  virtual int GetCode() const { return Code; }
  virtual QString GetName() const { return Name; }
  virtual QString GetCodeField() const { return CodeField; }
  virtual QString GetNameExpr() const { return NameExpr; }
  QWidget* Control() const { return FControl; }
  virtual void SetControl(QWidget* Control) { FControl = Control; }
  // The columns of the item's insert, the select list, the source and the condition.
  virtual QString AddColumns() const;
  virtual QString AddSelect() const;
  virtual QString AddFrom() const { return GetSource(); }
  virtual QString AddWhere() const;
  // The item's INSERT into Table; a keyword line is left out when nothing follows it.
  virtual QString AddInsert(const QString& Table) const;
  virtual void ReadRow(TDataSet* Row);
  // Runs once the item is in its collection: declares its extra columns there.
  virtual void Create() {}
  virtual bool IsEmpty() const { return GetCode() == 0; }
  virtual void Clear() { Name.clear(); }
  // Puts the resolved name into the control (a label or a line edit).
  virtual void Apply();

private:
  TCodeItems* FOwner;
  QWidget* FControl = nullptr;
};

// The items of one resolution.
class TCodeItems {
public:
  virtual ~TCodeItems() = default;
  // Extra columns of the temporary table, as "name=type" lines.
  QStringList Columns;
  int NameWidth = 70;

  template <class T = TCodeItem>
  T* Add() {
    auto item = std::make_unique<T>(this);
    T* made = item.get();
    FItems.push_back(std::move(item));
    made->Create();
    return made;
  }
  int Count() const { return int(FItems.size()); }
  TCodeItem* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
  int IndexOf(const TCodeItem* Item) const;
  // Declares an extra column once.
  void AddColumn(const QString& Name, const QString& Type);

  // Clears every item and fills the names of the non-empty ones in one batch on the current
  // database; a failure is shown and answers false.
  virtual bool Resolve();
  void Apply();

protected:
  virtual QString TableColumns() const;

private:
  std::vector<std::unique_ptr<TCodeItem>> FItems;
};
