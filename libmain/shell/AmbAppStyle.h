#pragma once
#include <QtWidgets/QProxyStyle>

// The programs' style: Fusion, with its vertical scroll bars and its toolbars painted in short
// pieces. Qt's raster painter hands a fill of many lines to its thread pool and waits for it;
// the gradients and lines of those bars are such fills, and waking the pool costs far more
// than their pixels. Each piece stays below that size, so the same pixels are painted on the
// one thread.
class TAmbAppStyle : public QProxyStyle {
  Q_OBJECT
public:
  // Over Fusion.
  TAmbAppStyle();

  void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                          const QWidget* Widget = nullptr) const override;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget = nullptr) const override;
};
