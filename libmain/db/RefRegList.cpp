/*
 * Keeps reference descriptions in one program-wide registry and, for each database, a list that
 * owns the reference objects made from them. A number is registered first and its class bound
 * afterwards; a list then returns its existing member or runs the bound class and takes the new
 * object in. Item and list point at each other through FOwnerList and FItems, and Add, Remove and
 * Clear change both sides together. Nothing here locks, so threads must take turns.
 */
#include "RefRegList.h"
#include "AmbError.h"
#include <algorithm>

TRefListItem::~TRefListItem() {
  // An item deleted from outside leaves its list here, so FItems keeps no dangling pointer. Remove
  // compares addresses only, as the derived part is already gone.
  if (FOwnerList) FOwnerList->Remove(this);
}

// ---- registry ----

void TRefRegList::Register(int Number, const QString& TableName, const QString& Caption) {
  if (Number == 0 || FindByNumber(Number))
    throw EAmbError(QStringLiteral("Ошибка регистрации описания справочника с номером: %1!").arg(Number));
  FItems.push_back({Number, TableName, Caption, nullptr});
}

void TRefRegList::SetRefClass(TCustomRefClass RefClass, int Number) {
  TRefRegItem* item = FindByNumber(Number);
  if (!item) throw EAmbError(QStringLiteral("Описание справочника с номером: %1\r не найдено!").arg(Number));
  item->RefClass = std::move(RefClass);
}

TRefRegItem* TRefRegList::FindByNumber(int Number) {
  for (TRefRegItem& item : FItems)
    if (item.Number == Number) return &item;
  return nullptr;
}

TRefRegItem* TRefRegList::FindByName(const QString& TableName) {
  for (TRefRegItem& item : FItems)
    if (item.TableName.compare(TableName, Qt::CaseInsensitive) == 0) return &item;
  return nullptr;
}

TRefRegItem& TRefRegList::ItemByNumber(int Number) {
  TRefRegItem* item = FindByNumber(Number);
  if (!item) throw EAmbError(QStringLiteral("Справочник с номером %1 не зарегистрирован").arg(Number));
  return *item;
}

TRefRegList& RefRegList() {
  static TRefRegList list;
  return list;
}

// ---- per-database list ----

TRefListClass::~TRefListClass() { Clear(); }

int TRefListClass::IndexOf(const TRefListItem* Item) const {
  const auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TRefListItem* TRefListClass::CachedMember(const TRefListItem* Item, int Number) const {
  const int at = IndexOf(Item);
  if (at < 0) return nullptr;
  TRefListItem* member = ItemAt(at);
  // The number is checked too, since a new member may have been allocated at the address of a
  // freed one.
  return member->GetNumber() == Number ? member : nullptr;
}

void TRefListClass::Move(int FromIndex, int ToIndex) {
  const int n = Count();
  if (FromIndex < 0 || FromIndex >= n || ToIndex < 0 || ToIndex >= n || FromIndex == ToIndex) return;
  TRefListItem* item = FItems[static_cast<size_t>(FromIndex)];
  // ToIndex is the place after the move: moving 0 to 2 in A, B, C leaves B, C after the erase and
  // ends as B, C, A.
  FItems.erase(FItems.begin() + FromIndex);
  FItems.insert(FItems.begin() + ToIndex, item);
}

TRefListItem* TRefListClass::FindItemByNumber(int Number) const {
  if (Number == 0) return nullptr;
  for (TRefListItem* item : FItems)
    if (item->GetNumber() == Number) return item;
  return nullptr;
}

TCustomRef* TRefListClass::RefByNumber(int Number) {
  TCustomRef* ref = FindOrCreate(Number);
  if (!ref) throw EAmbError(QStringLiteral("Нет справочника с номером: %1").arg(Number));
  return ref;
}

// A number has one object per list as long as a class that numbers itself uses its registered
// number; otherwise the next call misses the object and makes another. An unregistered number, an
// unbound class and a class that returns null all give null.
TCustomRef* TRefListClass::FindOrCreate(int Number) {
  if (TRefListItem* item = FindItemByNumber(Number)) return item->AsCustomRef();
  const TRefRegItem* reg = RefRegList().FindByNumber(Number);
  if (!reg || !reg->RefClass) return nullptr;
  TRefListItem* made = reg->RefClass(this, reg->TableName, reg->Caption);
  if (!made) return nullptr;
  if (made->OwnerList() != this) Add(made);
  // A class that numbers itself keeps its number; 4 marks a class that waits for one.
  if (made->GetNumber() == 0 || made->GetNumber() == 4) made->SetNumber(Number);
  return made->AsCustomRef();
}

TCustomRef* TRefListClass::RefByName(const QString& TableName) {
  if (TCustomRef* ref = FindByName(TableName)) return ref;
  const TRefRegItem* reg = RefRegList().FindByName(TableName);
  return reg ? FindOrCreate(reg->Number) : nullptr;
}

TCustomRef* TRefListClass::FindByNumber(int Number) const {
  TRefListItem* item = FindItemByNumber(Number);
  return item ? item->AsCustomRef() : nullptr;
}

TCustomRef* TRefListClass::FindByName(const QString& TableName) const {
  for (TRefListItem* item : FItems)
    if (item->GetName().compare(TableName, Qt::CaseInsensitive) == 0) return item->AsCustomRef();
  return nullptr;
}

bool TRefListClass::GetTableAndCaption(int Number, QString& TableName, QString& Caption) const {
  if (const TRefRegItem* reg = RefRegList().FindByNumber(Number)) {
    TableName = reg->TableName;
    Caption = reg->Caption;
    return true;
  }
  if (const TRefListItem* item = FindItemByNumber(Number)) {
    TableName = item->GetName();
    Caption = item->GetCaption();
    return true;
  }
  return false;
}

void TRefListClass::Add(TRefListItem* Item) {
  // Adding a member again does nothing: a second entry would make Clear delete it twice.
  if (!Item || Item->FOwnerList == this) return;
  if (Item->FOwnerList) Item->FOwnerList->Remove(Item);
  FItems.push_back(Item);
  Item->FOwnerList = this;
}

void TRefListClass::Remove(TRefListItem* Item) {
  if (!Item || Item->FOwnerList != this) return;
  std::erase(FItems, Item);
  Item->FOwnerList = nullptr;
}

void TRefListClass::Clear() {
  while (!FItems.empty()) {
    TRefListItem* item = FItems.back();
    // Taken out first, so lookups made by BeforeDestroy no longer find this item; members added
    // meanwhile are freed by a later turn of the loop.
    FItems.pop_back();
    // Still attached while it saves its state, so it sees its database.
    item->BeforeDestroy();
    item->FOwnerList = nullptr;
    delete item;
  }
}
