/*
 * Turns the bands of a print form into page output: positions kept in screen pixels are converted
 * to printer pixels and replayed on a QPainter. PrintBand walks a panel's children and hands each
 * to the routine for its type, with the callbacks run before and after. Labels go on to
 * DrawTextInRect for wrapping and alignment and to DrawFrameLines for their borders. The
 * paintEvent methods draw the screen look separately, with Qt's own text layout. Dashed lines rely
 * on a pen position remembered per canvas, so CanvasMoveTo comes before DashedLineTo.
 */
#include "PrintPanel.h"
#include "Image.h"
#include "PreviewForm.h"
#include "Shape.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <cmath>

namespace {

int TextHeight(const QFontMetrics& fm) { return fm.height(); }
// Leading can be negative in some fonts; the clamp keeps wrapped lines from being set closer than
// the font height.
int LineHeight(const QFontMetrics& fm) { return fm.height() + qMax(0, fm.leading()); }

// Screen lines at the control's edges, the pen as it is.
void DrawScreenFrame(QPainter& p, int W, int H, const QPen& Pen, TAmbFrameTypes Frame) {
  if (!Frame)
    return;
  p.setPen(Pen);
  if (Frame & AmbFrTop)
    p.drawLine(0, 0, W - 1, 0);
  if (Frame & AmbFrBottom)
    p.drawLine(0, H - 1, W - 1, H - 1);
  if (Frame & AmbFrLeft)
    p.drawLine(0, 0, 0, H - 1);
  if (Frame & AmbFrRight)
    p.drawLine(W - 1, 0, W - 1, H - 1);
  // The middle row is (H + 1) / 2 - 1: row 19 for a height of 40, row 20 for 41, and row 0 for a
  // control one pixel high.
  if (Frame & AmbFrHorz)
    p.drawLine(0, (H + 1) / 2 - 1, W - 1, (H + 1) / 2 - 1);
  if (Frame & AmbFrVert)
    p.drawLine((W + 1) / 2 - 1, 0, (W + 1) / 2 - 1, H - 1);
}

// Where a frame's lines lie on paper. The bottom and right lines start where the last screen
// pixels start, as the screen draws them: a cell one pixel over its neighbour then draws its line
// exactly on the neighbour's. A line never reaches out of its control.
struct TFrameLines {
  TFrameLines(const QRect& Rect, int PenWidth)
      : Wy(ScreenToPrinterY(PenWidth)),
        Wx(ScreenToPrinterX(PenWidth)),
        Bottom(LastPixels(Rect.top(), Rect.height(), PenWidth, Wy, ScreenToPrinterY, PrinterToScreenY)),
        Right(LastPixels(Rect.left(), Rect.width(), PenWidth, Wx, ScreenToPrinterX, PrinterToScreenX)) {}
  static int LastPixels(int From, int Length, int PenWidth, int Width, int (*ToPrinter)(int), int (*ToScreen)(int)) {
    // At six printer pixels to a screen pixel, a cell from 0 to 120 with a pen of 1 ends at screen
    // 20, so its last line starts at screen 19, which is 114 on paper.
    const int end = From + Length;
    // The inner limit keeps the whole line width inside the far edge when rounding would push it
    // out; the outer one keeps the line at the near edge when the control is thinner than its
    // line.
    return qMax(From, qMin(ToPrinter(ToScreen(end) - PenWidth), end - Width));
  }
  // Members are initialised in the order they are declared, and Bottom and Right are computed from
  // Wy and Wx, so the widths must stay declared first.
  int Wy;
  int Wx;
  int Bottom;
  int Right;
};

// The control's rectangle on paper, each edge from its own place on screen: neighbours that meet
// on screen meet on paper, whatever the rounding of their widths.
QRect PrinterRect(const QWidget* Control, int BandTop, int BandLeft) {
  const int left = BandLeft + Control->x();
  const int top = BandTop + Control->y();
  // QRect built from two points includes both corners, hence the -1. A control at x 10 with width
  // 5 ends one pixel before the place its neighbour at 15 starts.
  return QRect(QPoint(ScreenToPrinterX(left), ScreenToPrinterY(top)),
               QPoint(ScreenToPrinterX(left + Control->width()) - 1, ScreenToPrinterY(top + Control->height()) - 1));
}

void PrintShape(QPainter* Canvas, TPrShape* Shape, int BandTop, int BandLeft) {
  DrawFrameLines(Canvas, PrinterRect(Shape, BandTop, BandLeft), Shape->Pen, Shape->Brush, Shape->FrameType);
}

// Pen width as set, in printer pixels; a shape as thin as its pen is a line along its edge.
void PrintPlatformShape(QPainter* Canvas, TShape* Shape, int BandTop, int BandLeft) {
  const QRect r = PrinterRect(Shape, BandTop, BandLeft);
  // The width is used in two ways: unconverted as the pen on paper, and as a screen size in the
  // comparisons with the shape's height and width below.
  const int penWidth = Shape->Pen().width();
  Canvas->save();
  Canvas->setPen(Shape->Pen());
  Canvas->setBrush(Shape->Brush());
  // Right and bottom are exclusive on paper.
  const QRect box = r.adjusted(0, 0, -1, -1);
  if (Shape->Shape() == stEllipse || Shape->Shape() == stCircle)
    Canvas->drawEllipse(box);
  else if (Shape->height() == penWidth)
    Canvas->drawLine(r.left(), r.top(), r.left() + r.width(), r.top());
  else if (Shape->width() == penWidth)
    Canvas->drawLine(r.left(), r.top(), r.left(), r.top() + r.height());
  else
    Canvas->drawRect(box);
  Canvas->restore();
}

void PrintImage(QPainter* Canvas, TImage* Image, int BandTop, int BandLeft) {
  if (Image->Picture().isNull())
    return;
  Canvas->save();
  // The picture is stretched to the control's rectangle on paper, usually many printer pixels for
  // each of its own, so it is scaled smoothly.
  Canvas->setRenderHint(QPainter::SmoothPixmapTransform);
  if (Image->Transparent())
    Canvas->setBrush(Qt::NoBrush);
  Canvas->drawPixmap(PrinterRect(Image, BandTop, BandLeft), Image->DrawnPicture());
  Canvas->restore();
}

// Hidden on purpose: a band that was never shown is still printable.
bool Printable(const QWidget* W) { return !(W->isHidden() && W->testAttribute(Qt::WA_WState_ExplicitShowHide)); }

// Shared by all canvases and keyed by the painter's address. A canvas without an entry reads as
// (0, 0), so set the position before drawing from it.
QHash<const QPainter*, QPoint>& PenPositions() {
  static QHash<const QPainter*, QPoint> positions;
  return positions;
}

}  // namespace

