/*
 * Lets the user resize neighbouring controls by dragging a line, and moves the real bar only at
 * the end. The handle turns mouse events into splitter coordinates and calls BeginDrag, DragTo and
 * EndDrag in that order; the splitter keeps the drag's state and asks OnPosChanging about the
 * positions. Mode decides whether a press may start a drag, and while one runs an application-wide
 * event filter waits for Esc.
 */
#include "AmbSplitter.h"

#include "AmbForm.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

// ---- TAmbSplitterHandle ----

TAmbSplitterHandle::TAmbSplitterHandle(Qt::Orientation Orientation, TAmbSplitter* Parent)
    : QSplitterHandle(Orientation, Parent) {}

TAmbSplitter* TAmbSplitterHandle::Owner() const { return static_cast<TAmbSplitter*>(splitter()); }

void TAmbSplitterHandle::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || Owner()->Mode() == 0) return;
  const QPoint p = mapToParent(Event->position().toPoint());
  Owner()->BeginDrag(orientation() == Qt::Horizontal ? p.x() : p.y());
  // Key presses go to the focused widget, not to the bar, so Esc is caught on the application.
  // BeginDrag declines when no widget stands behind the bar, and then no filter is set.
  if (Owner()->Dragging()) qApp->installEventFilter(this);
}

void TAmbSplitterHandle::mouseMoveEvent(QMouseEvent* Event) {
  if (!Owner()->Dragging()) return;
  const QPoint p = mapToParent(Event->position().toPoint());
  Owner()->DragTo(orientation() == Qt::Horizontal ? p.x() : p.y());
}

void TAmbSplitterHandle::mouseReleaseEvent(QMouseEvent* Event) {
  if (!Owner()->Dragging() || Event->button() != Qt::LeftButton) return;
  qApp->removeEventFilter(this);
  const QPoint p = mapToParent(Event->position().toPoint());
  Owner()->DragTo(orientation() == Qt::Horizontal ? p.x() : p.y());
  Owner()->EndDrag(true);
}

bool TAmbSplitterHandle::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape &&
      Owner()->Dragging()) {
    qApp->removeEventFilter(this);
    Owner()->EndDrag(false);
    // Esc is swallowed, so that it does not also reach the focused widget and, say, close a
    // dialog. The mouse release that follows finds no drag and does nothing.
    return true;
  }
  return QSplitterHandle::eventFilter(Watched, Event);
}

// ---- TAmbSplitter ----

namespace {
// A window of the suite standing on its own cannot be laid beside the bar.
bool IsForm(const QWidget* Control) { return Control && Control->isWindow() && qobject_cast<const TAmbForm*>(Control); }
}  // namespace

TAmbSplitter::TAmbSplitter(Qt::Orientation Orientation, QWidget* Parent) : QSplitter(Orientation, Parent) {
  setHandleWidth(3);
  setChildrenCollapsible(false);
  setOpaqueResize(false);
}

QSplitterHandle* TAmbSplitter::createHandle() { return new TAmbSplitterHandle(orientation(), this); }

void TAmbSplitter::SetControlFirst(QWidget* Control) {
  if (Control == this || IsForm(Control)) return;
  FFirst = Control;
  if (Control) insertWidget(0, Control);
  UpdateCursor();
}

void TAmbSplitter::SetControlSecond(QWidget* Control) {
  if (Control == this || IsForm(Control)) return;
  FSecond = Control;
  if (Control) insertWidget(FFirst ? indexOf(FFirst) + 1 : count(), Control);
  UpdateCursor();
}

int TAmbSplitter::Mode() const {
  if (!FFirst || (SizeSecond && !FSecond)) return 0;
  if (orientation() == Qt::Vertical) return SizeSecond ? 2 : 1;
  return SizeSecond ? 4 : 3;
}

void TAmbSplitter::UpdateCursor() {
  const int mode = Mode();
  const Qt::CursorShape shape = mode == 1 || mode == 2 ? Qt::SplitVCursor : mode == 3 || mode == 4 ? Qt::SplitHCursor
                                                                                                    : Qt::ArrowCursor;
  // Handle 0 is the hidden one before the first widget; handle i lies between widgets i - 1 and i.
  for (int i = 1; i < count(); ++i)
    if (QSplitterHandle* h = handle(i)) h->setCursor(shape);
}

int TAmbSplitter::SizedControlSize() const {
  QWidget* w = SizeSecond ? FSecond.data() : FFirst.data();
  if (!w) return 0;
  return orientation() == Qt::Horizontal ? w->width() : w->height();
}

// With a width of 400, both limits 20 and a bar of 3, hi is 377, so 390 becomes 377 with Clamped
// true. The lower limit is tested last and wins when the splitter is too small for both: a width
// of 30 gives hi -13 and the result 20.
int TAmbSplitter::Clamp(int Pos, bool& Clamped) const {
  const int extent = orientation() == Qt::Horizontal ? width() : height();
  const int lo = TopLeftLimit;
  const int hi = extent - BottomRightLimit - handleWidth();
  int p = Pos;
  if (p > hi) p = hi;
  if (p < lo) p = lo;
  Clamped = p != Pos;
  return p;
}

bool TAmbSplitter::AllowPos(int Pos) {
  bool allow = true;
  if (OnPosChanging) {
    const bool h = orientation() == Qt::Horizontal;
    OnPosChanging(this, h ? Pos : 0, h ? 0 : Pos, allow);
  }
  return allow;
}

void TAmbSplitter::BeginDrag(int Pos) {
  const int bar = FFirst ? indexOf(FFirst) + 1 : 1;
  if (bar >= count()) return;
  FDragging = true;
  FNoDrop = false;
  FStart = Pos;
  // The bar's position as moveSplitter takes it: the far edge of the control before it.
  const QRect before = widget(bar - 1)->geometry();
  FStartBar = orientation() == Qt::Horizontal ? before.x() + before.width() : before.y() + before.height();
  FLastLine = FStartBar;
  FLastAllowed = FStartBar;
}

void TAmbSplitter::DragTo(int Pos) {
  // Only the mouse's travel counts, so the bar does not jump to the pointer: grabbed at 201 with
  // the bar at 200, a mouse at 251 asks for 250.
  const int wanted = FStartBar + (Pos - FStart);
  if (!AllowPos(wanted)) {
    // A refusal leaves the line at the last position taken, and EndDrag goes on from there.
    FNoDrop = true;
    if (QSplitterHandle* h = handle(FFirst ? indexOf(FFirst) + 1 : 1)) h->setCursor(Qt::ForbiddenCursor);
    return;
  }
  bool clamped = false;
  const int p = Clamp(wanted, clamped);
  FNoDrop = clamped;
  if (QSplitterHandle* h = handle(FFirst ? indexOf(FFirst) + 1 : 1))
    h->setCursor(clamped ? Qt::ForbiddenCursor : (orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor));
  FLastAllowed = p;
  if (p != FLastLine) {
    FLastLine = p;
    setRubberBand(p);
  }
}

void TAmbSplitter::EndDrag(bool Apply) {
  if (!FDragging) return;
  FDragging = false;
  setRubberBand(-1);
  int p = FLastLine;
  if (Apply && !AllowPos(p)) p = FLastAllowed;
  FLastLine = -1;
  UpdateCursor();
  if (!Apply) return;
  bool clamped = false;
  p = Clamp(p, clamped);
  const int bar = FFirst ? indexOf(FFirst) + 1 : 1;
  moveSplitter(p, bar);
  // Comes after the move, so the handler can read the new size from SizedControlSize; it is called
  // even when the bar ends where it began.
  if (OnPosChanged) OnPosChanged(this);
}
