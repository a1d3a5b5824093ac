#pragma once
#include <QtWidgets/QLabel>

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A label with an outer and an inner 3D bevel and a horizontal margin: the text stands inside
// the bevels and HMargin pixels from either side.
class TAmbLabel : public QLabel {
  Q_OBJECT
public:
  explicit TAmbLabel(QWidget* Parent = nullptr);

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int HMargin() const { return FHMargin; }
  void SetHMargin(int Value);
  // Kept for the windows that set it; the label's size does not follow it.
  bool AutoHeight = true;

  // The rectangle the text is drawn in.
  QRect TextRect() const { return contentsRect(); }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  void UpdateMargins();
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvNone;
  int FBevelWidth = 1;
  int FHMargin = 4;
};
