#include "AmbAppStyle.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <deque>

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

// What Fusion paints a scroll bar from: its option and the base colour of the list it scrolls.
struct TBarLook {
  QSize Size;
  qreal Ratio = 1;
  int State = 0;
  int Direction = 0;
  int SubControls = 0;
  int ActiveSubControls = 0;
  int Orientation = 0;
  int Minimum = 0;
  int Maximum = 0;
  int SliderPosition = 0;
  int SliderValue = 0;
  int SingleStep = 0;
  int PageStep = 0;
  bool UpsideDown = false;
  QPalette Palette;
  QColor Base;

  bool operator==(const TBarLook& Other) const {
    return Size == Other.Size && Ratio == Other.Ratio && State == Other.State && Direction == Other.Direction &&
           SubControls == Other.SubControls && ActiveSubControls == Other.ActiveSubControls &&
           Orientation == Other.Orientation && Minimum == Other.Minimum && Maximum == Other.Maximum &&
           SliderPosition == Other.SliderPosition && SliderValue == Other.SliderValue &&
           SingleStep == Other.SingleStep && PageStep == Other.PageStep && UpsideDown == Other.UpsideDown &&
           Base == Other.Base && Palette == Other.Palette;
  }
};

TBarLook LookOf(const QStyleOptionSlider* Bar, const QWidget* Widget, qreal Ratio) {
  TBarLook look;
  look.Size = Bar->rect.size();
  look.Ratio = Ratio;
  look.State = int(Bar->state);
  look.Direction = int(Bar->direction);
  look.SubControls = int(Bar->subControls);
  look.ActiveSubControls = int(Bar->activeSubControls);
  look.Orientation = int(Bar->orientation);
  look.Minimum = Bar->minimum;
  look.Maximum = Bar->maximum;
  look.SliderPosition = Bar->sliderPosition;
  look.SliderValue = Bar->sliderValue;
  look.SingleStep = Bar->singleStep;
  look.PageStep = Bar->pageStep;
  look.UpsideDown = Bar->upsideDown;
  look.Palette = Bar->palette;
  // Fusion tells a dark list from the base colour of the scroll area the bar belongs to.
  look.Base = Bar->palette.color(QPalette::Base);
  if (qobject_cast<const QScrollBar*>(Widget) && Widget->parent() &&
      qobject_cast<const QAbstractScrollArea*>(Widget->parent()->parent()))
    look.Base = Widget->parentWidget()->parentWidget()->palette().color(QPalette::Base);
  return look;
}

}  // namespace

struct TAmbAppStyle::TBarPictures {
  // The last bars painted, the latest first: windows over the same list show the same bar.
  static constexpr size_t kKept = 8;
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

void TAmbAppStyle::DrawHorizontalBar(const QStyleOptionSlider* Bar, QPainter* Painter, const QWidget* Widget) const {
  if (!PlainPainter(Painter) || Bar->rect.isEmpty()) {
    QProxyStyle::drawComplexControl(CC_ScrollBar, Bar, Painter, Widget);
    return;
  }
  const qreal ratio = Painter->device()->devicePixelRatio();
  const TBarLook look = LookOf(Bar, Widget, ratio);
  auto& kept = FBarPictures->Kept;
  auto hit = std::find_if(kept.begin(), kept.end(), [&](const auto& Entry) { return Entry.first == look; });
  if (hit == kept.end()) {
    QPixmap picture(Bar->rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
      QPainter p(&picture);
      p.setFont(Painter->font());
      p.setRenderHints(Painter->renderHints());
      p.translate(-Bar->rect.topLeft());
      QProxyStyle::drawComplexControl(CC_ScrollBar, Bar, &p, Widget);
    }
    kept.emplace_front(look, picture);
    if (kept.size() > TBarPictures::kKept) kept.pop_back();
    hit = kept.begin();
  } else if (hit != kept.begin()) {
    std::rotate(kept.begin(), hit, hit + 1);
    hit = kept.begin();
  }
  Painter->drawPixmap(Bar->rect.topLeft(), hit->second);
}

void TAmbAppStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option, QPainter* Painter,
                                      const QWidget* Widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(Option);
  // A bar of a passing look (one that fades in and out) is painted as it is.
  if (Control != CC_ScrollBar || !bar || proxy()->styleHint(SH_ScrollBar_Transient, bar, Widget)) {
    QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
    return;
  }
  // A horizontal bar's outline, cut in pieces, would darken two corner pixels.
  if (bar->orientation == Qt::Horizontal) {
    DrawHorizontalBar(bar, Painter, Widget);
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
