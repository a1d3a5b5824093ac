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

// What is wrong with the ruling of a page: two parallel rules that overlap along their length but
// lie less than a line's width apart (a row's bottom missing the next row's top), a background
// painted over a line drawn before it, a rule running past the outermost rules that cross it.
// Empty when the ruling is sound.
inline QStringList RulingFaults(const QList<TDrawn>& Items) {
  struct TRule {
    int Index;
    bool Across;  // horizontal
    qreal At;     // its centre across its length
    qreal From, To;
    qreal Width;
  };
  QList<TRule> rules;
  QList<int> fills;
  for (int i = 0; i < Items.size(); ++i) {
    const TDrawn& d = Items.at(i);
    if (d.Kind == QLatin1String("text") || d.Kind == QLatin1String("pixmap"))
      continue;
    const QRectF b = d.Bounds.normalized();
    if (b.height() == 0 && b.width() > 0)
      rules << TRule{i, true, b.top(), b.left(), b.right(), d.PenWidth};
    else if (b.width() == 0 && b.height() > 0)
      rules << TRule{i, false, b.left(), b.top(), b.bottom(), d.PenWidth};
    else if (b.width() > 0 && b.height() > 0 && d.BrushColor.isValid())
      fills << i;
  }
  const auto stroke = [](const TRule& R) {
    const qreal half = R.Width / 2;
    return R.Across ? QRectF(QPointF(R.From, R.At - half), QPointF(R.To, R.At + half))
                    : QRectF(QPointF(R.At - half, R.From), QPointF(R.At + half, R.To));
  };
  const auto place = [&](const TRule& R) {
    return QStringLiteral("%1 rule at %2 (%3..%4)").arg(R.Across ? QStringLiteral("horizontal") : QStringLiteral("vertical")).arg(R.At).arg(R.From).arg(R.To);
  };
  QStringList faults;
  for (const TRule& a : rules)
    for (const TRule& b : rules) {
      if (a.Index >= b.Index || a.Across != b.Across)
        continue;
      const qreal apart = qAbs(a.At - b.At);
      if (apart > 0 && apart < qMax(a.Width, b.Width) && qMin(a.To, b.To) > qMax(a.From, b.From))
        faults << place(a) + QStringLiteral(" misses ") + place(b);
    }
  for (int f : fills)
    for (const TRule& r : rules) {
      const QRectF over = Items.at(f).Bounds.normalized().intersected(stroke(r));
      if (r.Index < f && over.width() > 0 && over.height() > 0)
        faults << QStringLiteral("a background over the ") + place(r);
    }
  // A stray piece: an end a little past the last rule across it that no rule on its line goes on from.
  const auto continued = [&](const TRule& R, qreal End) {
    for (const TRule& o : rules)
      if (o.Index != R.Index && o.Across == R.Across && o.At == R.At && o.From <= End && o.To >= End && (o.From < R.From || o.To > R.To))
        return true;
    return false;
  };
  for (const TRule& r : rules) {
    qreal first = 0, last = 0;
    bool crossed = false;
    for (const TRule& c : rules) {
      if (c.Across == r.Across || c.At < r.From || c.At > r.To || r.At < c.From - c.Width || r.At > c.To + c.Width)
        continue;
      first = crossed ? qMin(first, c.At - c.Width / 2) : c.At - c.Width / 2;
      last = crossed ? qMax(last, c.At + c.Width / 2) : c.At + c.Width / 2;
      crossed = true;
    }
    if (!crossed)
      continue;
    const qreal head = first - r.From;
    const qreal tail = r.To - last;
    if ((head > 0.5 && head < 2 * r.Width && !continued(r, r.From)) || (tail > 0.5 && tail < 2 * r.Width && !continued(r, r.To)))
      faults << place(r) + QStringLiteral(" runs past the lines across it (%1..%2)").arg(first).arg(last);
  }
  return faults;
}

inline TFakePrinterBackend::TPrinter Printer(const char* Name, int Dpi = 600, bool Usable = true) {
  return {QString::fromUtf8(Name), Dpi, Usable};
}

}  // namespace prtest
