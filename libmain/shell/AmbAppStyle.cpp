#include "AmbAppStyle.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

namespace {

// The raster painter keeps a fill of fewer than 96 lines (or pixels of a line) on the caller's
// thread.
constexpr int kPiece = 64;

// Draw painted once per piece of Rect along its longer side. Each piece is painted on its own
// small picture, whose edges cut every line and fill, and then copied in place: a clip alone
// is not honoured by every line the painter draws.
template <class TDraw>
void DrawInPieces(const QRect& Rect, QPainter* Painter, const TDraw& Draw) {
  const bool wide = Rect.width() >= Rect.height();
  const int length = wide ? Rect.width() : Rect.height();
  if (length <= kPiece || !Painter || !Painter->device() || Painter->transform().type() > QTransform::TxTranslate) {
    Draw(Painter);
    return;
  }
  const qreal ratio = Painter->device()->devicePixelRatio();
  QPixmap picture;
  for (int from = 0; from < length; from += kPiece) {
    const int size = qMin(kPiece, length - from);
    const QRect piece = wide ? QRect(Rect.x() + from, Rect.y(), size, Rect.height())
                             : QRect(Rect.x(), Rect.y() + from, Rect.width(), size);
    if (picture.size() != piece.size() * ratio) {
      picture = QPixmap(piece.size() * ratio);
      picture.setDevicePixelRatio(ratio);
    }
    picture.fill(Qt::transparent);
    {
      QPainter p(&picture);
      p.setFont(Painter->font());
      p.setRenderHints(Painter->renderHints());
      p.translate(-piece.topLeft());
      Draw(&p);
    }
    Painter->drawPixmap(piece.topLeft(), picture);
  }
}

}  // namespace

TAmbAppStyle::TAmbAppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void TAmbAppStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                                      const QWidget* Widget) const {
  // A horizontal bar's outline, cut in pieces, would darken two corner pixels.
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(Option);
  if (Control != CC_ScrollBar || !bar || bar->orientation != Qt::Vertical) {
    QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
    return;
  }
  DrawInPieces(Option->rect, Painter, [&](QPainter* P) { QProxyStyle::drawComplexControl(Control, Option, P, Widget); });
}

void TAmbAppStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                               const QWidget* Widget) const {
  if (Element != CE_ToolBar || !Option) {
    QProxyStyle::drawControl(Element, Option, Painter, Widget);
    return;
  }
  DrawInPieces(Option->rect, Painter, [&](QPainter* P) { QProxyStyle::drawControl(Element, Option, P, Widget); });
}
