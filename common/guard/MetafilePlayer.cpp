/*
 * Replays the records of a metafile onto a white QImage through a QPainter. PlayMetafile tells the
 * two formats apart by their leading bytes and hands a TReader to PlayEmf or PlayWmf, which step
 * from record to record by the stored sizes. TCanvas carries what the records change between
 * drawings: the object table, the current point, the fill rule and the window and viewport
 * mapping, which takes effect only when Map pushes it into the painter. The picture comes back
 * only from the end record; an unknown record, a bad size or an object that cannot be selected
 * gives a null image.
 */
#include "MetafilePlayer.h"

#include <QtCore/QtEndian>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <map>
#include <optional>

namespace {

// One drawing object of the metafile's table: a pen or a brush.
struct TGdiObject {
  // Decides which of the two members TCanvas::Select hands to the painter; the other keeps its
  // default and is not used.
  bool IsPen = false;
  QPen Pen;
  QBrush Brush;
};

// Red sits in the lowest byte, the reverse of Qt's packed RGB: 0x00FF8000 gives red 0, green 128,
// blue 255.
QColor ColorRef(quint32 C) { return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF)); }

// Only the low four bits choose the dash pattern; higher style bits are masked off and patterns
// past the table are drawn solid. A width of 0 is Qt's cosmetic pen, one pixel wide whatever the
// scale, and a negative width is raised to it.
QPen MakePen(quint32 Style, qint32 Width, quint32 Color) {
  if ((Style & 0x0F) == 5) return QPen(Qt::NoPen);  // PS_NULL
  QPen pen(ColorRef(Color));
  pen.setWidth(std::max(0, Width));
  static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
  pen.setStyle((Style & 0x0F) < 5 ? styles[Style & 0x0F] : Qt::SolidLine);
  return pen;
}

QBrush MakeBrush(quint32 Style, quint32 Color) {
  if (Style == 1) return QBrush(Qt::NoBrush);  // BS_NULL
  return QBrush(ColorRef(Color));              // solid; a hatch is drawn solid in its colour
}

// The stock objects a metafile may select without making them.
std::optional<TGdiObject> StockObject(quint32 Index) {
  // Indexes 0 to 5 are brushes and 6 to 8 are pens. Any other index gives nullopt, which makes
  // Select fail and the player give up the picture.
  TGdiObject o;
  switch (Index) {
    case 0: o.Brush = QBrush(Qt::white); break;
    case 1: o.Brush = QBrush(QColor(0xC0, 0xC0, 0xC0)); break;
    case 2: o.Brush = QBrush(QColor(0x80, 0x80, 0x80)); break;
    case 3: o.Brush = QBrush(QColor(0x40, 0x40, 0x40)); break;
    case 4: o.Brush = QBrush(Qt::black); break;
    case 5: o.Brush = QBrush(Qt::NoBrush); break;
    case 6: o.IsPen = true; o.Pen = QPen(Qt::white, 0); break;
    case 7: o.IsPen = true; o.Pen = QPen(Qt::black, 0); break;
    case 8: o.IsPen = true; o.Pen = QPen(Qt::NoPen); break;
    default: return std::nullopt;
  }
  return o;
}

// The painter's state as the records change it.
struct TCanvas {
  QPainter& P;
  std::map<quint32, TGdiObject> Objects;
  QPointF At;
  Qt::FillRule Fill = Qt::OddEvenFill;
  QPointF WinOrg, ViewOrg;
  QSizeF WinExt, ViewExt;

  // A metafile may draw before it selects anything, so the painter starts with the black pen and
  // white brush of a fresh GDI device context.
  explicit TCanvas(QPainter& Painter) : P(Painter) {
    P.setPen(QPen(Qt::black, 0));
    P.setBrush(Qt::white);
  }
  // Qt applies the last call first: subtract the window origin, scale, add the viewport origin.
  // With window origin 100, window extent 1000, viewport extent 500 and viewport origin 0, x = 300
  // becomes (300 - 100) * 0.5 = 100. Until both extents are set the scale stays 1.
  void Map() {
    QTransform t;
    t.translate(ViewOrg.x(), ViewOrg.y());
    if (!WinExt.isEmpty() && !ViewExt.isEmpty()) t.scale(ViewExt.width() / WinExt.width(), ViewExt.height() / WinExt.height());
    t.translate(-WinOrg.x(), -WinOrg.y());
    P.setWorldTransform(t * Base);  // logical units to the window's, then to the picture's
  }
  // The high bit marks a stock index, otherwise the index is looked up in the table. The painter
  // gets its own copy of the pen or brush, so a later delete record may erase the entry while it
  // is still selected.
  bool Select(quint32 Index) {
    std::optional<TGdiObject> o;
    if (Index & 0x80000000u)
      o = StockObject(Index & 0x7FFFFFFFu);
    else if (auto it = Objects.find(Index); it != Objects.end())
      o = it->second;
    if (!o) return false;
    if (o->IsPen)
      P.setPen(o->Pen);
    else
      P.setBrush(o->Brush);
    return true;
  }
  void Polygon(const QPolygonF& Points) { P.drawPolygon(Points, Fill); }
  QTransform Base;
};

