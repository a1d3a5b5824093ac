/*
 * Lets callers show, enable, read and list menu items, menus, toolbars and other widgets through a
 * plain QObject pointer, whose kind is found by qobject_cast. A second group of functions raises
 * windows and opens forms, either inside the main window's MDI area or on their own.
 */
#include "ComponentUtils.h"

#include "AmbApplication.h"
#include "AmbForm.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

bool GlbBringFormToFront = false;

void SetComponentVisible(QObject* Component, bool Visible) {
  // QMenu is itself a QWidget, so it must be tested before the widget branch. Its menuAction is
  // the entry that opens it; setVisible on the menu would act on the popup instead.
  if (auto* a = qobject_cast<QAction*>(Component)) a->setVisible(Visible);
  else if (auto* m = qobject_cast<QMenu*>(Component)) m->menuAction()->setVisible(Visible);
  else if (auto* w = qobject_cast<QWidget*>(Component)) w->setVisible(Visible);
}

void SetComponentEnabled(QObject* Component, bool Enabled) {
  if (auto* a = qobject_cast<QAction*>(Component)) a->setEnabled(Enabled);
  else if (auto* m = qobject_cast<QMenu*>(Component)) m->menuAction()->setEnabled(Enabled);
  else if (auto* w = qobject_cast<QWidget*>(Component)) w->setEnabled(Enabled);
}

bool GetComponentVisible(const QObject* Component) {
  if (auto* a = qobject_cast<const QAction*>(Component)) return a->isVisible();
  if (auto* m = qobject_cast<const QMenu*>(Component)) return m->menuAction()->isVisible();
  // isVisible would also be false whenever a parent is hidden; isHidden reads the widget's own
  // state.
  if (auto* w = qobject_cast<const QWidget*>(Component)) return !w->isHidden();
  return false;
}

bool GetComponentEnabled(const QObject* Component) {
  if (auto* a = qobject_cast<const QAction*>(Component)) return a->isEnabled();
  if (auto* m = qobject_cast<const QMenu*>(Component)) return m->menuAction()->isEnabled();
  if (auto* w = qobject_cast<const QWidget*>(Component)) return w->isEnabled();
  return false;
}

namespace {

QList<QAction*> SubItems(const QObject* Component) {
  if (auto* a = qobject_cast<const QAction*>(Component)) return a->menu() ? a->menu()->actions() : QList<QAction*>();
  if (auto* m = qobject_cast<const QMenu*>(Component)) return m->actions();
  if (auto* t = qobject_cast<const QToolBar*>(Component)) return t->actions();
  return {};
}

}  // namespace

int GetComponentItemCount(const QObject* Component) { return int(SubItems(Component).size()); }

QObject* GetComponentItem(const QObject* Component, int Index) {
  const QList<QAction*> items = SubItems(Component);
  // Index counts from zero; a negative or too large one gives null.
  return Index >= 0 && Index < items.size() ? items.at(Index) : nullptr;
}

void BringFormToFront(QWidget* Form) {
  if (!GlbBringFormToFront || !Form || !Form->isWindow()) return;
  Form->raise();
  Form->activateWindow();
  // Pending handlers run before this returns, so callers must expect state to have changed.
  QApplication::processEvents();
}

QMdiArea* MainMdiArea() {
  auto* main = qobject_cast<QMainWindow*>(TAmbApplication::MainForm());
  // A null main form or central widget passes through qobject_cast as null.
  return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

void ShowNonModal(TAmbForm* Form) {
  if (!Form) return;
  if (QMdiArea* area = MainMdiArea()) {
    try {
      Form->ShowMdiChild(area);
      return;
    } catch (...) {
    }
  }
  Form->ShowPlain();
}
