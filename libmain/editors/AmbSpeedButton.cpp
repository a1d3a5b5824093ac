/*
 * Keeps a tool button's icon in step with an image list and an index, and passes Qt's clicks, the
 * repeated ones too, to OnClick.
 */
#include "AmbSpeedButton.h"

#include "DMBmp.h"

#include <QtWidgets/QStyle>

TAmbSpeedButton::TAmbSpeedButton(QWidget* Parent) : QToolButton(Parent) {
  setAutoRaise(false);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  setAutoRepeatDelay(400);
  setAutoRepeatInterval(100);
  resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 25);
  connect(this, &QToolButton::clicked, this, &TAmbSpeedButton::Clicked);
}

void TAmbSpeedButton::SetImages(TAmbImageList* Images) {
  FImages = Images;
  UpdateIcon();
}

void TAmbSpeedButton::SetImageIndex(int Index) {
  FImageIndex = Index;
  UpdateIcon();
}

void TAmbSpeedButton::SetAutoRepeat(bool On) { setAutoRepeat(On); }

// Both setters end here, so they may come in either order; until there is a list and an index of 0
// or more, the icon is empty.
void TAmbSpeedButton::UpdateIcon() {
  if (FImages && FImageIndex >= 0) {
    setIcon(FImages->Icon(FImageIndex));
    setIconSize(QSize(FImages->Width(), FImages->Height()));
  } else {
    setIcon(QIcon());
  }
}

void TAmbSpeedButton::Clicked() {
  if (!OnClick) return;
  try {
    OnClick(this);
  } catch (...) {
    // A failing repeated click must not fire again 100 ms later.
    setDown(false);
    throw;
  }
}
