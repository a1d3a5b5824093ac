#pragma once
#include <QtCore/QString>
#include <deque>
#include <functional>
#include <vector>

class TAmbVirtualDatabase;
class TCustomRef;
class TRefListClass;

// What the registry and the per-database lists need of a reference object. The reference
// layer's TCustomRef implements it; this layer cannot see that class, so the lists hold their
// members through this base.
class TRefListItem {
public:
  TRefListItem() = default;
  // Leaves the owner list.
  virtual ~TRefListItem();
  TRefListItem(const TRefListItem&) = delete;
  TRefListItem& operator=(const TRefListItem&) = delete;

  virtual TCustomRef* AsCustomRef() = 0;
  virtual int GetNumber() const = 0;
  virtual void SetNumber(int Number) = 0;
  virtual QString GetName() const = 0;
  virtual QString GetCaption() const = 0;
  virtual TAmbVirtualDatabase* GetDatabase() const = 0;
  // Runs before the list frees the reference, while the object and its database are whole.
  virtual void BeforeDestroy() {}

  TRefListClass* OwnerList() const { return FOwnerList; }

private:
  friend class TRefListClass;
  TRefListClass* FOwnerList = nullptr;
};

// A reference class: makes a new reference of that class joined to List (and returns it).
using TCustomRefClass = std::function<TRefListItem*(TRefListClass* List, const QString& TableName, const QString& Caption)>;

// One registered reference description: its number, table and caption, and the class that
// makes its reference object (bound later by the programs; may be unset).
struct TRefRegItem {
  int Number = 0;
  QString TableName;
  QString Caption;
  TCustomRefClass RefClass;
};

// The program-wide registry of reference descriptions, by number.
class TRefRegList {
public:
  // Number 0 or a number already registered raises.
  void Register(int Number, const QString& TableName, const QString& Caption);
  // Binds a class to a registered number; an unknown number raises.
  void SetRefClass(TCustomRefClass RefClass, int Number);
  int Count() const { return static_cast<int>(FItems.size()); }
  TRefRegItem& GetItem(int Index) { return FItems.at(static_cast<size_t>(Index)); }
  TRefRegItem* FindByNumber(int Number);
  // Ignoring case.
  TRefRegItem* FindByName(const QString& TableName);
  // Raises "Справочник с номером N не зарегистрирован" when there is none.
  TRefRegItem& ItemByNumber(int Number);

private:
  std::deque<TRefRegItem> FItems;  // items keep their address while others are added
};

// The registry, made on first call.
TRefRegList& RefRegList();

// The reference objects of one database, made on first request and freed with the list.
class TRefListClass {
public:
  explicit TRefListClass(TAmbVirtualDatabase* Database) : FDatabase(Database) {}
  ~TRefListClass();
  TRefListClass(const TRefListClass&) = delete;
  TRefListClass& operator=(const TRefListClass&) = delete;

  TAmbVirtualDatabase* Database() const { return FDatabase; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCustomRef* Items(int Index) const { return ItemAt(Index)->AsCustomRef(); }
  TRefListItem* ItemAt(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  int NumberAt(int Index) const { return ItemAt(Index)->GetNumber(); }
  int IndexOf(const TRefListItem* Item) const;
  void Move(int FromIndex, int ToIndex);

  // The reference, created on first request; raises "Нет справочника с номером: N" when it is
  // neither in the list nor creatable.
  TCustomRef* RefByNumber(int Number);
  // The list member of that number (0 never matches), else a new one made by the registered
  // class; a new object numbered 0 or 4 takes the registry number. Null when neither.
  TCustomRef* FindOrCreate(int Number);
  // The same by table name (ignoring case).
  TCustomRef* RefByName(const QString& TableName);
  // List members only.
  TCustomRef* FindByNumber(int Number) const;
  TCustomRef* FindByName(const QString& TableName) const;
  // Ref is kept while it is this list's member of that number, else filled afresh. A cached
  // pointer can outlive its list (the database made anew after a reconnect): it is compared,
  // never followed, until it is known to be a member.
  template <class R>
  R* GetCachedRef(R*& Ref, int Number) {
    TRefListItem* member = Ref ? CachedMember(Ref, Number) : nullptr;
    Ref = member ? dynamic_cast<R*>(member->AsCustomRef()) : nullptr;
    if (!Ref) Ref = dynamic_cast<R*>(FindOrCreate(Number));
    return Ref;
  }
  // The member at the address Item, when it is one and has that number; Item itself is not read.
  TRefListItem* CachedMember(const TRefListItem* Item, int Number) const;
  // From the registry item, else from a list member; false when neither exists.
  bool GetTableAndCaption(int Number, QString& TableName, QString& Caption) const;

  // The list takes the reference over (it is moved out of another list first).
  void Add(TRefListItem* Item);
  // The reference leaves the list and is no longer freed by it.
  void Remove(TRefListItem* Item);
  // Frees every member.
  void Clear();

private:
  TRefListItem* FindItemByNumber(int Number) const;
  TAmbVirtualDatabase* FDatabase;
  std::vector<TRefListItem*> FItems;
};