QFont PrintCanvasFont(const QFont& Font) {
  // A font has one size for both directions, so the lower resolution is taken when they differ;
  // the text then does not outgrow its box in either.
  const int resolution = qMin(PrinterPixelsPerInchX(), PrinterPixelsPerInchY());
  // Qt answers -1 for the point size of a font set in pixels. Such a font is scaled by resolution
  // instead: 16 pixels at 96 per inch become 100 at 600 per inch. Qt needs a pixel size above 0,
  // hence the floor of 1.
  if (Font.pointSizeF() > 0)
    return PrinterFont(Font, resolution);
  QFont f = Font;
  f.setPixelSize(qMax(1, MulDiv(Font.pixelSize(), resolution, ScreenPixelsPerInch())));
  return f;
}

// ---- TPrintPanel ----

TPrintPanel::TPrintPanel(QWidget* Parent) : QFrame(Parent), FQuerySource(std::make_unique<TDataSource>()) {
  resize(768, 40);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  // Needed for the white palette colour below to be painted. Background and box belong to the
  // screen only, as PrintBand draws nothing of the panel itself.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Child controls without a font of their own inherit this one, and labels print with the font
  // they have on screen.
  setFont(QFont(QStringLiteral("Times New Roman"), 10));
}

TPrintPanel::~TPrintPanel() = default;

void TPrintPanel::PrintAt(int Top, int Left) { PrintBand(PreviewPrinter()->GetCanvas(), this, Top, Left); }

