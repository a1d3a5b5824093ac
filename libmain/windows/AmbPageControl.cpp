/*
 * Turns clicks, keys and wheel steps on the tabs into page changes that a callback can refuse. The
 * handlers work out which tab the input would reach and ask CanChangeTo; a refusal swallows the
 * event, otherwise Qt handles it inside UserChange. The flag set there lets PageChanged tell a
 * user's move from one made by code.
 */
#include "AmbPageControl.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>

namespace {

bool Selectable(const QTabBar* Bar, int Index) { return Bar->isTabEnabled(Index) && Bar->isTabVisible(Index); }

}  // namespace

TAmbTabBar::TAmbTabBar(TAmbPageControl* Owner) : QTabBar(Owner), FOwner(Owner) {}

int TAmbTabBar::StepTarget(int Delta) const {
  // Skips disabled and hidden tabs without wrapping: from tab 1 of 4 with tab 2 disabled, Delta 1
  // gives 3; from tab 3 it gives -1.
  for (int i = currentIndex() + Delta; i >= 0 && i < count(); i += Delta)
    if (Selectable(this, i)) return i;
  return -1;
}

void TAmbTabBar::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) {
    const int target = tabAt(Event->position().toPoint());
    if (target >= 0 && !FOwner->CanChangeTo(target)) {
      Event->accept();
      return;
    }
  }
  FOwner->UserChange([&] { QTabBar::mousePressEvent(Event); });
}

void TAmbTabBar::keyPressEvent(QKeyEvent* Event) {
  int target = -1;
  switch (Event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: target = StepTarget(-1); break;
    case Qt::Key_Right:
    case Qt::Key_Down: target = StepTarget(1); break;
    default: break;
  }
  if (target >= 0 && !FOwner->CanChangeTo(target)) {
    Event->accept();
    return;
  }
  FOwner->UserChange([&] { QTabBar::keyPressEvent(Event); });
}

void TAmbTabBar::wheelEvent(QWheelEvent* Event) {
  const int delta = Event->angleDelta().y() != 0 ? Event->angleDelta().y() : Event->angleDelta().x();
  // A positive delta means the previous tab; a zero one has no target, so nobody is asked.
  const int target = delta == 0 ? -1 : StepTarget(delta > 0 ? -1 : 1);
  if (target >= 0 && !FOwner->CanChangeTo(target)) {
    Event->accept();
    return;
  }
  FOwner->UserChange([&] { QTabBar::wheelEvent(Event); });
}

TAmbPageControl::TAmbPageControl(QWidget* Parent) : QTabWidget(Parent) {
  // Qt requires the tab bar to be replaced before any page is added.
  setTabBar(new TAmbTabBar(this));
  connect(this, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
}

QWidget* TAmbPageControl::AddPage(const QString& Caption, const QString& Name) {
  auto* page = new QWidget(this);
  page->setObjectName(Name);
  addTab(page, Caption);
  return page;
}

bool TAmbPageControl::CanChangeTo(int Target) {
  if (Target == currentIndex() || !OnChanging) return true;
  // A handler that leaves the flag alone permits the move.
  bool allow = true;
  OnChanging(this, allow);
  return allow;
}

void TAmbPageControl::UserChange(const std::function<void()>& Step) {
  // Restoring the earlier value, also after an exception, keeps an outer user change marked when
  // calls nest.
  const bool saved = FUserChange;
  FUserChange = true;
  try {
    Step();
  } catch (...) {
    FUserChange = saved;
    throw;
  }
  FUserChange = saved;
}

void TAmbPageControl::PageChanged() {
  if (FUserChange && OnChange) OnChange(this);
}

void TAmbPageControl::keyPressEvent(QKeyEvent* Event) {
  const bool ctrl = Event->modifiers() & Qt::ControlModifier;
  const int key = Event->key();
  const bool cycles = ctrl && count() > 1 &&
                      (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp || key == Qt::Key_PageDown);
  if (cycles) {
    const bool backward =
        key == Qt::Key_Backtab || (key == Qt::Key_Tab && (Event->modifiers() & Qt::ShiftModifier)) || key == Qt::Key_PageUp;
    const int step = backward ? -1 : 1;
    int target = currentIndex();
    for (int i = 0; i < count(); ++i) {
      // Adding count() keeps the remainder non-negative: back from 0 of 3 gives 2. If no other tab
      // is selectable, the loop ends on the current one, which CanChangeTo allows without asking.
      target = (target + step + count()) % count();
      if (Selectable(tabBar(), target)) break;
    }
    if (!CanChangeTo(target)) {
      Event->accept();
      return;
    }
  }
  UserChange([&] { QTabWidget::keyPressEvent(Event); });
}
