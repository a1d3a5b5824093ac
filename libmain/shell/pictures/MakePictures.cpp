// Draws the suite's picture set: ImageList (16 × 16), Images18 (18 × 18) and Images12
// (12 × 12), one PNG per picture, named by its index in its list. Build the target
// amb_make_pictures and run it with QT_QPA_PLATFORM=offscreen and the folder
// libmain/shell/pictures as its argument.
// Every glyph is drawn here from lines, shapes and the DejaVu font; nothing is copied.
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using Glyph = std::function<void(QPainter&)>;

// The shared palette. Glyphs derive outlines and shades from these with darker() and lighter(), so
// changing one colour here shifts the related edges too.
const QColor kInk(40, 40, 48);
const QColor kGreen(24, 140, 52);
const QColor kRed(206, 36, 36);
const QColor kBlue(36, 96, 196);
const QColor kYellow(240, 196, 48);
const QColor kPaper(255, 255, 255);
const QColor kGrey(128, 128, 136);
const QColor kLightGrey(200, 200, 206);

// Round caps reach half the pen width past the end points. Glyphs that need strokes to stop
// exactly at their ends build a QPen with FlatCap instead.
QPen Pen(const QColor& c, double w = 1.2) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws a sheet whose top right corner is cut by 3 units, then two strokes for the fold. The half
// coordinates are deliberate: a pen 1 wide at x = 3.5 covers exactly the pixel column from 3 to 4
// when the picture is 16 wide. Like the other helpers, it leaves its pen and brush set, so a
// caller has to choose its own before drawing on.
void Page(QPainter& p, QRectF r = QRectF(3.5, 1.5, 10, 13)) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 3, r.top());
  path.lineTo(r.right(), r.top() + 3);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(Pen(kGrey, 1.0));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
  p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

// The lines are 2 units apart, so the defaults give y = 6, 8, 10 and 12. Call it after Page, whose
// filled sheet would cover the lines.
void PageLines(QPainter& p, double left = 5.5, double right = 11.5, double top = 6, int n = 4) {
  p.setPen(Pen(kLightGrey.darker(130), 1.0));
  for (int i = 0; i < n; ++i) p.drawLine(QPointF(left, top + i * 2), QPointF(right, top + i * 2));
}