void TPrintPanel::PrintBand(QPainter* Canvas, TPrintPanel* Panel, int Top, int Left) {
  if (!Panel || !Printable(Panel))
    return;
  PrinterNoOp();
  // Stored before BeforePrint so that the callback can read where the band goes. Changing them
  // there does not move this printing, which goes on with the parameters.
  Panel->PrintLeft = Left;
  Panel->PrintTop = Top;
  // Runs before the children are looked at, so the callback can still change captions, positions
  // or visibility for this printing.
  if (Panel->BeforePrint)
    Panel->BeforePrint(*Panel);
  // Direct children only, in the order of the list, so a later control covers an earlier one. The
  // loop walks the panel's own list: callbacks of labels run inside it and must not add or remove
  // children.
  for (QObject* child : Panel->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || !Printable(control))
      continue;
    // TPrCustomLabel and TPrShape declare no Q_OBJECT, so qobject_cast cannot tell them apart and
    // dynamic_cast is used. Controls of other types are passed over.
    if (auto* label = dynamic_cast<TPrCustomLabel*>(control))
      label->PrintLabel(Canvas, Top, Left);
    else if (auto* shape = dynamic_cast<TPrShape*>(control))
      PrintShape(Canvas, shape, Top, Left);
    else if (auto* platformShape = dynamic_cast<TShape*>(control))
      PrintPlatformShape(Canvas, platformShape, Top, Left);
    else if (auto* image = dynamic_cast<TImage*>(control))
      PrintImage(Canvas, image, Top, Left);
  }
  if (Panel->AfterPrint)
    Panel->AfterPrint(*Panel);
}

// ---- TPrCustomLabel ----

TPrCustomLabel::TPrCustomLabel(QWidget* Parent) : QWidget(Parent), FPen(Qt::black, 1), FBrush(Qt::white) {}

void TPrCustomLabel::SetPen(const QPen& Value) {
  FPen = Value;
  update();
}

void TPrCustomLabel::SetBrush(const QBrush& Value) {
  FBrush = Value;
  update();
}

void TPrCustomLabel::SetFrameType(TAmbFrameTypes Value) {
  FFrameType = Value;
  update();
}

void TPrCustomLabel::SetHMargin(int Value) {
  FHMargin = Value;
  // The margin counts towards the width of an auto-sized label and narrows the room for wrapping,
  // so the size is worked out again.
  AdjustBounds();
  update();
}

void TPrCustomLabel::SetVertical(bool Value) {
  FVertical = Value;
  // Vertical text has no automatic size. Switching back to horizontal does not turn auto-sizing on
  // again.
  if (Value)
    FAutoSize = false;
  update();
}

void TPrCustomLabel::SetByWord(bool Value) {
  FByWord = Value;
  AdjustBounds();
  update();
}

void TPrCustomLabel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  update();
}

void TPrCustomLabel::SetLayout(TTextLayout Value) {
  FLayout = Value;
  update();
}

void TPrCustomLabel::SetWordWrap(bool Value) {
  FWordWrap = Value;
  AdjustBounds();
  update();
}

void TPrCustomLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustBounds();
}

void TPrCustomLabel::SetTransparent(bool Value) {
  FTransparent = Value;
  update();
}

void TPrCustomLabel::SetColor(const QColor& Value) {
  FColor = Value;
  update();
}

