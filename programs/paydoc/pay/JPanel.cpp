/*
 * Draws a panel that the user folds to a strip and unfolds with a small arrow button. A press
 * inside ButtonRect arms the button, the release calls SetMinimized, and the size hints and
 * painting then follow FMinimized.
 */
#include "JPanel.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

TJPanel::TJPanel(QWidget* Parent) : QFrame(Parent) { setFrameShape(QFrame::StyledPanel); }

void TJPanel::SetMinimized(bool Value) {
  if (Value == FMinimized) return;
  if (Value) {
    // Must be read before the size is fixed below, or the strip's own 19 pixels would be
    // remembered.
    FRestoreSize = MinOrientation == clVertical ? height() : width();
    FHidden.clear();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (!w->isHidden()) {
        // Only children hidden by this collapse are noted, so those hidden earlier stay hidden
        // after expanding.
        FHidden << w;
        w->hide();
      }
    if (MinOrientation == clVertical)
      setFixedHeight(MinSize);
    else
      setFixedWidth(MinSize);
  } else {
    if (MinOrientation == clVertical) {
      // The collapse fixed both limits at MinSize; until they are lifted, resize would be clamped
      // to 19.
      setMinimumHeight(0);
      setMaximumHeight(QWIDGETSIZE_MAX);
      if (FRestoreSize > MinSize) resize(width(), FRestoreSize);
    } else {
      setMinimumWidth(0);
      setMaximumWidth(QWIDGETSIZE_MAX);
      if (FRestoreSize > MinSize) resize(FRestoreSize, height());
    }
    for (QWidget* w : FHidden)
      if (w) w->show();
    FHidden.clear();
  }
  // Set before updateGeometry, because the size hints depend on it; OnMinimize comes last and sees
  // the new state.
  FMinimized = Value;
  updateGeometry();
  update();
  if (OnMinimize) OnMinimize(this);
}

QSize TJPanel::sizeHint() const {
  if (!FMinimized) return QFrame::sizeHint();
  const QSize s = QFrame::sizeHint();
  return MinOrientation == clVertical ? QSize(s.width(), MinSize) : QSize(MinSize, s.height());
}

QSize TJPanel::minimumSizeHint() const {
  if (!FMinimized) return QFrame::minimumSizeHint();
  return MinOrientation == clVertical ? QSize(0, MinSize) : QSize(MinSize, 0);
}

void TJPanel::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  QPainter p(this);
  const QString text = FMinimized ? MinCaption : Caption;
  if (!text.isEmpty()) {
    // The text starts at 22 to clear the button, which ends at 18, or at 4 without one.
    const QRect r = FMinimized ? rect().adjusted(MinButton ? 22 : 4, 0, -4, 0) : QRect(MinButton ? 22 : 4, 0, width() - 26, MinSize);
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, text);
  }
  if (!MinButton) return;
  QStyleOption o;
  o.initFrom(this);
  o.rect = ButtonRect();
  o.state |= FPressed ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_PanelButtonTool, &o, &p, this);
  QStyle::PrimitiveElement arrow;
  if (MinOrientation == clVertical)
    arrow = FMinimized ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowUp;
  else
    arrow = FMinimized ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft;
  o.rect = ButtonRect().adjusted(3, 3, -3, -3);
  style()->drawPrimitive(arrow, &o, &p, this);
}

void TJPanel::mousePressEvent(QMouseEvent* Event) {
  if (MinButton && Event->button() == Qt::LeftButton && ButtonRect().contains(Event->position().toPoint())) {
    FPressed = true;
    update();
    return;
  }
  QFrame::mousePressEvent(Event);
}

void TJPanel::mouseReleaseEvent(QMouseEvent* Event) {
  // Releasing outside the button only disarms it, so a press can be cancelled by dragging away.
  if (FPressed) {
    FPressed = false;
    update();
    if (ButtonRect().contains(Event->position().toPoint())) SetMinimized(!FMinimized);
    return;
  }
  QFrame::mouseReleaseEvent(Event);
}
