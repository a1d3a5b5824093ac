#pragma once
#include "UsrRights.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QKeySequence>
#include <functional>
#include <initializer_list>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// The plain event of list and edit windows.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// The commands of list and edit windows, one byte each. The same codes are the modes of edit
// windows. 11 and 12 do not occur; 0 is no action (or a refused one).
enum TWindowAction : int {
  actNone = 0,
  actAdd = 1,
  actChange = 2,
  actDelete = 3,
  actView = 4,
  actSelect = 5,
  actPrint = 6,
  actPrintMode = 7,  // has only a mode name
  actCopy = 8,
  actFilter = 9,
  actSort = 10,
  actRefresh = 13,
  actExport = 14,
};

// A set of action codes: code n is bit n.
TActionSet MakeActionSet(std::initializer_list<int> Codes);
// The record actions [1..4, 6, 8, 14]: run through an edit window and needing a right.
TActionSet RecordActionSet();
bool InActionSet(int Action, const TActionSet& Set);

// The mode name of a code, the title suffix of an edit window ("Добавление", ...); empty for
// codes without one.
QString ActionModeName(int Action);
// The keys a grid gives the action by default (Enter serves change and, where the window offers
// it, select).
QList<QKeySequence> ActionDefaultKeys(int Action);

// Action controls (toolbar items, buttons, menu items) carry their action in the property "tag":
// group × 1000 + action. Group 0: the framework leaves the control alone; 1: enabled while the
// data set is open; 9: always; any other: open and not empty.
int ControlTag(const QObject* Control);
void SetControlTag(QObject* Control, int Tag);
// A named menu on a window's menu bar and a named item on a menu (tests and settings find them by
// name), each carrying its tag.
QMenu* AddNamedMenu(QMenuBar* Bar, const char* Name, const QString& Caption, int Tag = 0);
QAction* AddNamedMenuItem(QMenu* Menu, const char* Name, const QString& Caption, int Tag);
inline int TagAction(int Tag) { return Tag % 1000; }
inline int TagGroup(int Tag) { return Tag / 1000; }