// An auto-sized label takes the size of its text on screen.
void TPrCustomLabel::AdjustBounds() {
  if (!FAutoSize || FVertical)
    return;
  const QFontMetrics fm(font());
  const QString text = GetLabelText();
  if (FWordWrap) {
    // Wrapping keeps the label's width and changes only its height. WrapTextLines gives no lines
    // for a width of 0 or less, so margins wider than the label still leave 1 pixel.
    const QStringList lines = WrapTextLines(fm, text, FByWord, qMax(1, width() - 2 * FHMargin));
    resize(width(), qMax(1, int(lines.size())) * LineHeight(fm));
  } else {
    // Line breaks are measured as blanks, just as DrawTextInRect prints them when the label does
    // not wrap.
    resize(fm.horizontalAdvance(QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "))) + 2 * FHMargin,
           TextHeight(fm));
  }
}

void TPrCustomLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!FTransparent)
    p.fillRect(rect(), FColor);
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  const QString text = GetLabelText();
  if (FVertical) {
    p.save();
    // With the origin at the bottom left and a quarter turn to the left, the text runs upwards.
    // Its line length is then the label's height, so the rectangle below has the sides swapped.
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignLeft | Qt::AlignTop, text);
    p.restore();
  } else {
    int flags = FAlignment == taRightJustify ? Qt::AlignRight : FAlignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= FLayout == tlBottom ? Qt::AlignBottom : FLayout == tlCenter ? Qt::AlignVCenter : Qt::AlignTop;
    if (FWordWrap)
      flags |= Qt::TextWordWrap;
    p.drawText(rect().adjusted(FHMargin, 0, -FHMargin, 0), flags, text);
  }
  DrawScreenFrame(p, width(), height(), FPen, FFrameType);
}

void TPrCustomLabel::PrintLabel(QPainter* Canvas, int BandTop, int BandLeft) {
  // Comes before the rectangle and the text are read, so a caption set here is the one printed,
  // and a size changed by it counts.
  if (OnBeforePrint)
    OnBeforePrint(*this);
  // The text rectangle leaves out the side margins; the frame further down uses the full control.
  QRect r(QPoint(ScreenToPrinterX(BandLeft + x() + FHMargin), ScreenToPrinterY(BandTop + y())),
          QPoint(ScreenToPrinterX(BandLeft + x() + width() - FHMargin) - 1, ScreenToPrinterY(BandTop + y() + height()) - 1));
  Canvas->save();
  if (!FTransparent) {
    // The background stays inside the frame: the lines may be a neighbour's, printed before.
    const QRect outer = PrinterRect(this, BandTop, BandLeft);
    // A pen width of 0 counts as 1, as in DrawFrameLines, so the background stops exactly where
    // that method will put the lines. With a bottom line starting at 114, the fill ends at 113.
    const TFrameLines edges(outer, FPen.width() > 0 ? FPen.width() : 1);
    QRect inside = outer;
    if (FFrameType & AmbFrTop)
      inside.setTop(outer.top() + edges.Wy);
    if (FFrameType & AmbFrBottom)
      inside.setBottom(edges.Bottom - 1);
    if (FFrameType & AmbFrLeft)
      inside.setLeft(outer.left() + edges.Wx);
    if (FFrameType & AmbFrRight)
      inside.setRight(edges.Right - 1);
    Canvas->fillRect(r.intersected(inside), FColor);
  }
  // Must be set before the text is measured below, since the canvas metrics follow its current
  // font.
  Canvas->setFont(PrintCanvasFont(font()));
  Canvas->setPen(palette().color(QPalette::WindowText));
  const QString text = GetLabelText();
  if (FVertical) {
    // Set before the canvas is moved and turned, while r still means a place on the page.
    // Alignment and layout are not used for vertical text.
    Canvas->setClipRect(r);
    Canvas->translate(r.left(), r.bottom() + 1);
    Canvas->rotate(-90);
    Canvas->drawText(0, Canvas->fontMetrics().ascent(), text);
  } else {
    // Squeezing applies to a single line in a label of fixed size; an advance of 0 sends the other
    // labels down the normal path.
    const int advance = FFitWidth && !FWordWrap && !FAutoSize
                            ? Canvas->fontMetrics().horizontalAdvance(QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")))
                            : 0;
    if (r.width() > 0 && advance > r.width()) {
      // Squeezed sideways to the label's width: "1 800,00р" must not lose its thousands.
      Canvas->translate(r.left(), 0);
      Canvas->scale(qreal(r.width()) / advance, 1.0);
      // The rectangle is in squeezed coordinates: text 500 wide in a label of 400 is scaled by
      // 0.8, so a width of 500 covers exactly the 400 on paper. The text fills it, so it is simply
      // set to the left.
      QRect wide(0, r.top(), advance, r.height());
      DrawTextInRect(Canvas, wide, text, FByWord, false, false, false, FLayout, taLeftJustify);
    } else {
      // An auto-sized label was measured with the screen font. On paper it takes its width from
      // the printer font, so a slightly wider text is not clipped at the screen measure.
      DrawTextInRect(Canvas, r, text, FByWord, false, FAutoSize, FWordWrap, FLayout, FAlignment);
    }
  }
  // Ends the squeeze, rotation and clip before the frame is drawn, which needs plain page
  // coordinates. The frame comes last and so lies over background and text.
  Canvas->restore();
  DrawFrameLines(Canvas, PrinterRect(this, BandTop, BandLeft), FPen, FBrush, FFrameType);
  if (OnPrinted) {
    // The callback gets the whole control, side margins included, and not the area of the text.
    const QRect printed(QPoint(ScreenToPrinterX(BandLeft + x()), ScreenToPrinterY(BandTop + y())),
                        QPoint(ScreenToPrinterX(BandLeft + x() + width()) - 1, ScreenToPrinterY(BandTop + y() + height()) - 1));
    OnPrinted(*this, Canvas, printed);
  }
}

// ---- TprLabel, TprDBText ----

TprLabel::TprLabel(QWidget* Parent, const QString& Caption) : TPrCustomLabel(Parent), FCaption(Caption) {
  // The base constructor cannot do this: GetLabelText is still pure virtual there. Here it already
  // resolves to this class and the caption is set.
  AdjustBounds();
}

void TprLabel::SetCaption(const QString& Value) {
  FCaption = Value;
  AdjustBounds();
  update();
}

// Repaints the label on screen when the data set opens, closes or changes its record. Printing
// does not depend on it, as PrintLabel reads the field afresh.
class TprDBText::TLink : public TDataLink {
public:
  explicit TLink(TprDBText* Owner) : FOwner(Owner) {}
  void ActiveChanged() override { FOwner->update(); }
  void RecordChanged(TField*) override { FOwner->update(); }

private:
  TprDBText* FOwner;
};

TprDBText::TprDBText(QWidget* Parent) : TPrCustomLabel(Parent), FLink(std::make_unique<TLink>(this)) {
  // The label keeps its designed size while the text changes from record to record.
  SetAutoSize(false);
}

// Defined here, where TLink is complete, because the unique_ptr has to delete it.
TprDBText::~TprDBText() = default;

TDataSource* TprDBText::DataSource() const { return FLink->DataSource(); }

void TprDBText::SetDataSource(TDataSource* Value) { FLink->SetDataSource(Value); }

void TprDBText::SetDataField(const QString& Value) {
  FDataField = Value;
  update();
}

TField* TprDBText::Field() const {
  // Checked first, so the data set is not touched while the link is inactive. The field is looked
  // up by name at each call, so no field pointer is kept when the data set changes.
  if (!FLink->Active() || FDataField.isEmpty())
    return nullptr;
  return FLink->DataSet()->FindField(FDataField);
}

QString TprDBText::GetLabelText() const {
  const TField* field = Field();
  return field ? field->DisplayText() : QString();
}

// ---- TPrShape ----

TPrShape::TPrShape(QWidget* Parent) : QWidget(Parent) { resize(65, 65); }

void TPrShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawScreenFrame(p, width(), height(), Pen, FrameType);
}