// The bitmap of a bitmap record as a .bmp file Qt reads.
QImage Dib(const QByteArray& Bmi, const QByteArray& Bits) {
  // Bitmap records hold no file header, so its 14 bytes are built here: the total size at 2 and
  // the offset of the pixels at 10. With 48 bytes of Bmi and 100 of Bits these are 162 and 62.
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  qToLittleEndian<quint32>(14 + quint32(Bmi.size() + Bits.size()), file.data() + 2);
  qToLittleEndian<quint32>(14 + quint32(Bmi.size()), file.data() + 10);
  QImage image;
  image.loadFromData(file + Bmi + Bits, "BMP");
  return image;
}

// Little-endian reads at byte offsets. A read past the end gives 0 or an empty array, so the
// players need no check before each field. D is a reference: the bytes must outlive the reader.
class TReader {
public:
  explicit TReader(const QByteArray& Bytes) : D(Bytes) {}
  bool Has(qsizetype At, qsizetype Size) const { return At >= 0 && Size >= 0 && At + Size <= D.size(); }
  quint32 U32(qsizetype At) const { return Has(At, 4) ? qFromLittleEndian<quint32>(D.constData() + At) : 0; }
  qint32 I32(qsizetype At) const { return qint32(U32(At)); }
  quint16 U16(qsizetype At) const { return Has(At, 2) ? qFromLittleEndian<quint16>(D.constData() + At) : 0; }
  qint16 I16(qsizetype At) const { return qint16(U16(At)); }
  QByteArray Mid(qsizetype At, qsizetype Size) const { return Has(At, Size) ? D.mid(At, Size) : QByteArray(); }
  const QByteArray& D;
};

