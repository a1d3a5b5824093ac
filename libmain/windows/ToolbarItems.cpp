/*
 * Carries toolbar actions into a popup menu and back, with a non-null Group as the sign that they
 * are in the menu. The same action objects move both ways, so their connections and state stay.
 */
#include "ToolbarItems.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

void MoveToolbarItemsToMenu(QToolBar* Toolbar, QMenu* PopupMenu, TToolbarItemGroup*& Group) {
  if (Group || !Toolbar || !PopupMenu) return;
  const QList<QAction*> existing = PopupMenu->actions();
  QAction* top = existing.isEmpty() ? nullptr : existing.first();
  auto* marker = new QAction(PopupMenu);
  marker->setSeparator(true);
  marker->setObjectName(QLatin1String(ToolbarGroupMarkerName));
  PopupMenu->insertAction(top, marker);
  Group = new TToolbarItemGroup(PopupMenu);
  Group->Items = Toolbar->actions();
  // Inserting before the marker keeps the order: A, B from the toolbar and X in the menu give A,
  // B, marker, X.
  for (QAction* a : Group->Items) {
    Toolbar->removeAction(a);
    PopupMenu->insertAction(marker, a);
  }
}

void RestoreToolbarItems(QToolBar* Toolbar, QMenu* PopupMenu, TToolbarItemGroup*& Group) {
  if (!Group) return;
  for (QAction* a : Group->Items) {
    if (PopupMenu) PopupMenu->removeAction(a);
    if (Toolbar) Toolbar->addAction(a);
  }
  delete Group;
  Group = nullptr;
  if (!PopupMenu) return;
  const QList<QAction*> items = PopupMenu->actions();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if ((*it)->objectName() == QLatin1String(ToolbarGroupMarkerName)) {
      PopupMenu->removeAction(*it);
      delete *it;
      break;
    }
}
