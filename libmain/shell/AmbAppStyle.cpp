#include "AmbAppStyle.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// The raster painter keeps a fill of fewer than 96 lines (or pixels of a line) on the caller's
// thread.
constexpr int kPiece = 90;

// A painter on which a picture painted apart and copied over gives the same pixels: not turned,
// not see-through, composing as usual.
bool PlainPainter(const QPainter* Painter) {
  return Painter && Painter->device() && Painter->transform().type() <= QTransform::TxTranslate && Painter->opacity() == 1 &&
         Painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Draw painted on a clear Picture whose top left corner stands at Origin, with Painter's font
// and hints.
template <class TDraw>
void PaintApart(QPixmap* Picture, const QPoint& Origin, const QPainter* Painter, const TDraw& Draw) {
  Picture->fill(Qt::transparent);
  QPainter p(Picture);
  p.setFont(Painter->font());
  p.setRenderHints(Painter->renderHints());
  p.translate(-Origin);
  Draw(&p);
}

// Draw painted once per piece of Rect along its longer side. Each piece is painted on its own
// small picture, whose edges cut every line and fill, and then copied in place: a clip alone
// is not honoured by every line the painter draws.
template <class TDraw>
void DrawInPieces(const QRect& Rect, QPainter* Painter, const TDraw& Draw) {
  const bool wide = Rect.width() >= Rect.height();
  const int length = wide ? Rect.width() : Rect.height();
  if (length <= kPiece || !PlainPainter(Painter)) {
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
    PaintApart(&picture, piece.topLeft(), Painter, Draw);
    Painter->drawPixmap(piece.topLeft(), picture);
  }
}

}  // namespace

namespace amb::style {

// What Fusion paints a bar from: its kind, size and palette, the fields of its option, and
// the surroundings Fusion looks at.
struct TBarLook {
  int Kind = 0;
  QSize Size;
  qreal Ratio = 1;
  QPalette Palette;
  QColor Base;
  std::vector<int> Values;

  bool operator==(const TBarLook& Other) const {
    return Kind == Other.Kind && Size == Other.Size && Ratio == Other.Ratio && Values == Other.Values &&
           Base == Other.Base && Palette == Other.Palette;
  }
};

TBarLook LookOf(int Kind, const QStyleOption* Option, qreal Ratio) {
  TBarLook look;
  look.Kind = Kind;
  look.Size = Option->rect.size();
  look.Ratio = Ratio;
  look.Palette = Option->palette;
  look.Values = {int(Option->state), int(Option->direction)};
  return look;
}

TBarLook LookOf(const QStyleOptionSlider* Bar, const QWidget* Widget, qreal Ratio) {
  TBarLook look = LookOf(QStyle::CC_ScrollBar, Bar, Ratio);
  look.Values.insert(look.Values.end(), {int(Bar->subControls), int(Bar->activeSubControls), int(Bar->orientation),
                                         Bar->minimum, Bar->maximum, Bar->sliderPosition, Bar->sliderValue,
                                         Bar->singleStep, Bar->pageStep, int(Bar->upsideDown)});
  // Fusion tells a dark list from the base colour of the scroll area the bar belongs to.
  look.Base = Bar->palette.color(QPalette::Base);
  if (qobject_cast<const QScrollBar*>(Widget) && Widget->parent() &&
      qobject_cast<const QAbstractScrollArea*>(Widget->parent()->parent()))
    look.Base = Widget->parentWidget()->parentWidget()->palette().color(QPalette::Base);
  return look;
}

TBarLook LookOf(const QStyleOptionToolBar* Bar, const QWidget* Widget, qreal Ratio) {
  TBarLook look = LookOf(QStyle::CE_ToolBar, Bar, Ratio);
  // Fusion draws the bevel only for a toolbar of a main window.
  const bool inMainWindow = Widget && qobject_cast<const QMainWindow*>(Widget->parentWidget());
  look.Values.insert(look.Values.end(), {int(Bar->toolBarArea), int(Bar->positionOfLine), int(Bar->positionWithinLine),
                                         int(Bar->features), Bar->lineWidth, Bar->midLineWidth, int(inMainWindow)});
  return look;
}

}  // namespace amb::style

