#pragma once
#include <QtGui/QIcon>
#include <QtWidgets/QProxyStyle>

#include <functional>
#include <memory>

namespace amb::style {
struct TBarLook;
}

// The programs' style: Fusion, with its long bars painted without Qt's thread pool where it
// can. The raster painter hands a fill of many lines to its pool and waits for it; the
// gradients and lines of scroll bars and toolbars are such fills, and waking the pool costs far
// more than their pixels. Vertical scroll bars and toolbars are painted in short pieces, each
// below that size (a horizontal scroll bar's outline does not survive being cut); the last few
// bars painted are kept as pictures, so a window opened again over the same list copies its
// bars. The overflow arrows every toolbar and menu bar asks for are read from their files once.
class TAmbAppStyle : public QProxyStyle {
  Q_OBJECT
public:
  // Over Fusion.
  TAmbAppStyle();

  void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                          const QWidget* Widget = nullptr) const override;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget = nullptr) const override;
  QIcon standardIcon(StandardPixmap Icon, const QStyleOption* Option = nullptr, const QWidget* Widget = nullptr) const override;
  ~TAmbAppStyle() override;

private:
  struct TBarPictures;
  std::unique_ptr<TBarPictures> FBarPictures;
  // The overflow arrows: horizontal and vertical, each left to right and right to left.
  mutable QIcon FExtensionIcons[2][2];
  // Copies the kept picture of a bar of that look, painted by Draw the first time.
  void DrawKept(const amb::style::TBarLook& Look, const QRect& Rect, QPainter* Painter, const std::function<void(QPainter*)>& Draw) const;
};
