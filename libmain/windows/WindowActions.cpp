/*
 * Turns action codes into bit sets, default shortcuts and named, tagged menu entries. Controls
 * hold their tag in a dynamic property that ControlTag reads back, so menus, buttons and other
 * objects share one lookup. The menu helpers set names and tags as they build.
 */
#include "WindowActions.h"

#include "ActionNames.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

TActionSet MakeActionSet(std::initializer_list<int> Codes) {
  TActionSet set;
  // Codes outside 0..255 are dropped, the same range InActionSet accepts.
  for (int c : Codes)
    if (c >= 0 && c < 256) set.set(size_t(c));
  return set;
}

TActionSet RecordActionSet() {
  return MakeActionSet({actAdd, actChange, actDelete, actView, actPrint, actCopy, actExport});
}

bool InActionSet(int Action, const TActionSet& Set) { return Action >= 0 && Action < 256 && Set.test(size_t(Action)); }

QString ActionModeName(int Action) { return EditModeName(Action); }

QList<QKeySequence> ActionDefaultKeys(int Action) {
  switch (Action) {
    case actAdd: return {QKeySequence(Qt::Key_Insert)};
    case actChange: return {QKeySequence(Qt::Key_Return), QKeySequence(Qt::ControlModifier | Qt::Key_Return)};
    case actDelete: return {QKeySequence(Qt::Key_Delete)};
    case actView: return {QKeySequence(Qt::ControlModifier | Qt::Key_F3)};
    case actSelect: return {QKeySequence(Qt::Key_Return)};
    case actCopy: return {QKeySequence(Qt::ControlModifier | Qt::Key_Insert)};
    case actFilter: return {QKeySequence(Qt::Key_F2), QKeySequence(Qt::ShiftModifier | Qt::Key_F2)};
    case actSort: return {QKeySequence(Qt::ControlModifier | Qt::Key_F2)};
    case actRefresh: return {QKeySequence(Qt::Key_F5)};
    default: return {};
  }
}

// A control without the property gives an invalid QVariant, hence 0: group 0, no action.
int ControlTag(const QObject* Control) { return Control ? Control->property("tag").toInt() : 0; }

// Tag 1013, for example, splits into group 1 and action 13, refresh.
void SetControlTag(QObject* Control, int Tag) {
  if (Control) Control->setProperty("tag", Tag);
}

QMenu* AddNamedMenu(QMenuBar* Bar, const char* Name, const QString& Caption, int Tag) {
  auto* menu = new QMenu(Caption, Bar);
  menu->setObjectName(QLatin1String(Name));
  // The bar shows the menu through its menuAction, so both objects get the name and the tag.
  menu->menuAction()->setObjectName(QLatin1String(Name));
  SetControlTag(menu, Tag);
  SetControlTag(menu->menuAction(), Tag);
  Bar->addMenu(menu);
  return menu;
}

QAction* AddNamedMenuItem(QMenu* Menu, const char* Name, const QString& Caption, int Tag) {
  QAction* a = Menu->addAction(Caption);
  a->setObjectName(QLatin1String(Name));
  SetControlTag(a, Tag);
  return a;
}
