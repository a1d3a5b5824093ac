#pragma once
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QAction;
class QMenu;
class QToolBar;

// The items of a toolbar while they live in a popup menu (the toolbar is hidden by its style):
// they stand at the top of the menu, in their toolbar order, above a marker separator.
class TToolbarItemGroup : public QObject {
  Q_OBJECT
public:
  explicit TToolbarItemGroup(QObject* Owner = nullptr) : QObject(Owner) {}
  QList<QAction*> Items;
};

// The marker separator's object name.
inline constexpr const char* ToolbarGroupMarkerName = "_TMyTBSeparatorItem";

// Nothing when Group is set; otherwise the toolbar's items move into a new group at the top of
// the popup menu, above a new marker separator, keeping their order.
void MoveToolbarItemsToMenu(QToolBar* Toolbar, QMenu* PopupMenu, TToolbarItemGroup*& Group);
// Nothing without Group; otherwise its items go back to the toolbar in their order, the group
// is freed and cleared, and the last marker separator of the popup menu is freed (one only).
void RestoreToolbarItems(QToolBar* Toolbar, QMenu* PopupMenu, TToolbarItemGroup*& Group);
