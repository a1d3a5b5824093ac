#pragma once
#include "AmbContainers.h"
#include "AmbVariant.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <bitset>
#include <memory>
#include <vector>

class TAmbQuery;
class TUsrRights;
class TUsrRightsList;

// The user's rights are data: DefRights describes a tree of named rights (kind, allowed values,
// default), UsrRights holds the values of users and groups. One TUsrRights per connection
// loads the tree for the logged-in user; windows ask for a right by group path and name.

// One right. Kind 0 is a plain node (a group of rights); the kinds below carry values.
class TUsrRight {
public:
  explicit TUsrRight(TUsrRightsList* Collection);
  virtual ~TUsrRight();
  TUsrRight(const TUsrRight&) = delete;
  TUsrRight& operator=(const TUsrRight&) = delete;

  const QStringList& VarList() const { return FVarList; }
  TUsrRightsList& SubRights() { return *FSubRights; }
  const TUsrRightsList& SubRights() const { return *FSubRights; }
  TUsrRightsList* Collection() const { return FCollection; }
  // The right whose SubRights hold this one; nullptr at the top level.
  TUsrRight* Parent() const;

  bool IsGroup = false;
  quint8 Kind = 0;
  QString Name;
  int Key = 0;
  QString Text;
  QString DefaultText;

  // The names of the enclosing rights from the top down, joined with "\".
  QString GetPath() const;

  virtual bool GetAsBoolean() const;
  virtual int GetAsInteger() const;
  virtual double GetAsFloat() const;
  virtual QString GetAsString() const;
  virtual QString GetDisplayText() const;
  virtual Variant GetAsVariant() const;
  virtual bool IsIn(const QString& S) const;
  virtual int GetIntValue() const;
  virtual void VarListChanged();
  virtual void SetAsBoolean(bool B);
  virtual void SetAsInteger(int N);
  virtual void SetAsFloat(double X);
  virtual void SetAsString(const QString& S);
  virtual void SetDisplayText(const QString& S);
  virtual void SetVarList(const QStringList* List);
  virtual void SetValueAt(const QString& S, bool Flag);
  virtual void StoreIntValue(int N);
  // name, isgrp, rkey, varlst, value (else defval), defval of one row of the load.
  virtual void LoadFromRow(const QString& RowName, bool RowIsGroup, int RowKey, const QString& RowVarList,
                           const QString& RowValue, const QString& RowDefault);
  // Splits S at ";" into VarList; an empty S takes the enclosing right's list when that right is
  // of the same kind.
  virtual void SetVarListText(const QString& S);

protected:
  // Replaces the allowed values and tells the right once.
  void AssignVarList(const QStringList& List);
  QStringList FVarList;

private:
  TUsrRightsList* FCollection;
  std::unique_ptr<TUsrRightsList> FSubRights;
};

class TBooleanRight : public TUsrRight {
public:
  explicit TBooleanRight(TUsrRightsList* Collection);
  bool Value = false;

  bool GetAsBoolean() const override;
  int GetAsInteger() const override;
  QString GetAsString() const override;
  QString GetDisplayText() const override;
  Variant GetAsVariant() const override;
  bool IsIn(const QString& S) const override;
  int GetIntValue() const override;
  void VarListChanged() override;
  void SetAsBoolean(bool B) override;
  void SetAsInteger(int N) override;
  void SetAsString(const QString& S) override;
  void SetVarList(const QStringList* List) override;
  void SetValueAt(const QString& S, bool Flag) override;
  void StoreIntValue(int N) override;

private:
  bool FFilling = false;
};

// One choice among the allowed values (a level: "Нет", "Просмотр", "Изменение", ...).
class TRGroupRight : public TUsrRight {
public:
  explicit TRGroupRight(TUsrRightsList* Collection);
  int Index = -1;

  Variant GetAsVariant() const override;
  bool IsIn(const QString& S) const override;
  int GetIntValue() const override;
  void VarListChanged() override;
  void SetAsString(const QString& S) override;
  void SetValueAt(const QString& S, bool Flag) override;
  void StoreIntValue(int N) override;
};

// Several choices among the allowed values, kept as ";"-text and as their indices.
class TSetOfRight : public TUsrRight {
public:
  explicit TSetOfRight(TUsrRightsList* Collection);
  TIntArray Indices;

  Variant GetAsVariant() const override;
  bool IsIn(const QString& S) const override;
  int GetIntValue() const override;
  void VarListChanged() override;
  void SetAsString(const QString& S) override;
  void SetValueAt(const QString& S, bool Flag) override;
  void StoreIntValue(int N) override;
};

class TStringRight : public TUsrRight {
public:
  explicit TStringRight(TUsrRightsList* Collection);

