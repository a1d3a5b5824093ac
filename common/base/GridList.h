#pragma once
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QWidget;
class TGridList;

// A named entry of a grid list: an identifier unique within its list (ignoring case), a
// caption and an active flag.
class TGridItem {
public:
  // Appended to List (none: unattached); raises when List already has that identifier.
  TGridItem(TGridList* List, const QString& Id);
  virtual ~TGridItem();
  TGridItem(const TGridItem&) = delete;
  TGridItem& operator=(const TGridItem&) = delete;

  TGridList* Owner() const { return FOwner; }
  const QString& Id() const { return FId; }
  const QString& Caption() const { return FCaption; }
  bool Active = true;

  // Raises "Идентификатор <id> уже есть" when another item of the list has it.
  void SetId(const QString& Id);
  virtual void SetCaption(const QString& Caption) { FCaption = Caption; }
  // Moves the item from its list to List (appended at the end).
  void SetList(TGridList* List);
  // Position in the list; -1 without one.
  int Index() const;
  virtual void SetIndex(int NewIndex);

private:
  TGridList* FOwner = nullptr;
  QString FId;
  QString FCaption;
};

// A menu item and a window bound to a grid; either may be missing. Freeing the binding frees
// both, unless they are already going away.
class TGridMenu {
public:
  TGridMenu(QAction* MenuItem = nullptr, QWidget* Window = nullptr);
  ~TGridMenu();
  TGridMenu(const TGridMenu&) = delete;
  TGridMenu& operator=(const TGridMenu&) = delete;

  QPointer<QAction> MenuItem;
  QPointer<QWidget> Window;

private:
  friend class TGridList;
  // The objects as bound: a guarded pointer is already empty when its object's destroyed() arrives.
  const QObject* FItemKey;
  const QObject* FWindowKey;
};

// The registry of grid items with the menu bindings made from it. A binding forgets its window
// when the window goes away and is dropped when its menu item goes away.
class TGridList : public QObject {
  Q_OBJECT
public:
  explicit TGridList(QObject* Owner = nullptr);
  ~TGridList() override;

  int Count() const { return int(FItems.size()); }
  TGridItem* Items(int Index) const { return FItems.at(size_t(Index)); }
  // Frees the items, the last first.
  void Clear();

  // Ignoring case; none for an empty identifier.
  TGridItem* FindById(const QString& Id) const;
  // Raises "Идентификатор "<id>"не найден" when absent.
  TGridItem* ItemById(const QString& Id) const;
  TGridItem* FindByCaption(const QString& Caption, bool OnlyActive) const;
  // Raises "Заголовок "<caption>" не найден" when absent.
  TGridItem* ItemByCaption(const QString& Caption, bool OnlyActive) const;

  // The item of that identifier, made by Make when absent. A failure to make it is shown as
  // "Грид "<id>" - существует" with its message, and raised again.
  template <class T>
  T* FindOrCreate(const QString& Id) {
    if (TGridItem* found = FindById(Id)) return dynamic_cast<T*>(found);
    return static_cast<T*>(Create(Id, [this](const QString& I) -> TGridItem* { return new T(this, I); }));
  }

  // The menu bindings, in order of addition.
  int MenuCount() const { return int(FMenus.size()); }
  TGridMenu* Menus(int Index) const { return FMenus.at(size_t(Index)).get(); }
  TGridMenu* AddMenu(QAction* MenuItem, QWidget* Window);

private:
  friend class TGridItem;
  TGridItem* Create(const QString& Id, const std::function<TGridItem*(const QString&)>& Make);
  void Watch(TGridMenu* Menu);
  void WindowGone(QObject* Window);
  void MenuItemGone(QObject* MenuItem);

  std::vector<TGridItem*> FItems;
  std::vector<std::unique_ptr<TGridMenu>> FMenus;
};
