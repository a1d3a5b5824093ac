#pragma once
#include <QtCore/QPointer>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QSplitterHandle>
#include <functional>

class TAmbSplitter;

// The bar of TAmbSplitter: a drag draws a line first and moves the bar only on release; Esc
// gives the drag up.
class TAmbSplitterHandle : public QSplitterHandle {
  Q_OBJECT
public:
  TAmbSplitterHandle(Qt::Orientation Orientation, TAmbSplitter* Parent);

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  friend class TAmbSplitter;
  TAmbSplitter* Owner() const;
};

// A thin bar between two controls that the user drags to resize one of them. The drag keeps
// TopLeftLimit and BottomRightLimit pixels from the edges of the parent, may be refused by
// OnPosChanging, and is applied (OnPosChanged) only when the mouse is released.
class TAmbSplitter : public QSplitter {
  Q_OBJECT
public:
  explicit TAmbSplitter(QWidget* Parent = nullptr) : TAmbSplitter(Qt::Horizontal, Parent) {}
  explicit TAmbSplitter(Qt::Orientation Orientation, QWidget* Parent = nullptr);

  // The controls it lies between; setting one puts it on its side of the bar. Neither may be
  // the splitter itself or a window of the suite; a control that goes away is cleared.
  QWidget* ControlFirst() const { return FFirst; }
  QWidget* ControlSecond() const { return FSecond; }
  void SetControlFirst(QWidget* Control);
  void SetControlSecond(QWidget* Control);
  // The second control takes the size changes instead of the first.
  bool SizeSecond = false;
  int TopLeftLimit = 20;
  int BottomRightLimit = 20;
  // (Sender, X, Y, AllowChange): X and Y the bar's proposed position in the splitter.
  std::function<void(QObject* Sender, int X, int Y, bool& AllowChange)> OnPosChanging;
  std::function<void(QObject* Sender)> OnPosChanged;

  // 0 no sizing; 1 the first control's height, 2 the second's; 3 the first's width, 4 the
  // second's.
  int Mode() const;
  bool Dragging() const { return FDragging; }
  bool NoDrop() const { return FNoDrop; }
  // The position of the line drawn last (-1 while not dragging).
  int LinePos() const { return FLastLine; }
  // The size the sized control has now (its width or height).
  int SizedControlSize() const;
  void UpdateCursor();

protected:
  QSplitterHandle* createHandle() override;

private:
  friend class TAmbSplitterHandle;
  void BeginDrag(int Pos);
  void DragTo(int Pos);
  void EndDrag(bool Apply);
  // The bar position Pos kept inside the limits; Clamped tells whether it moved.
  int Clamp(int Pos, bool& Clamped) const;
  bool AllowPos(int Pos);
  QPointer<QWidget> FFirst;
  QPointer<QWidget> FSecond;
  bool FDragging = false;
  bool FNoDrop = false;
  int FStart = 0;       // the mouse position where the drag began (splitter coordinates)
  int FStartBar = 0;    // the bar's position then
  int FLastLine = -1;
  int FLastAllowed = -1;
};