// Here r is the length of an arm from the centre c, exact because of the flat caps.
void Plus(QPainter& p, QPointF c, double r, const QColor& color = kGreen, double w = 2.2) {
  p.setPen(QPen(color, w, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
}

// Here r is measured along each axis, so the diagonal arms are about 1.41 * r long, plus half the
// pen width for the round caps.
void Cross(QPainter& p, QPointF c, double r, const QColor& color = kRed, double w = 2.2) {
  p.setPen(QPen(color, w, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
  p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
}

void Tick(QPainter& p, const QColor& color, double w, QPointF a, QPointF b, QPointF c) {
  p.setPen(QPen(color, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Without this, drawPath would fill the area between the three points with the brush left by an
  // earlier shape, because an open path is closed for filling.
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  p.drawPath(path);
}

// The pixel size is in the 16-unit drawing space and is scaled with the rest of the picture: size
// 8 comes out as 6 pixels in a 12-pixel picture. If DejaVu Sans is not installed, Qt substitutes
// another font and the shapes change.
void Text(QPainter& p, const QRectF& r, const QString& text, int pixelSize, const QColor& color, bool bold = true) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, text);
}

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& color) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  path.closeSubpath();
  // With no outline the corners lie exactly on the three points, which lets Arrow put its tip on
  // the end point.
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

// Here d is the unit direction and n its normal, so from and to must differ. The shaft stops 0.8 *
// head before the tip while the head's base lies a full head back, and this overlap prevents a
// gap. For (8, 2) to (8, 14.5) with head 6, the shaft ends at y = 9.7 and the base runs from x =
// 3.2 to 12.8 at y = 8.5.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, double w = 2.0, double head = 4.0) {
  const QLineF line(from, to);
  const QLineF unit = line.unitVector();
  const QPointF d(unit.dx(), unit.dy());
  const QPointF n(-d.y(), d.x());
  p.setPen(QPen(color, w, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(from, to - d * head * 0.8);
  Triangle(p, to, to - d * head + n * head * 0.8, to - d * head - n * head * 0.8, color);
}

void Magnifier(QPainter& p, QPointF c, double r, const QColor& rim = kInk) {
  p.setPen(Pen(rim, 1.6));
  p.setBrush(QColor(210, 232, 250));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(rim, 2.6, Qt::SolidLine, Qt::RoundCap));
  // The rim is met at 45 degrees, where both offsets are r * cos 45. With centre 6.5 and r 4.5
  // that is 9.68; the handle starts 0.6 beyond it, at 10.28, and ends at 14.8 on both axes.
  const double k = 0.7071 * r;
  p.drawLine(c + QPointF(k + 0.6, k + 0.6), c + QPointF(r + 3.8, r + 3.8));
}

void Box(QPainter& p, QRectF r, bool checked, bool half = false) {
  p.setPen(Pen(kGrey, 1.0));
  p.setBrush(kPaper);
  p.drawRect(r);
  // A half state wins over checked. The tick's points are derived from the box, so it follows
  // other box sizes: in a box 4.5 by 4 they are (1, 2), (1.89, 2.8) and (3.7, 1) from the top left
  // corner.
  if (half) {
    p.fillRect(r.adjusted(1.5, 1.5, -1.5, -1.5), kBlue);
  } else if (checked) {
    Tick(p, kGreen, 1.4, r.topLeft() + QPointF(1.0, r.height() * 0.5), r.topLeft() + QPointF(r.width() * 0.42, r.height() - 1.2),
         r.topRight() + QPointF(-0.8, 1.0));
  }
}

// The grey line always spans x = 1 to 15, and the blue part is painted over it, 5 high against 3,
// so it stands out on both sides. The optional brackets sit 1.5 outside the blue part.
void TextBar(QPainter& p, double y, double hlFrom, double hlTo, bool brackets = false) {
  p.fillRect(QRectF(1, y - 1.5, 14, 3), kLightGrey);
  p.fillRect(QRectF(hlFrom, y - 2.5, hlTo - hlFrom, 5), kBlue);
  if (brackets) {
    p.setPen(Pen(kInk, 1.0));
    p.drawLine(QPointF(hlFrom - 1.5, y - 4), QPointF(hlFrom - 1.5, y + 4));
    p.drawLine(QPointF(hlTo + 1.5, y - 4), QPointF(hlTo + 1.5, y + 4));
  }
}

void Folder(QPainter& p, bool open) {
  p.setPen(Pen(QColor(170, 120, 20), 1.0));
  p.setBrush(QColor(236, 192, 80));
  QPainterPath back;
  back.moveTo(1.5, 3.5);
  back.lineTo(6, 3.5);
  back.lineTo(7.5, 5);
  back.lineTo(14.5, 5);
  back.lineTo(14.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(QColor(250, 216, 120));
  QPainterPath front;
  // The front is painted over the back in both cases. For the open folder its top edge is moved 2
  // units to the right of its bottom edge, which makes it lean outwards.
  if (open) {
    front.moveTo(3.5, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.lineTo(1.5, 13.5);
  } else {
    front.moveTo(1.5, 6.5);
    front.lineTo(14.5, 6.5);
    front.lineTo(14.5, 13.5);
    front.lineTo(1.5, 13.5);
  }
  front.closeSubpath();
  p.drawPath(front);
}

void Envelope(QPainter& p) {
  p.setPen(Pen(kGrey, 1.0));
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 3.5, 13, 9));
  p.setPen(Pen(kBlue, 1.2));
  p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
  p.drawLine(QPointF(8, 9), QPointF(14.5, 3.5));
}

void Calendar(QPainter& p) {
  p.setPen(Pen(kGrey, 1.0));
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 2.5, 13, 12));
  p.fillRect(QRectF(2, 3, 12, 3), kRed);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  // The cells start at x = 3, 6, 9, 12 and y = 7.5, 9.8, 12.1; the last one ends at (13.6, 13.5),
  // inside the frame that ends at 14.5.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) p.drawRect(QRectF(3 + col * 3, 7.5 + row * 2.3, 1.6, 1.4));
}

void Gear(QPainter& p, QPointF c, double r, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // Eight teeth, 45 degrees apart. The save and restore pair undoes the turn each time, otherwise
  // the angles would add up. A tooth reaches 1.6 outside the disc and 1.4 into it, so the disc
  // drawn afterwards joins them without a seam.
  for (int i = 0; i < 8; ++i) {
    p.save();
    p.translate(c);
    p.rotate(i * 45);
    p.drawRect(QRectF(-1.3, -r - 1.6, 2.6, 3));
    p.restore();
  }
  p.drawEllipse(c, r, r);
  p.setBrush(kPaper);
  p.drawEllipse(c, r * 0.42, r * 0.42);
}

// The point at lies between head and shoulders, and s scales everything around it. For at = (8, 9)
// and s = 1.2 the head's top is at y = 2.28 and the body ends at y = 15, which just fits the
// 16-unit box.
void Person(QPainter& p, QPointF at, double s, const QColor& color) {
  p.setPen(Pen(color.darker(140), 0.8));
  p.setBrush(color);
  p.drawEllipse(at + QPointF(0, -3.2 * s), 2.4 * s, 2.4 * s);
  QPainterPath body;
  body.moveTo(at + QPointF(-4.2 * s, 5 * s));
  body.cubicTo(at + QPointF(-4.2 * s, -0.5 * s), at + QPointF(4.2 * s, -0.5 * s), at + QPointF(4.2 * s, 5 * s));
  body.closeSubpath();
  p.drawPath(body);
}

// The pictures by code, as windows ask for them.
std::map<int, Glyph> CodeGlyphs() {
  // Keys run from 0 to 77 without a gap, and main draws whatever is in the map. A new code also
  // needs a place in PlaceOf that no other code uses. Coordinates are in a 16 by 16 box whatever
  // size the picture is written in.
  std::map<int, Glyph> g;
  g[0] = [](QPainter& p) { Tick(p, QColor(16, 110, 36), 2.0, {3, 8.5}, {6.5, 12}, {13, 4}); };
  g[1] = [](QPainter& p) {
    p.setPen(Pen(kRed.darker(130), 1.0));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(QPen(kPaper, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
  };
  g[2] = [](QPainter& p) {
    p.setPen(Pen(kGreen.darker(130), 1.0));
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    Plus(p, {8, 8}, 3.6, kPaper, 2.2);
  };
  g[3] = [](QPainter& p) { Page(p); PageLines(p); };
  g[4] = [](QPainter& p) { Folder(p, true); };
  g[5] = [](QPainter& p) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
      // Ten points 36 degrees apart, alternating between radius 7 and 3. It starts at -90 degrees,
      // which is upwards because y grows downwards: point 0 is (8, 1.5) and point 1 about (9.76,
      // 6.07).
      const double a = (-90 + i * 36) * M_PI / 180.0;
      const double r = (i % 2) ? 3.0 : 7.0;
      const QPointF pt(8 + r * std::cos(a), 8.5 + r * std::sin(a));
      if (i == 0) star.moveTo(pt);
      else star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Pen(QColor(190, 140, 10), 1.0));
    p.setBrush(kYellow);
    p.drawPath(star);
  };
  g[6] = [](QPainter& p) { Text(p, QRectF(0, 0, 16, 16), QStringLiteral("Σ"), 15, kBlue.darker(120)); };
  g[7] = [](QPainter& p) {
    p.setPen(Pen(kGrey, 1.0));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.fillRect(QRectF(11.5, 8, 1.5, 1.5), kGreen);
  };
  g[8] = [](QPainter& p) { Text(p, QRectF(0, 0, 16, 16), QStringLiteral("№"), 12, kInk); };
  g[9] = [](QPainter& p) { Magnifier(p, {6.5, 6.5}, 4.5); };
  g[10] = [](QPainter& p) { Gear(p, {8, 8}, 4.8, kGrey.darker(120)); };
  g[11] = [](QPainter& p) {
    Page(p);
    // Three lines instead of four, ending at y = 9, to leave room for the disc. The text box below
    // is the disc's bounding square, 11.5 - 3.6 = 7.9 and 7.2 wide, so the sign is centred on it.
    PageLines(p, 5.5, 11.5, 5, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(11.5, 11.5), 3.6, 3.6);
    Text(p, QRectF(7.9, 7.9, 7.2, 7.2), QStringLiteral("!"), 7, kPaper);
  };
  g[12] = [](QPainter& p) {
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(QColor(220, 220, 226));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.fillRect(QRectF(4, 3, 8, 3), QColor(180, 220, 180));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) p.drawRect(QRectF(4 + col * 3, 7.5 + row * 2.3, 2, 1.5));
  };
  g[13] = [](QPainter& p) {
    p.setPen(QPen(kGrey.darker(130), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath clip;
    clip.moveTo(10, 5);
    clip.lineTo(10, 12);
    // Path arcs take degrees, and a negative sweep runs clockwise on screen. This one starts at
    // (10, 12), where the line ended, and passes under to (5, 12); the next goes from (5, 3.5)
    // over the top to (12, 3.5).
    clip.arcTo(QRectF(5, 9.5, 5, 5), 0, -180);
    clip.lineTo(5, 3.5);
    clip.arcTo(QRectF(5, 1, 7, 5), 180, -180);
    clip.lineTo(12, 12.5);
    p.save();
    // Turns the shape about the picture's centre: the origin is moved to (8, 8), rotated, and
    // moved back before the path is drawn.
    p.translate(8, 8);
    p.rotate(35);
    p.translate(-8, -8);
    p.drawPath(clip);
    p.restore();
  };
  g[14] = [](QPainter& p) {
    Page(p, QRectF(1.5, 1.5, 9, 13));
    Arrow(p, {6, 9}, {15, 9}, kGreen);
  };
  g[15] = [](QPainter& p) {
    p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Unlike path arcs, drawArc counts in sixteenths of a degree, hence the factor 16. The arcs
    // cover 30 to 180 and 210 to 360 degrees, and the heads go near the two 30-degree gaps. The
    // second head is the first turned by 180 degrees about (8, 8): each coordinate v becomes 16 -
    // v, as 13.6 becomes 2.4.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
    Triangle(p, {13.6, 4.6}, {14.2, 9.4}, {9.8, 7.6}, kGreen);
    Triangle(p, {2.4, 11.4}, {1.8, 6.6}, {6.2, 8.4}, kGreen);
  };
  // Selection: three list rows, each a check box and its text line.
  const auto rows = [](QPainter& p, const bool (&ticked)[3]) {
    for (int i = 0; i < 3; ++i) {
      Box(p, QRectF(1.5, 1.5 + i * 5, 4.5, 4), ticked[i]);
      // Set again in each pass because Box leaves its own pen behind. The line's y is the middle
      // of the box, 1.5 + 4 / 2 = 3.5 in the first row.
      p.setPen(QPen(kGrey, 1.4, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(8, 3.5 + i * 5), QPointF(15, 3.5 + i * 5));
    }
  };
  // The helper is captured by copy because these functions are called after CodeGlyphs has
  // returned; a reference would then point to a dead local.
  g[16] = [rows](QPainter& p) { rows(p, {true, true, true}); };
  g[17] = [rows](QPainter& p) { rows(p, {false, false, false}); };
  g[18] = [rows](QPainter& p) { rows(p, {true, false, true}); };
  g[19] = [](QPainter& p) {
    p.setPen(Pen(kBlue.darker(130), 1.0));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    Text(p, QRectF(1.5, 1.5, 13, 13), QStringLiteral("?"), 11, kPaper);
  };
  g[20] = [](QPainter& p) { Arrow(p, {8, 2}, {8, 14.5}, kBlue, 2.6, 6); };
  g[21] = [](QPainter& p) { Arrow(p, {8, 14}, {8, 1.5}, kBlue, 2.6, 6); };
  g[22] = [](QPainter& p) {
    Text(p, QRectF(0, 0, 10, 9), QStringLiteral("ab"), 8, kInk);
    p.setPen(Pen(kBlue, 1.2));
    p.drawLine(QPointF(10.5, 1), QPointF(10.5, 8));
    Magnifier(p, {8.5, 10.5}, 2.8);
  };
  // Codes 23 and 24 share one drawing but not one file: PlaceOf sends 23 to the 18-pixel list and
  // 24 to the 16-pixel list.
  g[23] = [](QPainter& p) { Tick(p, kGreen, 2.6, {2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}); };
  g[24] = [](QPainter& p) { Tick(p, kGreen, 2.6, {2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}); };
  g[25] = [](QPainter& p) { Cross(p, {8, 8}, 4.6, kRed, 2.6); };
  // The rectangle is 18 wide but starts at -1, so its centre stays at x = 8 while the two letters
  // get more room.
  g[26] = [](QPainter& p) { Text(p, QRectF(-1, 0, 18, 16), QStringLiteral("Aa"), 10, kInk); };
  // This and the next four codes differ in the blue span: middle with brackets, left, middle,
  // right and the full line.
  g[27] = [](QPainter& p) { TextBar(p, 8, 5, 11, true); };
  g[28] = [](QPainter& p) { TextBar(p, 8, 1, 7); };
  g[29] = [](QPainter& p) { TextBar(p, 8, 5, 11); };
  g[30] = [](QPainter& p) { TextBar(p, 8, 9, 15); };
  g[31] = [](QPainter& p) { TextBar(p, 8, 1, 15); };
  // Codes 32 to 36 are written at 12 pixels, so lengths shrink to three quarters: this triangle's
  // 9-unit top edge becomes 6.75 pixels.
  g[32] = [](QPainter& p) { Triangle(p, {3.5, 6}, {12.5, 6}, {8, 11}, kInk); };
  g[33] = [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(3.5 + i * 4.5, 11), 1.4, 1.4);
  };
  g[34] = [](QPainter& p) {
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(6, 2.5), QPointF(4.5, 13.5));
    p.drawLine(QPointF(11.5, 2.5), QPointF(10, 13.5));
    p.drawLine(QPointF(2.5, 6), QPointF(14, 6));
    p.drawLine(QPointF(2, 10), QPointF(13.5, 10));
  };
  g[35] = [](QPainter& p) { Calendar(p); };
  g[36] = [](QPainter& p) { Folder(p, false); };
  g[37] = [](QPainter& p) {
    p.setPen(Pen(kInk, 1.2));
    p.drawLine(QPointF(1.5, 2), QPointF(1.5, 14));
    p.drawLine(QPointF(14.5, 2), QPointF(14.5, 14));
    // Both arrows start in the middle and stop 1 unit short of the side lines at 1.5 and 14.5.
    Arrow(p, {8, 11}, {2.5, 11}, kBlue, 1.4, 3.4);
    Arrow(p, {8, 11}, {13.5, 11}, kBlue, 1.4, 3.4);
    Text(p, QRectF(3, 0, 10, 9), QStringLiteral("A"), 8, kInk);
  };
  g[38] = [](QPainter& p) {
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::FlatCap));
    const double widths[] = {12, 7, 12, 7};
    // Each line is centred on x = 8 by taking half its width to either side: 12 runs from 2 to 14,
    // and 7 from 4.5 to 11.5.
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(8 - widths[i] / 2, 3.5 + i * 3), QPointF(8 + widths[i] / 2, 3.5 + i * 3));
  };
  g[39] = [](QPainter& p) {
    p.setPen(Pen(kGreen.darker(120), 1.0));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.fillRect(QRectF(2, 3, 12, 2.5), kGreen);
    p.setPen(Pen(kGreen.lighter(130), 0.8));
    // Starting at 1 draws the inner lines alone, as the frame already has the outer ones. The step
    // of 4.33 is a third of the width 13; the 2.7 below is about a third of the 8 units left under
    // the header.
    for (int i = 1; i < 3; ++i) p.drawLine(QPointF(1.5 + i * 4.33, 5.5), QPointF(1.5 + i * 4.33, 13.5));
    for (int i = 1; i < 3; ++i) p.drawLine(QPointF(1.5, 5.5 + i * 2.7), QPointF(14.5, 5.5 + i * 2.7));
  };
  g[40] = [](QPainter& p) {
    Page(p, QRectF(1.5, 1.5, 8, 10));
    // Drawn second so that its white fill hides the part of the first sheet that lies behind it.
    Page(p, QRectF(6.5, 4.5, 8, 10));
    PageLines(p, 8, 12.5, 9, 3);
  };
  g[41] = [](QPainter& p) {
    p.setPen(Pen(QColor(150, 100, 40), 1.0));
    p.setBrush(QColor(200, 150, 80));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.2, 1.2);
    p.setBrush(kLightGrey);
    p.drawRect(QRectF(5.5, 1.5, 5, 2.5));
    p.setBrush(kPaper);
    p.setPen(Pen(kGrey, 0.8));
    p.drawRect(QRectF(4.5, 5.5, 7, 8));
  };
  g[42] = [](QPainter& p) {
    Page(p);
    // Top plus height is 13 for all three bars (9 + 4, 6 + 7, 8 + 5), which gives them a common
    // base line. Change both numbers together.
    p.fillRect(QRectF(5.5, 9, 1.8, 4), kBlue);
    p.fillRect(QRectF(8, 6, 1.8, 7), kGreen);
    p.fillRect(QRectF(10.5, 8, 1.8, 5), kRed);
  };
  g[43] = [](QPainter& p) { Plus(p, {8, 8}, 5.5, kGreen, 3.0); };
  g[44] = [](QPainter& p) {
    Page(p, QRectF(1.5, 1.5, 8, 10));
    Page(p, QRectF(4.5, 4.5, 8, 10));
    Plus(p, {12, 12}, 3, kGreen, 2.0);
  };
  g[45] = [](QPainter& p) {
    // Drawn upright around the origin and then turned by 45 degrees, which sends the tip from (0,
    // 7) to about (3, 13), at the lower left. The restore at the end puts the coordinate system
    // back.
    p.save();
    p.translate(8, 8);
    p.rotate(45);
    p.setPen(Pen(kInk, 0.8));
    p.setBrush(kYellow);
    p.drawRect(QRectF(-2, -7, 4, 10));
    p.setBrush(QColor(240, 140, 140));
    p.drawRect(QRectF(-2, -7.5, 4, 2));
    Triangle(p, {-2, 3}, {2, 3}, {0, 7}, QColor(230, 200, 160));
    Triangle(p, {-0.8, 5.4}, {0.8, 5.4}, {0, 7}, kInk);
    p.restore();
  };
  g[46] = [](QPainter& p) {
    p.setPen(Pen(kGrey.darker(130), 1.0));
    p.setBrush(kLightGrey);
    p.drawRect(QRectF(3.5, 4.5, 9, 10));
    p.drawRect(QRectF(2, 2.5, 12, 2));
    p.drawRect(QRectF(6, 1, 4, 1.5));
    p.setPen(Pen(kGrey.darker(130), 1.0));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(5.5 + i * 2.5, 6.5), QPointF(5.5 + i * 2.5, 12.5));
    Cross(p, {12, 12}, 2.4, kRed, 1.8);
  };
  g[47] = [](QPainter& p) {
    QPainterPath f;
    f.moveTo(1.5, 2.5);
    f.lineTo(14.5, 2.5);
    f.lineTo(9.5, 8.5);
    f.lineTo(9.5, 14);
    f.lineTo(6.5, 12.5);
    f.lineTo(6.5, 8.5);
    f.closeSubpath();
    p.setPen(Pen(kBlue.darker(140), 1.0));
    p.setBrush(QColor(120, 170, 230));
    p.drawPath(f);
  };
  g[48] = [](QPainter& p) {
    Arrow(p, {3.5, 1.5}, {3.5, 14.5}, kBlue, 1.6, 4);
    p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::FlatCap));
    const double lengths[] = {3, 5, 7};
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(7.5, 3.5 + i * 4.5), QPointF(7.5 + lengths[i], 3.5 + i * 4.5));
  };
  g[49] = [](QPainter& p) {
    p.setPen(Pen(kBlue.darker(150), 1.0));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.fillRect(QRectF(9.5, 2.5, 1.5, 3), kInk);
    p.setBrush(QColor(220, 220, 226));
    p.drawRect(QRectF(3.5, 9, 9, 5.5));
  };
  g[50] = [](QPainter& p) {
    Page(p);
    // Text comes first here because PageLines sets its own pen; the two lines at y = 4.5 and 6.5
    // stay above the text box, which starts at 7.
    Text(p, QRectF(3.5, 7, 10, 7), QStringLiteral("txt"), 5, kBlue);
    PageLines(p, 5.5, 10, 4.5, 2);
  };
  g[51] = [](QPainter& p) {
    Page(p, QRectF(1.5, 1.5, 9, 13));
    PageLines(p, 3.5, 8, 5, 4);
    Arrow(p, {8, 11.5}, {15, 11.5}, kBlue, 1.8, 3.6);
  };
  g[52] = [](QPainter& p) {
    Page(p);
    PageLines(p, 5.5, 11.5, 5, 2);
    Plus(p, {11, 11}, 3.4, kGreen, 2.2);
  };
  g[53] = [](QPainter& p) {
    p.setPen(Pen(QColor(170, 120, 20), 1.2));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(5, 5.5), 3.5, 3.5);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(4.3, 4.8), 1, 1);
    p.setPen(QPen(QColor(170, 120, 20), 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7.5, 8), QPointF(14, 14.5));
    p.drawLine(QPointF(11, 11.5), QPointF(12.8, 9.7));
    p.drawLine(QPointF(12.8, 13.2), QPointF(14.5, 11.5));
  };
  g[54] = [](QPainter& p) {
    p.setPen(QPen(kGrey.darker(130), 1.8));
    p.setBrush(Qt::NoBrush);
    // The upper half of an ellipse whose middle is at y = 6. The two short lines carry its ends on
    // to y = 7.5, where the body drawn afterwards begins.
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
    p.setPen(Pen(QColor(170, 120, 20), 1.0));
    p.setBrush(kYellow);
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7), 1, 1);
    p.fillRect(QRectF(7.2, 9.5, 1.6, 3), kInk);
  };
  g[55] = [](QPainter& p) {
    p.save();
    p.translate(8, 8);
    p.rotate(-40);
    p.setPen(Pen(kInk, 0.9));
    p.setBrush(QColor(240, 140, 160));
    p.drawRect(QRectF(-6, -3, 6, 6));
    p.setBrush(QColor(120, 160, 230));
    p.drawRect(QRectF(0, -3, 6, 6));
    // Restored before the last line, which would otherwise be tilted by the same 40 degrees.
    p.restore();
    p.setPen(Pen(kGrey, 1.0));
    p.drawLine(QPointF(1, 15), QPointF(15, 15));
  };
  g[56] = [](QPainter& p) {
    Page(p);
    p.fillRect(QRectF(1, 5, 9, 8), kBlue);
    Text(p, QRectF(1, 5, 9, 8), QStringLiteral("W"), 7, kPaper);
  };
  g[57] = [](QPainter& p) {
    Arrow(p, {2, 5}, {14.5, 5}, kBlue, 1.8, 4);
    Arrow(p, {14, 11}, {1.5, 11}, kGreen, 1.8, 4);
  };
  g[58] = [](QPainter& p) {
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
  };
  // The same drawing as code 35, written to another list: 35 goes to Images12 at index 3, this one
  // to ImageList at index 53.
  g[59] = [](QPainter& p) { Calendar(p); };
  g[60] = [](QPainter& p) { Person(p, {8, 9}, 1.2, kBlue); };
  g[61] = [](QPainter& p) { Envelope(p); };
  g[62] = [](QPainter& p) {
    p.setPen(Pen(kGreen.darker(130), 1.0));
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    Tick(p, kPaper, 1.8, {4.5, 8}, {7, 10.8}, {11.6, 5.2});
  };
  g[63] = [](QPainter& p) {
    // The order gives the depth: the second figure, slightly larger, is painted over the first.
    Person(p, {5.5, 9.5}, 0.95, kGreen);
    Person(p, {10.5, 9}, 1.05, kBlue);
  };
  g[64] = [](QPainter& p) {
    // The roof ends at y = 8 and the wall starts at 7.5, so the wall has to come second to cover
    // the overlap.
    Triangle(p, {8, 1.5}, {15, 8}, {1, 8}, kRed);
    p.setPen(Pen(kGrey.darker(130), 1.0));
    p.setBrush(QColor(240, 226, 190));
    p.drawRect(QRectF(3.5, 7.5, 9, 7));
    p.fillRect(QRectF(7, 10, 2.5, 4.5), QColor(150, 100, 40));
  };
  g[65] = [](QPainter& p) {
    p.setPen(QPen(kInk, 1.4));
    p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 15));
    p.setPen(Pen(kRed.darker(130), 0.8));
    p.setBrush(kRed);
    QPainterPath f;
    f.moveTo(4, 2);
    f.lineTo(14, 2);
    f.lineTo(11.5, 5.5);
    f.lineTo(14, 9);
    f.lineTo(4, 9);
    f.closeSubpath();
    p.drawPath(f);
  };
  g[66] = [](QPainter& p) {
    p.setPen(Pen(QColor(170, 120, 20), 1.0));
    p.setBrush(kYellow);
    QPainterPath bell;
    bell.moveTo(2, 12);
    bell.cubicTo(4.5, 10, 3, 2, 8, 2);
    bell.cubicTo(13, 2, 11.5, 10, 14, 12);
    bell.closeSubpath();
    p.drawPath(bell);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 13.5), 1.6, 1.6);
  };
  g[67] = [](QPainter& p) {
    p.setPen(Pen(kBlue.darker(150), 1.0));
    p.setBrush(kBlue);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.fillRect(QRectF(3, 12.5, 10, 1.5), kPaper);
    p.fillRect(QRectF(5, 4, 6, 2), kYellow);
  };
  // Codes 68 and 69 mirror each other about x = 8, as do 70 and 71: the bar at 3 to 5 becomes 11
  // to 13. Change them in pairs.
  g[68] = [](QPainter& p) {
    p.fillRect(QRectF(3, 3, 2, 10), kBlue);
    Triangle(p, {5.5, 8}, {12.5, 3}, {12.5, 13}, kBlue);
  };
  g[69] = [](QPainter& p) {
    p.fillRect(QRectF(11, 3, 2, 10), kBlue);
    Triangle(p, {10.5, 8}, {3.5, 3}, {3.5, 13}, kBlue);
  };
  g[70] = [](QPainter& p) { Triangle(p, {4, 8}, {12, 2.5}, {12, 13.5}, kBlue); };
  g[71] = [](QPainter& p) { Triangle(p, {12, 8}, {4, 2.5}, {4, 13.5}, kBlue); };
  g[72] = [](QPainter& p) {
    QPainterPath oct;
    for (int i = 0; i < 8; ++i) {
      // The offset of 22.5 degrees puts flat sides, not corners, at the top, bottom, left and
      // right. The first point is about (14.47, 10.68).
      const double a = (22.5 + i * 45) * M_PI / 180.0;
      const QPointF pt(8 + 7 * std::cos(a), 8 + 7 * std::sin(a));
      if (i == 0) oct.moveTo(pt);
      else oct.lineTo(pt);
    }
    oct.closeSubpath();
    p.setPen(Pen(kRed.darker(140), 1.0));
    p.setBrush(kRed);
    p.drawPath(oct);
    p.fillRect(QRectF(4, 7, 8, 2), kPaper);
  };
  g[73] = [](QPainter& p) {
    p.setPen(Pen(kBlue.darker(140), 1.0));
    p.setBrush(QColor(150, 190, 240));
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
    p.drawEllipse(QRectF(2.5, 10, 11, 4.5));
    p.drawEllipse(QRectF(2.5, 1.5, 11, 4.5));
    // This fill without an outline hides the inner strokes of the rectangle and the two ellipses,
    // so it has to follow them. The side edges are then drawn again to keep the contour closed.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3, 4, 10, 8.5));
    p.setPen(Pen(kBlue.darker(140), 1.0));
    p.drawLine(QPointF(2.5, 3.5), QPointF(2.5, 12.2));
    p.drawLine(QPointF(13.5, 3.5), QPointF(13.5, 12.2));
  };
  g[74] = [](QPainter& p) { Magnifier(p, {6.5, 6.5}, 4.2); };
  g[75] = [](QPainter& p) {
    p.setPen(Pen(kGrey.darker(120), 1.0));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.fillRect(QRectF(2, 3, 12, 2.5), kBlue);
    for (int i = 1; i < 3; ++i) p.drawLine(QPointF(1.5, 5.5 + i * 2.7), QPointF(14.5, 5.5 + i * 2.7));
    p.drawLine(QPointF(6, 5.5), QPointF(6, 13.5));
  };
  g[76] = [](QPainter& p) {
    p.setPen(Pen(kInk, 1.0));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.setPen(Pen(kRed, 1.6));
    // The curve is an open path, and a brush left set would fill the area under it.
    p.setBrush(Qt::NoBrush);
    QPainterPath line;
    line.moveTo(3, 12);
    line.lineTo(6.5, 7);
    line.lineTo(9.5, 10);
    line.lineTo(14, 3);
    p.drawPath(line);
  };
  g[77] = [](QPainter& p) {
    QPainterPath bolt;
    bolt.moveTo(9.5, 1);
    bolt.lineTo(3, 9);
    bolt.lineTo(7.5, 9);
    bolt.lineTo(6, 15);
    bolt.lineTo(13, 6.5);
    bolt.lineTo(8.5, 6.5);
    bolt.closeSubpath();
    p.setPen(Pen(QColor(190, 140, 10), 1.0));
    p.setBrush(kYellow);
    p.drawPath(bolt);
  };
  return g;
}