// ---- drawing ----

void DrawFrameLines(QPainter* Canvas, const QRect& Rect, const QPen& Pen, const QBrush& Brush, TAmbFrameTypes Frame) {
  if (!Frame)
    return;
  Canvas->save();
  Canvas->setBrush(Brush);
  // Rounding of the line positions cannot put ink outside the control, where a neighbour may lie.
  Canvas->setClipRect(Rect);
  const int w = Pen.width() > 0 ? Pen.width() : 1;
  const int left = Rect.left();
  const int top = Rect.top();
  const int right = Rect.left() + Rect.width();
  const int bottom = Rect.top() + Rect.height();
  QPen pen = Pen;
  // Qt's default square cap would lengthen each line by half its width at both ends.
  pen.setCapStyle(Qt::FlatCap);
  // The width is set for each line because horizontal and vertical lines are converted with their
  // own resolution and may differ.
  auto line = [&](int Width, int X1, int Y1, int X2, int Y2) {
    pen.setWidth(Width);
    Canvas->setPen(pen);
    Canvas->drawLine(X1, Y1, X2, Y2);
  };
  const TFrameLines edges(Rect, w);
  const int wy = edges.Wy;
  const int wx = edges.Wx;
  const int bottomLine = edges.Bottom;
  const int rightLine = edges.Right;
  // Lines end at the outer edge of the lines across them: no piece stands past the frame.
  const int across = (Frame & AmbFrRight) ? rightLine + wx : right;
  // With a bottom line starting at 114 and 6 thick, the side lines end at 120 even if the control
  // reaches 121.
  const int down = (Frame & AmbFrBottom) ? bottomLine + wy : bottom;
  if (Frame & AmbFrTop)
    line(wy, left, top + wy / 2, across, top + wy / 2);
  if (Frame & AmbFrBottom)
    line(wy, left, bottomLine + wy / 2, across, bottomLine + wy / 2);
  if (Frame & AmbFrLeft)
    line(wx, left + wx / 2, top, left + wx / 2, down);
  if (Frame & AmbFrRight)
    line(wx, rightLine + wx / 2, top, rightLine + wx / 2, down);
  if (Frame & AmbFrHorz)
    line(wy, left, (top + bottom) / 2, across, (top + bottom) / 2);
  if (Frame & AmbFrVert)
    line(wx, (left + right) / 2, top, (left + right) / 2, down);
  Canvas->restore();
}