QImage Canvas(QSize Size) {
  // The size comes from the file, so it is bounded before memory is taken: at 4 bytes a pixel the
  // largest picture allowed already needs 400 MB.
  if (Size.width() <= 0 || Size.height() <= 0 || Size.width() > 10000 || Size.height() > 10000) return {};
  QImage image(Size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage PlayEmf(const TReader& R) {
  // The bounds include their last row and column, hence the + 1 below: left 10 and right 109 make
  // 100 pixels.
  const qint32 left = R.I32(8), top = R.I32(12), right = R.I32(16), bottom = R.I32(20);
  QImage image = Canvas(QSize(right - left + 1, bottom - top + 1));
  if (image.isNull()) return {};
  QPainter painter(&image);
  TCanvas c(painter);
  // Puts the top left corner of the bounds at the picture's origin. Map has to follow, or records
  // drawn before a mapping record would miss the shift.
  c.Base.translate(-left, -top);
  c.Map();
  int saved = 0;  // painter states a later restore may take back
  // The header is itself a record, so its own size at 4 is the offset of the next one. The step is
  // taken at the end of the body.
  for (qsizetype at = R.U32(4); R.Has(at, 8);) {
    const quint32 type = R.U32(at), size = R.U32(at + 4);
    // The lower bound also keeps the loop moving: a size of 0 would read the same record forever.
    if (size < 8 || size % 4 || !R.Has(at, size)) return {};
    const auto i32 = [&](int Off) { return R.I32(at + Off); };
    const auto rect = [&](int Off) { return QRectF(QPointF(i32(Off), i32(Off + 4)), QPointF(i32(Off + 8), i32(Off + 12))); };
    // Points after a bounds rectangle: 32-bit or 16-bit pairs.
    const auto points = [&](qsizetype From, quint32 Count, bool Short) {
      QPolygonF poly;
      const int step = Short ? 4 : 8;
      // Checked before the loop, so a count larger than the data costs nothing and gives an empty
      // polygon.
      if (!R.Has(From, qsizetype(Count) * step)) return poly;
      for (quint32 k = 0; k < Count; ++k) {
        const qsizetype p = From + qsizetype(k) * step;
        poly << (Short ? QPointF(R.I16(p), R.I16(p + 2)) : QPointF(R.I32(p), R.I32(p + 4)));
      }
      return poly;
    };
    switch (type) {
      case 14: return image;  // EOF
      // The four mapping records may come in any order, so each one rebuilds the whole transform.
      case 9: c.WinExt = QSizeF(i32(8), i32(12)); c.Map(); break;
      case 10: c.WinOrg = QPointF(i32(8), i32(12)); c.Map(); break;
      case 11: c.ViewExt = QSizeF(i32(8), i32(12)); c.Map(); break;
      case 12: c.ViewOrg = QPointF(i32(8), i32(12)); c.Map(); break;
      case 17: case 18: case 20: case 21: case 22: case 24: case 25: case 58: case 70: case 98: case 115:
        break;  // map mode, background, raster operation, text settings, comments: nothing to draw
      case 19: c.Fill = i32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
      case 33: painter.save(); ++saved; break;
      case 34:
        // A restore with no matching save is ignored.
        if (saved > 0) {
          painter.restore();
          --saved;
        }
        break;
      case 37: if (!c.Select(R.U32(at + 8))) return {}; break;
      // Here the file names the table index itself, and a second object with the same index
      // replaces the first.
      case 38: {
        TGdiObject o;
        o.IsPen = true;
        o.Pen = MakePen(R.U32(at + 12), i32(16), R.U32(at + 24));
        c.Objects[R.U32(at + 8)] = o;
        break;
      }
      case 95: {  // an extended pen: its style, width and colour
        TGdiObject o;
        o.IsPen = true;
        o.Pen = MakePen(R.U32(at + 24), i32(28), R.U32(at + 36));
        c.Objects[R.U32(at + 8)] = o;
        break;
      }
      case 39: {
        TGdiObject o;
        o.Brush = MakeBrush(R.U32(at + 12), R.U32(at + 16));
        c.Objects[R.U32(at + 8)] = o;
        break;
      }
      case 40: c.Objects.erase(R.U32(at + 8)); break;
      case 42: painter.drawEllipse(rect(8)); break;
      case 43: painter.drawRect(rect(8)); break;
      // The record gives the full width and height of the corner ellipse, while Qt takes radii: 20
      // becomes 10.
      case 44: painter.drawRoundedRect(rect(8), i32(24) / 2.0, i32(28) / 2.0); break;
      case 27: c.At = QPointF(i32(8), i32(12)); break;
      case 54: {
        const QPointF to(i32(8), i32(12));
        painter.drawLine(c.At, to);
        c.At = to;
        break;
      }
      case 3: case 86: c.Polygon(points(at + 28, R.U32(at + 24), type == 86)); break;
      case 4: case 87: painter.drawPolyline(points(at + 28, R.U32(at + 24), type == 87)); break;
      case 6: case 89: {  // polyline from the current point
        QPolygonF poly = points(at + 28, R.U32(at + 24), type == 89);
        // The current point starts the line, so last() is valid even when no points were read, and
        // the position then stays where it was.
        poly.prepend(c.At);
        painter.drawPolyline(poly);
        c.At = poly.last();
        break;
      }
      case 7: case 8: case 90: case 91: {  // several polylines or polygons
        const bool isShort = type >= 90, filled = type == 8 || type == 91;
        const quint32 polys = R.U32(at + 24);
        // The point counts start at 32 and the points of all the figures follow them in one run.
        // Two figures of 3 and 4 short points have counts at 32 and 36, the first points at 40 and
        // the second at 40 + 3 * 4 = 52.
        qsizetype from = at + 32 + qsizetype(polys) * 4;
        for (quint32 k = 0; k < polys; ++k) {
          const quint32 n = R.U32(at + 32 + qsizetype(k) * 4);
          const QPolygonF poly = points(from, n, isShort);
          if (filled)
            c.Polygon(poly);
          else
            painter.drawPolyline(poly);
          from += qsizetype(n) * (isShort ? 4 : 8);
        }
        break;
      }
      case 81: {  // a stretched bitmap: a scanned seal
        // The offsets at 48 and 56 count from the start of the record, not of the file.
        const QImage dib = Dib(R.Mid(at + R.U32(at + 48), R.U32(at + 52)), R.Mid(at + R.U32(at + 56), R.U32(at + 60)));
        if (dib.isNull()) return {};
        const QRectF target(i32(24), i32(28), i32(72), i32(76));
        const QRectF source(i32(32), i32(36), i32(40), i32(44));
        painter.drawImage(target, dib, source.isEmpty() ? QRectF(dib.rect()) : source);
        break;
      }
      default: return {};  // a record the suite does not draw
    }
    at += size;
  }
  return {};  // no end record: a cut file
}

QImage PlayWmf(const TReader& R) {
  const qint16 left = R.I16(6), top = R.I16(8), right = R.I16(10), bottom = R.I16(12);
  const quint16 inch = R.U16(14);
  // The divisor of the size and of the scale below.
  if (inch == 0) return {};
  // The bounds are in units of which inch make one inch: 2880 units at 1440 per inch are 2 inches,
  // or 192 pixels.
  QImage image = Canvas(QSize(qRound((right - left) * 96.0 / inch), qRound((bottom - top) * 96.0 / inch)));
  if (image.isNull()) return {};
  QPainter painter(&image);
  TCanvas c(painter);
  c.Base.scale(96.0 / inch, 96.0 / inch);
  // The window origin takes left and top to 0 before Base scales to pixels. No extents are set, so
  // Map adds no scale of its own.
  c.WinOrg = QPointF(left, top);
  c.Map();
  // A new object takes the first free place of the table.
  const auto add = [&](const TGdiObject& O) {
    // Creation records here carry no index, so the numbering has to be rebuilt: after 1 of 0, 1, 2
    // is deleted, the next object becomes 1. Records making other kinds of object end in the
    // default case, so they cannot shift the numbers.
    quint32 k = 0;
    while (c.Objects.count(k)) ++k;
    c.Objects[k] = O;
  };
  int saved = 0;  // painter states a later restore may take back
  // The placeable header takes 22 bytes, and the word at 24 is the length of the next header in
  // words: 9 gives 22 + 18 = 40.
  for (qsizetype at = 22 + 2 * qsizetype(R.U16(22 + 2)); R.Has(at, 6);) {
    // Sizes count 16-bit words, and the smallest record is three of them: a double-word size and
    // the function.
    const qsizetype size = 2 * qsizetype(R.U32(at));
    const quint16 fn = R.U16(at + 4);
    if (size < 6 || !R.Has(at, size)) return {};
    const auto w = [&](int K) { return R.I16(at + 6 + 2 * K); };  // the K-th parameter word
    const auto points = [&](int From, int Count) {
      QPolygonF poly;
      if (!R.Has(at + 6 + 2 * From, 4 * qsizetype(Count))) return poly;
      for (int k = 0; k < Count; ++k) poly << QPointF(w(From + 2 * k), w(From + 2 * k + 1));
      return poly;
    };
    switch (fn) {
      case 0x0000: return image;
      // Parameters are stored last argument first, so y comes before x.
      case 0x020B: c.WinOrg = QPointF(w(1), w(0)); c.Map(); break;
      case 0x020C: break;  // the extent: the placeable header sets the size already
      case 0x0102: case 0x0103: case 0x0104: case 0x0107: case 0x0201: case 0x0209: case 0x012E: case 0x0626:
        break;  // background, map mode, raster operation, stretch mode, colours, text align, escape
      case 0x0106: c.Fill = w(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
      case 0x001E: painter.save(); ++saved; break;
      case 0x0127:
        if (saved > 0) {
          painter.restore();
          --saved;
        }
        break;
      case 0x02FC: {
        TGdiObject o;
        // The words go through quint16 first; a low half such as 0x80FF read as negative would
        // otherwise spread its sign over the high half.
        o.Brush = MakeBrush(quint16(w(0)), quint32(quint16(w(1))) | quint32(quint16(w(2))) << 16);
        add(o);
        break;
      }
      case 0x02FA: {
        TGdiObject o;
        o.IsPen = true;
        // The width is stored as a point; its y, word 2, has no use.
        o.Pen = MakePen(quint16(w(0)), w(1), quint32(quint16(w(3))) | quint32(quint16(w(4))) << 16);
        add(o);
        break;
      }
      case 0x012D: if (!c.Select(quint16(w(0)))) return {}; break;
      case 0x01F0: c.Objects.erase(quint16(w(0))); break;
      // The words are bottom, right, top, left.
      case 0x041B: painter.drawRect(QRectF(QPointF(w(3), w(2)), QPointF(w(1), w(0)))); break;
      case 0x0418: painter.drawEllipse(QRectF(QPointF(w(3), w(2)), QPointF(w(1), w(0)))); break;
      case 0x0214: c.At = QPointF(w(1), w(0)); break;
      case 0x0213: {
        const QPointF to(w(1), w(0));
        painter.drawLine(c.At, to);
        c.At = to;
        break;
      }
      case 0x0324: c.Polygon(points(1, w(0))); break;
      case 0x0325: painter.drawPolyline(points(1, w(0))); break;
      case 0x0538: {
        const int polys = w(0);
        // Word 0 is the number of polygons, then come their counts, then the points at two words
        // each. With counts 3 and 4 the points start at word 3 and the second polygon at 3 + 2 * 3
        // = 9.
        int from = 1 + polys;
        for (int k = 0; k < polys; ++k) {
          c.Polygon(points(from, w(1 + k)));
          from += 2 * w(1 + k);
        }
        break;
      }
      default: return {};
    }
    at += size;
  }
  return {};
}

}  // namespace

QImage PlayMetafile(const QByteArray& Bytes) {
  const TReader r(Bytes);
  // Both tests read through TReader, so input too short for a header reads as zeros and matches
  // neither format.
  if (r.U32(0) == 1 && r.U32(40) == 0x464D4520) return PlayEmf(r);
  if (r.U32(0) == 0x9AC6CDD7) return PlayWmf(r);
  return {};
}