// A picture's target: the list, which is also the folder name, the index that names the file, and
// the side length in pixels.
struct TListPlace {
  const char* List;
  int Index;
  int Size;
};

// Where each code's picture lives (the same table the picture module reads).
TListPlace PlaceOf(int code) {
  // Together the branches give each code from 0 to 77 its own place: ImageList 0 to 70, Images12 0
  // to 5 and Images18 0. Two codes on one place would overwrite each other's file. For example, 26
  // gives 23 + 26 - 26 = 23 in ImageList, and 53 gives 47. Codes 0 to 22 reach the last line and
  // keep their number as index.
  if (code == 23) return {"Images18", 0, 18};
  if (code == 24) return {"ImageList", 45, 16};
  if (code == 25) return {"ImageList", 46, 16};
  if (code >= 26 && code <= 31) return {"ImageList", 23 + code - 26, 16};
  if (code >= 32 && code <= 36) return {"Images12", code - 32, 12};
  if (code >= 37 && code <= 52) return {"ImageList", 29 + code - 37, 16};
  if (code >= 53 && code <= 73) return {"ImageList", 47 + code - 53, 16};
  if (code == 74) return {"Images12", 5, 12};
  if (code >= 75 && code <= 77) return {"ImageList", 68 + code - 75, 16};
  return {"ImageList", code, 16};
}

}  // namespace