// Measures growing prefixes and cuts at the last blank that fitted; that blank is dropped. At 10
// per character and a width of 45, "aaa bbb ccc" gives "aaa" and leaves "bbb ccc". Rest is cleared
// first, so it must not be the same string as Line.
QString TakeFittingChunk(const QFontMetrics& Metrics, const QString& Line, bool ByWord, int Width, QString& Rest) {
  Rest.clear();
  if (Metrics.horizontalAdvance(Line) <= Width)
    return Line;
  int lastBlank = -1;
  int lastChar = -1;
  for (int i = 0; i < Line.size(); ++i) {
    const int upTo = Metrics.horizontalAdvance(Line.left(i + 1));
    if (Line[i] == QLatin1Char(' ')) {
      if (upTo >= Width) {
        const int cut = lastBlank >= 0 ? lastBlank : i;
        Rest = Line.mid(cut + 1);
        return Line.left(cut);
      }
      lastBlank = i;
      lastChar = i;
    } else if (!ByWord) {
      if (upTo > Width) {
        // Without ByWord at least one character is taken even if it is too wide, so the loop in
        // WrapTextLines gets on.
        const int cut = lastChar >= 0 ? lastChar + 1 : i + 1;
        Rest = Line.mid(cut);
        return Line.left(cut);
      }
      lastChar = i;
    }
  }
  // Reached with ByWord when the overflow lies in the last word; that word goes to Rest.
  if (lastBlank >= 0) {
    Rest = Line.mid(lastBlank + 1);
    return Line.left(lastBlank);
  }
  // A single word wider than Width is returned whole and sticks out rather than being broken.
  return Line;
}

QStringList WrapTextLines(const QFontMetrics& Metrics, const QString& Text, bool ByWord, int Width) {
  QStringList out;
  if (Width <= 0)
    return out;
  QString text = Text;
  // Pairs are replaced before single carriage returns; the other way round, each pair would become
  // two line breaks.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    QString line = raw.trimmed();
    // An empty line is kept as an entry, so it still takes up its height in the layout.
    if (line.isEmpty()) {
      out << QString();
      continue;
    }
    while (!line.isEmpty()) {
      QString rest;
      out << TakeFittingChunk(Metrics, line, ByWord, Width, rest);
      line = rest;
    }
  }
  return out;
}

