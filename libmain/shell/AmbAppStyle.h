#pragma once
#include <QtWidgets/QProxyStyle>

#include <memory>

class QStyleOptionSlider;

// The programs' style: Fusion, with its long bars painted without Qt's thread pool where it
// can. The raster painter hands a fill of many lines to its pool and waits for it; the
// gradients and lines of scroll bars and toolbars are such fills, and waking the pool costs far
// more than their pixels. Vertical scroll bars and toolbars are painted in short pieces, each
// below that size; a horizontal scroll bar (whose outline does not survive being cut) keeps
// its last few pictures, so a window opened again over the same list copies its bar.
class TAmbAppStyle : public QProxyStyle {
  Q_OBJECT
public:
  // Over Fusion.
  TAmbAppStyle();

  void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                          const QWidget* Widget = nullptr) const override;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget = nullptr) const override;
  ~TAmbAppStyle() override;

private:
  struct TBarPictures;
  std::unique_ptr<TBarPictures> FBarPictures;
  void DrawHorizontalBar(const QStyleOptionSlider* Bar, QPainter* Painter, const QWidget* Widget) const;
};