// Draws and saves the pictures in code order. Returns 2 without a folder argument, 1 at the first
// file that cannot be written, leaving the earlier ones in place, and 0 when all are saved.
int main(int argc, char** argv) {
  // Created before anything is drawn, since fonts need the application object. It also takes Qt's
  // own options out of argc and argv, so the check below sees what is left.
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: amb_make_pictures <pictures folder>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  for (const auto& [code, glyph] : CodeGlyphs()) {
    const TListPlace place = PlaceOf(code);
    QImage image(place.Size, place.Size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the background must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 16-unit drawing space onto the real size: factor 1 for 16 pixels, 1.125 for 18 and
    // 0.75 for 12.
    painter.scale(place.Size / 16.0, place.Size / 16.0);
    glyph(painter);
    // Ends the painting before the image is saved, so the painter no longer holds it.
    painter.end();
    const QString folder = QString::fromLatin1(place.List);
    // Does no harm when the folder exists. Its result is not looked at; a folder that could not be
    // made shows up as a failed save below.
    out.mkpath(folder);
    // The index is padded to two digits, so code 32 is written to Images12/00.png and code 26 to
    // ImageList/23.png.
    const QString path = out.filePath(QStringLiteral("%1/%2.png").arg(folder).arg(place.Index, 2, 10, QLatin1Char('0')));
    if (!image.save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