  bool GetAsBoolean() const override;
  int GetAsInteger() const override;
  double GetAsFloat() const override;
  Variant GetAsVariant() const override;
  bool IsIn(const QString& S) const override;
  int GetIntValue() const override;
  void SetAsBoolean(bool B) override;
  void SetAsInteger(int N) override;
  void SetAsFloat(double X) override;
  void SetAsString(const QString& S) override;
  void SetValueAt(const QString& S, bool Flag) override;
};

class TListRight : public TStringRight {
public:
  explicit TListRight(TUsrRightsList* Collection);
};

// The rights of one level of the tree; owns them.
class TUsrRightsList {
public:
  explicit TUsrRightsList(TUsrRight* Owner = nullptr) : FOwner(Owner) {}
  virtual ~TUsrRightsList();
  TUsrRightsList(const TUsrRightsList&) = delete;
  TUsrRightsList& operator=(const TUsrRightsList&) = delete;

  TUsrRight* Owner() const { return FOwner; }
  int Count() const { return int(FItems.size()); }
  TUsrRight* Items(int Index) const { return FItems.at(size_t(Index)).get(); }
  // Linear, ignoring case.
  TUsrRight* FindByName(const QString& Name) const;
  // A new right of the class for the kind (0 to 5); nullptr for any other kind.
  TUsrRight* AddKind(int Kind);
  void Clear();

private:
  TUsrRight* FOwner;
  std::vector<std::unique_ptr<TUsrRight>> FItems;
};

// A rights-loaded handler: called with the owner it was registered with. A plain function, so
// that a registration can be found again by handler and owner (RightsNotifyOf adapts a member).
using TRightsNotifyEvent = void (*)(void* Owner, TUsrRights& Rights);

template <class T, void (T::*Method)(TUsrRights&)>
void RightsNotifyOf(void* Owner, TUsrRights& Rights) {
  (static_cast<T*>(Owner)->*Method)(Rights);
}

// The pairs (handler, owner) to call when rights arrive, in registration order.
class TURNotifyList {
public:
  void Add(TRightsNotifyEvent Handler, void* Owner);
  // The first pair with this handler and owner; nothing when there is none.
  void Remove(TRightsNotifyEvent Handler, void* Owner);
  int Count() const { return int(FItems.size()); }
  int Capacity() const { return int(FItems.capacity()); }
  std::pair<TRightsNotifyEvent, void*> Items(int Index) const { return FItems.at(size_t(Index)); }

private:
  std::vector<std::pair<TRightsNotifyEvent, void*>> FItems;
};

// The root of a user's rights tree on one database.
class TUsrRights : public TUsrRightsList {
public:
  TUsrRights();
  ~TUsrRights() override;

  const QString& DatabaseName() const { return FDatabaseName; }
  bool UserRegistered() const { return FUserRegistered; }
  int User() const { return FUser; }
  bool UserIsGroup() const { return FUserIsGroup; }
  int Group() const { return FGroup; }
  // Each raises "Rights is active" while the rights are loaded.
  void SetDatabaseName(const QString& Value);
  void SetUserRegistered(bool Value);
  void SetUser(int Value);
  void SetUserIsGroup(bool Value);
  void SetGroup(int Value);

  bool Active() const { return FActive; }
  // True loads the tree and tells the handlers; false drops it.
  void SetActive(bool Value);

  // The right Name in the group path Group ("A\B"; a leading "\" is ignored); nullptr when absent.
  TUsrRight* FindRight(const QString& Group, const QString& Name) const;

  // A registration while the rights are loaded is called at once.
  void AddNotify(TRightsNotifyEvent Handler, void* Owner);
  void RemoveNotify(TRightsNotifyEvent Handler, void* Owner);
  const TURNotifyList& NotifyList() const { return FNotify; }

  // The statement that reads the tree with the user's and the group's values.
  QString LoadSql() const;

private:
  void CheckInactive() const;
  void Load();
  void CallHandler(TRightsNotifyEvent Handler, void* Owner);

  QString FDatabaseName;
  bool FUserRegistered = false;
  int FUser = 0;
  bool FUserIsGroup = false;
  int FGroup = 0;
  bool FActive = false;
  std::unique_ptr<TAmbQuery> FQuery;
  TURNotifyList FNotify;
};

// The same on the rights of the process's current database; nothing when there is none.
void AddCurrentRightsNotify(TRightsNotifyEvent Handler, void* Owner);
void RemoveCurrentRightsNotify(TRightsNotifyEvent Handler, void* Owner);

// A set of window action codes (code n is bit n).
using TActionSet = std::bitset<256>;

// The actions a right allows: a set right by its named actions, any other right by its level.
void RightToAccessSet(const TUsrRight* Right, TActionSet& Actions);