using amb::style::LookOf;
using amb::style::TBarLook;

struct TAmbAppStyle::TBarPictures {
  // The last bars painted, the latest first: windows over the same list show the same bars.
  static constexpr size_t kKept = 12;
  std::deque<std::pair<TBarLook, QPixmap>> Kept;
};

TAmbAppStyle::TAmbAppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), FBarPictures(std::make_unique<TBarPictures>()) {}

TAmbAppStyle::~TAmbAppStyle() = default;

QIcon TAmbAppStyle::standardIcon(StandardPixmap Icon, const QStyleOption* Option, const QWidget* Widget) const {
  if (Icon != SP_ToolBarHorizontalExtensionButton && Icon != SP_ToolBarVerticalExtensionButton)
    return QProxyStyle::standardIcon(Icon, Option, Widget);
  const Qt::LayoutDirection direction =
      Option ? Option->direction : Widget ? Widget->layoutDirection() : QGuiApplication::layoutDirection();
  // Fusion may read the direction from the application when it has no option.
  if (direction != QGuiApplication::layoutDirection()) return QProxyStyle::standardIcon(Icon, Option, Widget);
  QIcon& kept = FExtensionIcons[Icon == SP_ToolBarVerticalExtensionButton][direction == Qt::RightToLeft];
  if (kept.isNull()) kept = QProxyStyle::standardIcon(Icon, Option, Widget);
  return kept;
}

void TAmbAppStyle::DrawKept(const TBarLook& Look, const QRect& Rect, QPainter* Painter,
                            const std::function<void(QPainter*)>& Draw) const {
  auto& kept = FBarPictures->Kept;
  auto hit = std::find_if(kept.begin(), kept.end(), [&](const auto& Entry) { return Entry.first == Look; });
  if (hit == kept.end()) {
    QPixmap picture(Rect.size() * Look.Ratio);
    picture.setDevicePixelRatio(Look.Ratio);
    PaintApart(&picture, Rect.topLeft(), Painter, Draw);
    kept.emplace_front(Look, picture);
    if (kept.size() > TBarPictures::kKept) kept.pop_back();
    hit = kept.begin();
  } else if (hit != kept.begin()) {
    std::rotate(kept.begin(), hit, hit + 1);
    hit = kept.begin();
  }
  // Copied in bands: a copy of many lines is a fill for the thread pool too.
  for (int from = 0; from < Rect.height(); from += kPiece) {
    const int rows = qMin(kPiece, Rect.height() - from);
    Painter->drawPixmap(QRect(Rect.x(), Rect.y() + from, Rect.width(), rows), hit->second,
                        QRectF(0, from * Look.Ratio, Rect.width() * Look.Ratio, rows * Look.Ratio));
  }
}

void TAmbAppStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                                      const QWidget* Widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(Option);
  // A bar of a passing look (one that fades in and out) is painted as it is.
  if (Control != CC_ScrollBar || !bar || bar->rect.isEmpty() || !PlainPainter(Painter) ||
      proxy()->styleHint(SH_ScrollBar_Transient, bar, Widget)) {
    QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
    return;
  }
  const auto draw = [&](QPainter* P) { QProxyStyle::drawComplexControl(Control, Option, P, Widget); };
  // A horizontal bar's outline, cut in pieces, would darken two corner pixels: it is painted whole.
  DrawKept(LookOf(bar, Widget, Painter->device()->devicePixelRatio()), bar->rect, Painter, [&](QPainter* P) {
    if (bar->orientation == Qt::Horizontal) draw(P);
    else DrawInPieces(bar->rect, P, draw);
  });
}

void TAmbAppStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                               const QWidget* Widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(Option);
  if (Element != CE_ToolBar || !bar || bar->rect.isEmpty() || !PlainPainter(Painter)) {
    QProxyStyle::drawControl(Element, Option, Painter, Widget);
    return;
  }
  const auto draw = [&](QPainter* P) { QProxyStyle::drawControl(Element, Option, P, Widget); };
  DrawKept(LookOf(bar, Widget, Painter->device()->devicePixelRatio()), bar->rect, Painter,
           [&](QPainter* P) { DrawInPieces(bar->rect, P, draw); });
}
