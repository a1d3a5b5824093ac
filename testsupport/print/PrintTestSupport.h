#pragma once
// What a recorded page holds, read back by replaying its picture on a paint engine that keeps
// texts and shapes instead of pixels; and a fake printer set for each test.
#include "FakePrinterBackend.h"
#include "PrinterPreview.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPainterPath>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPicture>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prtest {

struct TDrawn {
  QString Kind;  // "text", "rect", "line", "ellipse", "shape", "pixmap"
  QString Text;
  QPointF At;    // text base line start, or the top-left of the shape, in device coordinates
  QRectF Bounds;
  int PixelSize = 0;
  qreal PenWidth = 0;  // of lines and shapes
  QColor BrushColor;   // of shapes, Qt::NoBrush as an invalid colour
};

class TProbeEngine : public QPaintEngine {
public:
  TProbeEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  QList<TDrawn> Items;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Add("pixmap", {}, r); }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    TDrawn d;
    d.Kind = QStringLiteral("text");
    d.Text = item.text();
    d.At = painter()->combinedTransform().map(p);
    d.PixelSize = item.font().pixelSize();
    Items.append(d);
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i)
      Add("rect", {}, rects[i]);
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i)
      Add("line", {}, QRectF(lines[i].p1(), lines[i].p2()));
  }
  void drawPath(const QPainterPath& path) override { Add("shape", {}, path.boundingRect()); }
  using QPaintEngine::drawEllipse;
  void drawEllipse(const QRectF& r) override { Add("ellipse", {}, r); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
    Add("shape", {}, QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
  }

private:
  void Add(const char* Kind, const QString& Text, const QRectF& Logical) {
    TDrawn d;
    d.Kind = QString::fromLatin1(Kind);
    d.Text = Text;
    d.Bounds = painter()->combinedTransform().mapRect(Logical);
    d.At = d.Bounds.topLeft();
    d.PenWidth = painter()->pen().widthF();
    if (painter()->brush().style() != Qt::NoBrush)
      d.BrushColor = painter()->brush().color();
    Items.append(d);
  }
};

// A 96-dpi device of any size: a picture replays on it at the coordinates it was recorded in.
class TProbeDevice : public QPaintDevice {
public:
  TProbeEngine Engine;
  QPaintEngine* paintEngine() const override { return const_cast<TProbeEngine*>(&Engine); }

protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
      case PdmHeight:
        return 100000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
      default:
        return 0;
    }
  }
};

inline QList<TDrawn> Walk(const QPicture& Picture) {
  TProbeDevice device;
  {
    QPainter painter(&device);
    ReplayPicture(&painter, Picture, 0, 0);
  }
  return device.Engine.Items;
}

// What DrawPage puts on a canvas for one sheet.
inline QList<TDrawn> WalkSheet(TPrinterPreview& Printer, int SheetNo) {
  TProbeDevice device;
  {
    QPainter painter(&device);
    Printer.DrawPage(&painter, SheetNo);
  }
  return device.Engine.Items;
}

inline QStringList Texts(const QList<TDrawn>& Items) {
  QStringList texts;
  for (const TDrawn& d : Items)
    if (d.Kind == QLatin1String("text"))
      texts << d.Text;
  return texts;
}

inline std::optional<TDrawn> FindText(const QList<TDrawn>& Items, const QString& Text) {
  for (const TDrawn& d : Items)
    if (d.Kind == QLatin1String("text") && d.Text == Text)
      return d;
  return std::nullopt;
}

// Within a printer pixel: a picture replays a text's base line with a fraction of a pixel of its own.
inline bool Near(const QPointF& A, const QPointF& B) { return qAbs(A.x() - B.x()) <= 1 && qAbs(A.y() - B.y()) <= 1; }

// Draws Text with its base line at (X, Y) in printer pixels, at a font of PixelSize.
inline void Put(QPainter* Canvas, int X, int Y, const QString& Text, int PixelSize = 50) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(PixelSize);
  Canvas->setFont(f);
  Canvas->drawText(X, Y, Text);
}

inline TFakePrinterBackend::TPrinter Printer(const char* Name, int Dpi = 600, bool Usable = true) {
  return {QString::fromUtf8(Name), Dpi, Usable};
}

}  // namespace prtest
