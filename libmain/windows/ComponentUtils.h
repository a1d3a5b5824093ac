#pragma once

class QMdiArea;
class QObject;
class QWidget;
class TAmbForm;

// Controls, menu items and toolbar items alike: a widget, a QAction, a menu or a toolbar. A
// null component is ignored (and reads as hidden and disabled).
void SetComponentVisible(QObject* Component, bool Visible);
void SetComponentEnabled(QObject* Component, bool Enabled);
// The component's own flag (a widget that is merely inside a hidden window still counts).
bool GetComponentVisible(const QObject* Component);
bool GetComponentEnabled(const QObject* Component);
// Sub-items of a toolbar, a menu, or an action that opens a menu; 0 and null for anything else.
int GetComponentItemCount(const QObject* Component);
QObject* GetComponentItem(const QObject* Component, int Index);

// Brings a parentless window to the front (and lets pending events run) while the program sets
// the flag; off by default.
extern bool GlbBringFormToFront;
void BringFormToFront(QWidget* Form);

// The MDI area of the program's main window; null when the main window is no MDI frame.
QMdiArea* MainMdiArea();
// Shows Form without blocking: an MDI child when the main window is an MDI frame (a failure of
// that switch is swallowed and the window shown plain), otherwise a plain window.
void ShowNonModal(TAmbForm* Form);
