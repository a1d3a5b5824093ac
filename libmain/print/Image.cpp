#include "Image.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

TImage::TImage(QWidget* Parent) : QWidget(Parent) { resize(105, 105); }

void TImage::SetPicture(const QPixmap& Value) {
  FPicture = Value;
  update();
}

void TImage::SetStretch(bool Value) {
  FStretch = Value;
  update();
}

void TImage::SetTransparent(bool Value) {
  FTransparent = Value;
  update();
}

QPixmap TImage::DrawnPicture() const {
  if (!FTransparent || FPicture.isNull() || FPicture.hasAlphaChannel())
    return FPicture;
  QImage image = FPicture.toImage().convertToFormat(QImage::Format_ARGB32);
  const QRgb clear = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] == clear)
        line[x] = qRgba(0, 0, 0, 0);
  }
  return QPixmap::fromImage(image);
}

void TImage::paintEvent(QPaintEvent*) {
  if (FPicture.isNull())
    return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (FStretch)
    p.drawPixmap(rect(), DrawnPicture());
  else
    p.drawPixmap(0, 0, DrawnPicture());
}
