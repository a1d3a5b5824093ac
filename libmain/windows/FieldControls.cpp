/*
 * Walks the widget tree under a container to bind, post or check its field editors, and tells
 * whether a control can be reached by the user. Binding visits hidden controls too, while posting
 * and checking pass over inaccessible ones.
 */
#include "FieldControls.h"

#include "AmbForm.h"

#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

namespace {

QList<QWidget*> ChildWidgets(QWidget* Container) {
  return Container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// The page control whose page Widget is, if any.
QTabWidget* TabWidgetOfPage(const QWidget* Widget) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so the page control is the page's
  // grandparent.
  auto* stack = qobject_cast<QStackedWidget*>(Widget->parentWidget());
  if (!stack) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  return tabs && tabs->indexOf(const_cast<QWidget*>(Widget)) >= 0 ? tabs : nullptr;
}

bool OwnedBy(QWidget* Control, const QWidget* Container) {
  auto* edit = dynamic_cast<IFldEditControl*>(Control);
  return edit && edit->OwningControl() && edit->OwningControl() == Container;
}

// Walked stays the outermost container while Container moves down, so edits owned by the outer one
// are recognised at any depth.
void Bind(QWidget* Container, QWidget* Walked, TFldsRec* Rec, const TBindFilter& Filter) {
  for (QWidget* child : ChildWidgets(Container)) {
    if (auto* edit = dynamic_cast<IFldEditControl*>(child)) {
      bool accept = true;
      if (Filter) Filter(child, accept);
      if (accept) edit->SetRecord(Rec);
    }
    // The owned edit has already been bound above; only its children are skipped.
    if (OwnedBy(child, Walked)) continue;
    Bind(child, Walked, Rec, Filter);
  }
}

// Runs Check on every accessible editor inside Container until one refuses.
bool WalkEditors(QWidget* Container, const std::function<bool(IFldEditControl*)>& Check) {
  for (QWidget* child : ChildWidgets(Container)) {
    // An inaccessible child is passed over with everything inside it. Container is the parent at
    // this level, not the outermost one.
    if (!IsControlAccessible(child) || OwnedBy(child, Container)) continue;
    if (auto* edit = dynamic_cast<IFldEditControl*>(child)) {
      if (!Check(edit)) return false;
      // An editor's own children are not walked.
      continue;
    }
    if (!WalkEditors(child, Check)) return false;
  }
  return true;
}

}  // namespace

void BindControlsToRecord(QWidget* Container, TFldsRec* Rec, const TBindFilter& Filter) {
  if (Container) Bind(Container, Container, Rec, Filter);
}

bool ValidateControlsInput(QWidget* Container) {
  return !Container || WalkEditors(Container, [](IFldEditControl* e) { return e->PostToField(); });
}

bool CheckControlsRecursive(QWidget* Container) {
  return !Container || WalkEditors(Container, [](IFldEditControl* e) { return e->IsValid(); });
}

bool IsControlAccessible(const QWidget* Control) {
  if (!Control) return false;
  const QWidget* form = nullptr;
  for (const QWidget* w = Control; w; w = w->parentWidget()) {
    if (qobject_cast<const TAmbForm*>(w)) {
      form = w;
      break;
    }
    if (QTabWidget* tabs = TabWidgetOfPage(w)) {
      const int index = tabs->indexOf(const_cast<QWidget*>(w));
      // The stack hides each page that is not current, so isHidden would wrongly rule out editors
      // on the other tabs; the tab's state is asked instead.
      if (!tabs->isTabVisible(index) && tabs->currentIndex() != index) return false;
    } else if (w->isHidden()) {
      return false;
    }
  }
  // Without a TAmbForm above it, a control counts as inaccessible.
  return form && Control->isEnabledTo(const_cast<QWidget*>(form));
}

void ShowAndFocusControl(QWidget* Control) {
  if (!Control) return;
  // Climbs to the top so that nested page controls all turn to the right page.
  for (QWidget* w = Control; w; w = w->parentWidget())
    if (QTabWidget* tabs = TabWidgetOfPage(w)) tabs->setCurrentWidget(w);
  if (Control->focusPolicy() != Qt::NoFocus && Control->isEnabled()) Control->setFocus();
}
