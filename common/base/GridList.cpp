#include "GridList.h"

#include "AmbError.h"
#include "Prompter.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QWidget>
#include <algorithm>

namespace {

bool SameText(const QString& A, const QString& B) { return QString::localeAwareCompare(A.toLower(), B.toLower()) == 0; }

}  // namespace

// ---- TGridItem ----

TGridItem::TGridItem(TGridList* List, const QString& Id) {
  // The identifier is checked before the item joins the list, so a clash leaves no half-made item behind.
  if (List && List->FindById(Id)) throw EAmbError(QStringLiteral("Идентификатор ") + Id + QStringLiteral(" уже есть"));
  SetList(List);
  FId = Id;
}

TGridItem::~TGridItem() { SetList(nullptr); }

void TGridItem::SetId(const QString& Id) {
  if (SameText(Id, FId)) return;
  if (FOwner) {
    TGridItem* other = FOwner->FindById(Id);
    if (other && other != this) throw EAmbError(QStringLiteral("Идентификатор ") + Id + QStringLiteral(" уже есть"));
  }
  FId = Id;
}

void TGridItem::SetList(TGridList* List) {
  if (List == FOwner) return;
  if (FOwner) {
    auto& items = FOwner->FItems;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
  }
  FOwner = List;
  if (FOwner) FOwner->FItems.push_back(this);
}

int TGridItem::Index() const {
  if (!FOwner) return -1;
  const auto& items = FOwner->FItems;
  const auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : int(it - items.begin());
}

void TGridItem::SetIndex(int NewIndex) {
  const int old = Index();
  if (old < 0 || old == NewIndex || NewIndex < 0 || NewIndex >= FOwner->Count()) return;
  auto& items = FOwner->FItems;
  items.erase(items.begin() + old);
  items.insert(items.begin() + NewIndex, this);
}

// ---- TGridMenu ----

TGridMenu::TGridMenu(QAction* AMenuItem, QWidget* AWindow)
    : MenuItem(AMenuItem), Window(AWindow), FItemKey(AMenuItem), FWindowKey(AWindow) {}

TGridMenu::~TGridMenu() {
  if (QCoreApplication::closingDown()) return;
  // Each reference is cleared before its object goes, so nothing reaches back into this binding.
  if (QAction* item = MenuItem.data()) {
    MenuItem.clear();
    delete item;
  }
  if (QWidget* window = Window.data()) {
    Window.clear();
    delete window;
  }
}

// ---- TGridList ----

TGridList::TGridList(QObject* Owner) : QObject(Owner) {}

TGridList::~TGridList() {
  Clear();
  // The bindings go silently: their objects' destroyed signals must not reach a half-freed list.
  for (auto& m : FMenus) {
    if (m->MenuItem) disconnect(m->MenuItem, nullptr, this, nullptr);
    if (m->Window) disconnect(m->Window, nullptr, this, nullptr);
  }
  std::vector<std::unique_ptr<TGridMenu>> menus;
  menus.swap(FMenus);
}

void TGridList::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

TGridItem* TGridList::FindById(const QString& Id) const {
  if (Id.isEmpty()) return nullptr;
  for (TGridItem* item : FItems)
    if (SameText(item->Id(), Id)) return item;
  return nullptr;
}

TGridItem* TGridList::ItemById(const QString& Id) const {
  TGridItem* item = FindById(Id);
  if (!item) throw EAmbError(QStringLiteral("Идентификатор \"") + Id + QStringLiteral("\"не найден"));
  return item;
}

TGridItem* TGridList::FindByCaption(const QString& Caption, bool OnlyActive) const {
  for (TGridItem* item : FItems)
    if (SameText(item->Caption(), Caption) && (!OnlyActive || item->Active)) return item;
  return nullptr;
}

TGridItem* TGridList::ItemByCaption(const QString& Caption, bool OnlyActive) const {
  TGridItem* item = FindByCaption(Caption, OnlyActive);
  if (!item) throw EAmbError(QStringLiteral("Заголовок \"") + Caption + QStringLiteral("\" не найден"));
  return item;
}

TGridItem* TGridList::Create(const QString& Id, const std::function<TGridItem*(const QString&)>& Make) {
  try {
    return Make(Id);
  } catch (const EAmbError& e) {
    ShowMessage(QStringLiteral("Грид \"") + Id + QStringLiteral("\" - существует\n") + e.Message());
    throw;
  }
}

TGridMenu* TGridList::AddMenu(QAction* MenuItem, QWidget* Window) {
  FMenus.push_back(std::make_unique<TGridMenu>(MenuItem, Window));
  Watch(FMenus.back().get());
  return FMenus.back().get();
}

void TGridList::Watch(TGridMenu* Menu) {
  if (Menu->MenuItem) connect(Menu->MenuItem, &QObject::destroyed, this, &TGridList::MenuItemGone);
  if (Menu->Window) connect(Menu->Window, &QObject::destroyed, this, &TGridList::WindowGone);
}

void TGridList::WindowGone(QObject* Window) {
  for (auto& m : FMenus)
    if (m->FWindowKey == Window) {
      m->Window.clear();
      m->FWindowKey = nullptr;
      return;
    }
}

void TGridList::MenuItemGone(QObject* MenuItem) {
  for (auto it = FMenus.begin(); it != FMenus.end(); ++it)
    if ((*it)->FItemKey == MenuItem) {
      std::unique_ptr<TGridMenu> gone = std::move(*it);
      FMenus.erase(it);
      gone->MenuItem.clear();
      return;
    }
}