void DrawTextInRect(QPainter* Canvas, QRect& Rect, const QString& Text, bool ByWord, bool AutoHeight, bool AutoWidth,
                    bool WordWrap, TTextLayout Layout, TAlignment Alignment) {
  QString text = Text;
  if (!WordWrap)
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  const QFontMetrics fm = Canvas->fontMetrics();
  const int lineHeight = LineHeight(fm);

  int width = Rect.width();
  if (AutoWidth && WordWrap) {
    width = 0;
    for (const QString& line : WrapTextLines(fm, text, ByWord, Rect.width()))
      width = qMax(width, fm.horizontalAdvance(line));
  } else if (AutoWidth) {
    width = fm.horizontalAdvance(text);
  }
  const QStringList lines = WordWrap ? WrapTextLines(fm, text, ByWord, width) : QStringList{text};
  int height = Rect.height();
  if (AutoHeight) {
    height = WordWrap ? 0 : TextHeight(fm);
    if (WordWrap)
      for (int i = 0; i < lines.size(); ++i)
        height += TextHeight(fm);
  }

  // Right and bottom stay exclusive edges, as the layout arithmetic counts them.
  int left = Rect.left();
  int right = Rect.left() + Rect.width();
  // The given rectangle is the anchor: right alignment holds its right edge and centring its
  // middle. From 100 to 300 with a text width of 120, centring gives 140 to 260.
  if (Alignment == taRightJustify) {
    left = right - width;
  } else if (Alignment == taCenter) {
    const int middle = (left + right) / 2;
    left = middle - width / 2;
    right = left + width;
  } else {
    right = left + width;
  }
  const int top = Rect.top();
  const int bottom = top + height;
  // The caller gets the new rectangle, and the lines below are clipped to it.
  Rect = QRect(QPoint(left, top), QSize(width, height));

  auto drawLine = [&](const QString& Line, int LineTop, bool FromBottom, const QRect& Clip) {
    const int advance = fm.horizontalAdvance(Line);
    int x = left;
    if (Alignment == taRightJustify)
      x = right - advance;
    else if (Alignment == taCenter)
      x = (left + right) / 2 - advance / 2;
    Canvas->save();
    Canvas->setClipRect(Clip);
    // drawText takes the baseline. With FromBottom, LineTop is in fact the line's lower edge, so
    // the descent is subtracted instead of the ascent added.
    Canvas->drawText(x, FromBottom ? LineTop - fm.descent() : LineTop + fm.ascent(), Line);
    Canvas->restore();
  };

  if (WordWrap) {
    const int count = int(lines.size());
    if (Layout == tlBottom) {
      // Works upwards from the last line, so when the text is too tall it is the first lines that
      // are lost.
      for (int i = count - 1; i >= 0; --i) {
        const int lineBottom = bottom - (count - 1 - i) * lineHeight;
        if (lineBottom <= top)
          break;
        const QRect clip = QRect(QPoint(left, lineBottom - lineHeight), QPoint(right - 1, lineBottom - 1)) & Rect;
        if (!clip.isEmpty())
          drawLine(lines[i], lineBottom, true, clip);
      }
    } else {
      // Text taller than the room starts above it: three lines of 40 in a height of 100 start at
      // top - 10, and the clip cuts both ends alike.
      const int first = Layout == tlCenter ? top + (height - count * lineHeight) / 2 : top;
      for (int i = 0; i < count; ++i) {
        const int lineTop = first + i * lineHeight;
        if (lineTop >= bottom)
          break;
        const QRect clip = QRect(QPoint(left, lineTop), QPoint(right - 1, lineTop + lineHeight - 1)) & Rect;
        if (!clip.isEmpty())
          drawLine(lines[i], lineTop, false, clip);
      }
    }
  } else if (Layout == tlBottom) {
    drawLine(text, bottom, true, Rect);
  } else {
    drawLine(text, Layout == tlCenter ? top + (height - lineHeight) / 2 : top, false, Rect);
  }
}

void CanvasMoveTo(QPainter* Canvas, int X, int Y) { PenPositions().insert(Canvas, QPoint(X, Y)); }

QPoint CanvasPenPos(QPainter* Canvas) { return PenPositions().value(Canvas); }

void DashedLineTo(int X, int Y, int PenWidth) {
  QPainter* canvas = PreviewPrinter()->GetCanvas();
  const QPen saved = canvas->pen();
  QPen pen = saved;
  pen.setWidth(PenWidth);
  pen.setCapStyle(Qt::FlatCap);
  canvas->setPen(pen);
  QPoint at = CanvasPenPos(canvas);
  // With no distance to go the length would be 0 and the direction a division by it.
  if (at != QPoint(X, Y)) {
    const double dx = X - at.x();
    const double dy = Y - at.y();
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    const double dash = 20.0 * PenWidth;
    const double gap = 10.0 * PenWidth;
    // The end counts as reached as soon as one axis gets there, since rounded steps seldom hit the
    // point exactly.
    auto passed = [&](const QPoint& P) {
      return (dx > 0 && P.x() >= X) || (dx < 0 && P.x() <= X) || (dy > 0 && P.y() >= Y) || (dy < 0 && P.y() <= Y);
    };
    // A pen width of 0 would never move on.
    const bool moves = qRound(dash + gap) > 0;
    // Tested before each dash, so the last one is drawn whole. With a pen of 3 the step is 60
    // drawn and 30 skipped: from 0 to 1000 the last dash starts at 990 and ends at 1050.
    while (moves && !passed(at)) {
      const QPoint end(at.x() + qRound(ux * dash), at.y() + qRound(uy * dash));
      canvas->drawLine(at, end);
      at = QPoint(end.x() + qRound(ux * gap), end.y() + qRound(uy * gap));
    }
    // The stored position is where the next dash would begin, not (X, Y).
    CanvasMoveTo(canvas, at.x(), at.y());
  }
  canvas->setPen(saved);
}

int DrawCutLine(int Inset) {
  TPrinterPreview* printer = PreviewPrinter();
  const int lineY = printer->GetPageHeight() / 2 + CutLineGapY();
  QPainter* canvas = printer->GetCanvas();
  canvas->save();
  canvas->setPen(QPen(Qt::black));
  // DashedLineTo starts from this stored position, on the same canvas of the global printer.
  CanvasMoveTo(canvas, Inset, lineY);
  DashedLineTo(printer->GetPageWidth() - Inset, lineY, 3);
  canvas->restore();
  return lineY;
}

void TakeFittingText(QPainter* Canvas, QString& Text, int MaxWidth, QString& Line) {
  if (Text.isEmpty() || MaxWidth <= 0) {
    Line.clear();
    return;
  }
  static const QString breaks = QStringLiteral(" -/.,\\:;?!~&*=+)");
  const QFontMetrics fm = Canvas->fontMetrics();
  Line = Text;
  bool cut = false;
  while (fm.horizontalAdvance(Line) > MaxWidth) {
    int at = -1;
    // Starts before the last character, so that a line already ending in a break character gets
    // shorter on the next pass. The break character stays on the line: "ab-cd" is cut into "ab-"
    // and "cd".
    for (int i = int(Line.size()) - 2; i >= 0; --i)
      if (breaks.contains(Line[i])) {
        at = i;
        break;
      }
    // With no place to break, the line loses one character at a time.
    const int keep = at >= 0 ? at + 1 : int(Line.size()) - 1;
    if (keep <= 1)
      break;
    Line = Line.left(keep);
    cut = true;
  }
  Text = cut ? Text.mid(Line.size()) : QString();
  int blanks = 0;
  while (blanks < Text.size() && Text[blanks] == QLatin1Char(' '))
    ++blanks;
  // Blanks at the cut are dropped so that the next line does not start with them.
  Text = Text.mid(blanks);
}

void SplitTextToLabels(const QList<TprLabel*>& Labels, const QString& Text) {
  QString rest = Text;
  for (int i = 0; i < Labels.size(); ++i) {
    TprLabel* label = Labels[i];
    // The last label gets what remains whether it fits or not; with a single label that is the
    // whole text.
    if (i == Labels.size() - 1) {
      label->SetCaption(rest);
      break;
    }
    QPainter* canvas = PreviewPrinter()->GetCanvas();
    // The text is measured in the label's printer font. The canvas keeps this font afterwards.
    canvas->setFont(PrintCanvasFont(label->font()));
    QString line;
    TakeFittingText(canvas, rest, ScreenToPrinterX(label->width()), line);
    // Once the text is used up, the labels in between get an empty caption, which clears what they
    // showed before.
    label->SetCaption(line);
  }
}
