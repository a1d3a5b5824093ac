/*
 * Prints bands of labels, data texts, shapes and images into recorded pages and compares what each
 * page holds with coordinates worked out by hand. The fixture puts its own preview box in place of
 * the global preview printer, so code that draws through that global lands on a page the test can
 * read. Most tests build a band, print it with PrintOne and search the list of drawn items; the
 * wrapping and text layout tests call the helper functions directly. The expected numbers rest on
 * 600 dpi paper and a 96 dpi screen, which makes one screen pixel 6.25 printer pixels.
 */
#include "AmbPreviewBox.h"
#include "Image.h"
#include "MTable.h"
#include "PreviewForm.h"
#include "PrintPanel.h"
#include "PrintTestSupport.h"
#include "Shape.h"

#include <QtGui/QFontMetrics>

using namespace prtest;

namespace {

// The size is given in pixels, not points, so the printer size follows from the scale alone: 13 *
// 6.25 = 81.25, which becomes 81.
QFont PixelFont(int Pixels) {
  QFont f(QStringLiteral("Times New Roman"));
  f.setPixelSize(Pixels);
  return f;
}

// Straight lines (a filled background is a shape with an area).
QList<TDrawn> Lines(const QList<TDrawn>& Items) {
  QList<TDrawn> out;
  for (const TDrawn& d : Items)
    if ((d.Kind == QLatin1String("line") || d.Kind == QLatin1String("shape")) &&
        (d.Bounds.width() == 0 || d.Bounds.height() == 0))
      out << d;
  return out;
}

// The global printer is a box of its own (no window), at the default 600 dpi geometry.
class PrintPanelTest : public ::testing::Test {
protected:
  // The printer selection and orientation are global, so they are set again before each test; the
  // coordinates expected below hold only for this geometry. The replaced printer is kept to be put
  // back in TearDown.
  void SetUp() override {
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
  }
  // Runs before the fixture's members are destroyed, so the global never points to the printer of
  // a box that is already gone.
  void TearDown() override { ReplacePreviewPrinter(FPrevious); }
  TPrinterPreview& P() { return *Box.Printer(); }
  // Prints the band at (Top, Left) screen pixels as a one-page job; what the page holds.
  QList<TDrawn> PrintOne(TPrintPanel& Band, int Top, int Left) {
    // Each call starts a new job, and page 0 then holds only this print; tests that print several
    // times rely on it. The band takes Top before Left, the reverse of Qt's x, y order.
    P().BeginDoc();
    Band.PrintAt(Top, Left);
    P().EndDoc();
    return Walk(P().GetPagePicture(0));
  }
  TFakePrinterBackend None;
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
};

TEST_F(PrintPanelTest, BandReplaysLabelsDataTextsAndShapesInPrinterPixels) {
  // Everything below is computed with 600 / 96 = 6.25, so another screen resolution would make the
  // later failures meaningless; hence an assertion that stops the test.
  ASSERT_EQ(ScreenPixelsPerInch(), 96);
  TMTable table;
  table.CreateField(QStringLiteral("Name"), ftString, 40);
  table.Open();
  table.AppendRecord({Variant(QStringLiteral("ООО Ромашка"))});
  TDataSource source(&table);

  TPrintPanel band;
  EXPECT_EQ(band.size(), QSize(768, 40));
  auto* caption = new TprLabel(&band, QStringLiteral("Получатель"));
  caption->setFont(PixelFont(13));
  caption->setGeometry(10, 5, 200, 20);
  auto* name = new TprDBText(&band);
  name->setFont(PixelFont(13));
  name->setGeometry(300, 5, 300, 20);
  name->SetHMargin(4);
  name->SetAlignment(taRightJustify);
  name->SetDataSource(&source);
  name->SetDataField(QStringLiteral("Name"));
  // With no data source this control adds no text to the page: the list of texts expected below
  // has two entries, the caption and the bound name.
  auto* unbound = new TprDBText(&band);
  unbound->setGeometry(620, 5, 100, 20);
  auto* hidden = new TprLabel(&band, QStringLiteral("Скрытая"));
  hidden->setGeometry(10, 25, 100, 12);
  hidden->hide();
  auto* shape = new TPrShape(&band);
  shape->setGeometry(0, 30, 768, 10);
  int before = 0, after = 0;
  // The caption changes while the job is already running. The page must hold the text with the
  // colon, which proves that the event fires before the labels are drawn.
  band.BeforePrint = [&](TPrintPanel&) {
    ++before;
    caption->SetCaption(QStringLiteral("Получатель:"));
  };
  band.AfterPrint = [&](TPrintPanel&) { ++after; };
  QRect printedRect;
  // The handler receives the rectangle of the whole control in printer pixels, not that of the
  // text inside it.
  name->OnPrinted = [&](TPrCustomLabel&, QPainter*, const QRect& R) { printedRect = R; };

  const QList<TDrawn> page = PrintOne(band, 100, 20);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(band.PrintTop, 100);
  EXPECT_EQ(band.PrintLeft, 20);
  EXPECT_EQ(Texts(page), (QStringList{QStringLiteral("Получатель:"), QStringLiteral("ООО Ромашка")}));

  const QFont printerFont = PrintCanvasFont(PixelFont(13));
  EXPECT_EQ(printerFont.pixelSize(), 81);
  // Positions are measured with the printer font of 81 pixels; the advance of the 13 pixel screen
  // font multiplied by 6.25 could differ through rounding.
  const QFontMetrics fm(printerFont);
  // Left: (20 + 10) * 600 / 96; top: (100 + 5) * 600 / 96 rounded, then the text's ascent.
  auto first = FindText(page, QStringLiteral("Получатель:"));
  EXPECT_PRED2(Near, first->At, QPointF(188, 656 + fm.ascent()));
  EXPECT_EQ(first->PixelSize, 81);
  // Right-aligned inside the margin: right edge (20 + 300 + 300 - 4) * 600 / 96 = 3850.
  auto second = FindText(page, QStringLiteral("ООО Ромашка"));
  EXPECT_PRED2(Near, second->At, QPointF(3850 - fm.horizontalAdvance(QStringLiteral("ООО Ромашка")), 656 + fm.ascent()));
  // Left is (20 + 300) * 6.25 = 2000 and right (20 + 600) * 6.25 = 3875; bottom is (100 + 25) *
  // 6.25 = 781.25, rounded to 781. QRect built from two points includes both corners, so the last
  // pixel is 3874, 780.
  EXPECT_EQ(printedRect, QRect(QPoint(2000, 656), QPoint(3874, 780)));

  // The shape draws its middle line, 6 printer pixels thick, through the middle of its rectangle.
  const QList<TDrawn> lines = Lines(page);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].Bounds.top(), (813 + 875) / 2);
  EXPECT_EQ(lines[0].PenWidth, 6);

  // A hidden band prints nothing and fires nothing.
  band.hide();
  EXPECT_TRUE(Texts(PrintOne(band, 0, 0)).isEmpty());
  EXPECT_EQ(before, 1);
}

// Filled or outlined areas: rectangles, which a wide pen turns into paths.
QList<TDrawn> Areas(const QList<TDrawn>& Items) {
  // The counterpart of Lines: a shape with area on both axes counts here, one with a zero side
  // counts there, and none counts in both.
  QList<TDrawn> out;
  for (const TDrawn& d : Items)
    if ((d.Kind == QLatin1String("rect") || d.Kind == QLatin1String("shape")) && d.Bounds.width() > 0 &&
        d.Bounds.height() > 0)
      out << d;
  return out;
}

TEST_F(PrintPanelTest, PlatformShapesAndImagesAtTheirPrinterRectangles) {
  // A band at (100, 20) screen pixels; at 600 dpi a screen pixel is 6.25 printer pixels.
  TPrintPanel band;
  // The band is the parent and owns each shape. The order of creation matters, because the drawn
  // items are matched to the expected rows by index.
  auto shape = [&](TShapeType Type, QRect Geometry, int PenWidth, QColor Brush = Qt::white) {
    auto* s = new TShape(&band);
    s->SetShape(Type);
    s->setGeometry(Geometry);
    s->SetPen(QPen(Qt::black, PenWidth));
    s->SetBrush(Brush);
    return s;
  };
  shape(stRectangle, QRect(10, 30, 300, 2), 2);            // as high as its pen: a line along its top
  shape(stRectangle, QRect(400, 0, 1, 40), 1);             // as wide as its pen: a line down its left
  shape(stCircle, QRect(500, 0, 60, 60), 3, Qt::blue);     // an ellipse with its brush
  shape(stRoundRect, QRect(600, 0, 100, 30), 4, Qt::gray);  // anything else: a rectangle
  shape(stEllipse, QRect(0, 0, 10, 10), 1)->hide();
  auto* image = new TImage(&band);
  image->setGeometry(700, 4, 60, 40);
  QPixmap picture(30, 20);
  picture.fill(Qt::red);
  image->SetPicture(picture);

  const QList<TDrawn> page = PrintOne(band, 100, 20);
  // Lines and the picture span their full scaled size, while the ellipse and the rectangle end one
  // pixel short: the circle is 60 * 6.25 = 375 wide and is expected as 374. Its left edge is (20 +
  // 500) * 6.25 = 3250. Pen widths are not scaled here, unlike those of label frames.
  struct Row {
    const char* Name;
    const char* Kind;
    QRectF Bounds;
    qreal PenWidth;
    QColor Brush;
  } rows[] = {
      {"horizontal line", "line", QRectF(QPointF(188, 813), QPointF(188 + 1875, 813)), 2, {}},
      {"vertical line", "line", QRectF(QPointF(2625, 625), QPointF(2625, 625 + 250)), 1, {}},
      {"circle", "ellipse", QRectF(3250, 625, 374, 374), 3, Qt::blue},
      {"round rectangle", "rect", QRectF(3875, 625, 624, 187), 4, Qt::gray},
      {"picture stretched", "pixmap", QRectF(4500, 650, 375, 250), 0, {}},
  };
  QList<TDrawn> drawn;
  for (const TDrawn& d : page)
    if (d.Kind != QLatin1String("text"))
      drawn << d;
  // Has to stop the test on a mismatch, since the loop below indexes rows by the position of the
  // drawn item.
  ASSERT_EQ(drawn.size(), int(std::size(rows))) << "the hidden shape prints nothing";
  for (int i = 0; i < drawn.size(); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.Name);
    // A pen wider than a pixel makes lines and rectangles paths.
    const QString kind = drawn[i].Kind == QLatin1String("shape") && QLatin1String(r.Kind) != QLatin1String("ellipse")
                             ? QLatin1String(r.Kind)
                             : drawn[i].Kind;
    EXPECT_EQ(kind, QLatin1String(r.Kind));
    EXPECT_EQ(drawn[i].Bounds, r.Bounds);
    if (drawn[i].Kind != QLatin1String("pixmap")) {
      EXPECT_EQ(drawn[i].PenWidth, r.PenWidth) << "pen width as set, in printer pixels";
    }
    // A default QColor is invalid and marks a row that makes no claim about the brush.
    if (r.Brush.isValid()) {
      EXPECT_EQ(drawn[i].BrushColor, r.Brush);
    }
  }
}

TEST_F(PrintPanelTest, TransparentPictureLosesItsCornerColour) {
  QImage scan(20, 10, QImage::Format_RGB32);
  scan.fill(Qt::white);
  scan.setPixel(5, 5, qRgb(0, 0, 200));
  TImage image;
  image.SetPicture(QPixmap::fromImage(scan));
  EXPECT_FALSE(image.DrawnPicture().hasAlphaChannel()) << "opaque unless transparent";
  image.SetTransparent(true);
  // Two different corners are probed as well as the one blue pixel: the white must turn
  // transparent while every other colour keeps its value and full opacity.
  const QImage drawn = image.DrawnPicture().toImage();
  EXPECT_EQ(qAlpha(drawn.pixel(0, 9)), 0);
  EXPECT_EQ(qAlpha(drawn.pixel(19, 0)), 0);
  EXPECT_EQ(drawn.pixel(5, 5), qRgb(0, 0, 200));
}

TEST_F(PrintPanelTest, TransparentLabelShowsItsTextOverWhatLiesBelow) {
  TPrintPanel band;
  auto* ground = new TShape(&band);
  ground->setGeometry(0, 0, 300, 40);
  ground->SetBrush(Qt::lightGray);
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    auto* label = new TprLabel(&band, QStringLiteral("Печать"));
    label->setFont(PixelFont(13));
    label->setGeometry(10, 10, 200, 20);
    label->SetTransparent(transparent);
    const QList<TDrawn> page = PrintOne(band, 0, 0);
    EXPECT_EQ(Texts(page), QStringList{QStringLiteral("Печать")});
    // The ground's rectangle, and for the opaque label its white fill over it.
    const QList<TDrawn> rects = Areas(page);
    ASSERT_EQ(rects.size(), transparent ? 1 : 2);
    EXPECT_EQ(rects[0].BrushColor, QColor(Qt::lightGray));
    if (!transparent) {
      EXPECT_EQ(rects[1].BrushColor, QColor(Qt::white));
    }
    // Deleting the child takes it off the band. Left in place, it would print again in the second
    // pass and the page would hold the text twice.
    delete label;
  }
}

TEST_F(PrintPanelTest, VerticalLabelRunsUpFromItsBottomLeftCorner) {
  TPrintPanel band;
  auto* label = new TprLabel(&band, QStringLiteral("Подпись"));
  label->setFont(PixelFont(13));
  label->SetAutoSize(true);
  label->SetVertical(true);
  EXPECT_FALSE(label->AutoSize()) << "vertical text sizes itself no more";
  // In printer pixels the left edge is 96 * 6.25 = 600 and the bottom 192 * 6.25 = 1200, where the
  // text begins and from where it runs upwards.
  label->setGeometry(96, 0, 20, 192);
  const QList<TDrawn> page = PrintOne(band, 0, 0);
  ASSERT_EQ(Texts(page), QStringList{QStringLiteral("Подпись")});
  const QFontMetrics fm(PrintCanvasFont(PixelFont(13)));
  // Rotated a quarter turn: the base line stands an ascent right of the left edge.
  EXPECT_PRED2(Near, FindText(page, QStringLiteral("Подпись"))->At, QPointF(600 + fm.ascent(), 1200));
}

TEST_F(PrintPanelTest, FrameLinesLieInsideTheControlAtPrinterPenWidth) {
  // Control at (0, 0) of a band at (0, 0): 96 x 48 screen pixels = 600 x 300 printer pixels.
  struct Row {
    // A line is moved in by half its pen so that the stroke stays within the control. Pen 1
    // becomes 6 pixels and lies 3 from the edge: 300 - 3 = 297. Pen 2 becomes 12.5, rounded to 13,
    // and lies 7 from the bottom: 300 - 7 = 293, so the stroke ends at 299.5.
    const char* Name;
    TAmbFrameTypes Frame;
    int PenWidth;
    QLineF Line;
    int Width;
  } rows[] = {
      {"top", AmbFrTop, 1, QLineF(0, 3, 600, 3), 6},
      {"bottom", AmbFrBottom, 1, QLineF(0, 297, 600, 297), 6},
      {"left", AmbFrLeft, 1, QLineF(3, 0, 3, 300), 6},
      {"right", AmbFrRight, 1, QLineF(597, 0, 597, 300), 6},
      {"horz", AmbFrHorz, 1, QLineF(0, 150, 600, 150), 6},
      {"vert", AmbFrVert, 1, QLineF(300, 0, 300, 300), 6},
      {"zero pen counts as one", AmbFrTop, 0, QLineF(0, 3, 600, 3), 6},
      {"pen 2", AmbFrBottom, 2, QLineF(0, 293, 600, 293), 13},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TPrintPanel band;
    // The empty caption leaves the frame as the only thing that can yield a line.
    auto* label = new TprLabel(&band, QString());
    label->SetAutoSize(false);
    label->setGeometry(0, 0, 96, 48);
    label->SetFrameType(r.Frame);
    label->SetPen(QPen(Qt::black, r.PenWidth));
    const QList<TDrawn> lines = Lines(PrintOne(band, 0, 0));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].Bounds, QRectF(r.Line.p1(), r.Line.p2()));
    EXPECT_EQ(lines[0].PenWidth, r.Width);
  }
  TPrintPanel band;
  auto* label = new TprLabel(&band, QString());
  label->SetFrameType(AmbFrTop | AmbFrBottom);
  label->setGeometry(0, 0, 96, 48);
  EXPECT_EQ(Lines(PrintOne(band, 0, 0)).size(), 2);
}

TEST_F(PrintPanelTest, WrapCutsAtBlanksOrAnyCharacter) {
  const QFont font = PixelFont(60);
  const QFontMetrics fm(font);
  auto w = [&](const char* s) { return fm.horizontalAdvance(QString::fromUtf8(s)); };
  // The same width gives different results depending on what follows: "alpha beta" is taken whole
  // when it is the entire text, but with " gamma" after it the first line is only "alpha". An
  // empty source line yields an empty string, blanks around a line are dropped, and a width of 0
  // yields no lines at all.
  struct Row {
    const char* Name;
    const char* Text;
    bool ByWord;
    int Width;
    QStringList Lines;
  } rows[] = {
      {"fits whole", "alpha beta", true, w("alpha beta"), {"alpha beta"}},
      {"last word overflows", "alpha beta gamma", true, w("alpha beta ") + 1, {"alpha beta", "gamma"}},
      {"a blank reaching the width ends before the blank that fitted", "alpha beta gamma", true, w("alpha beta"),
       {"alpha", "beta", "gamma"}},
      {"a long word stays whole by word", "xxxxxxxxxx yy", true, w("xxxx") + 1, {"xxxxxxxxxx", "yy"}},
      {"without by word a long word is cut", "xxxxxxxxxx", false, w("xxxx") + 1, {"xxxx", "xxxx", "xx"}},
      {"line breaks and empty lines", "a\r\n\r\n  b  ", true, w("abc"), {"a", "", "b"}},
      {"no width", "a b", true, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(WrapTextLines(fm, QString::fromUtf8(r.Text), r.ByWord, r.Width), r.Lines);
  }
}

TEST_F(PrintPanelTest, WrappedTextStacksByLayoutAndAlignment) {
  const QFont font = PixelFont(60);
  const QFontMetrics fm(font);
  const int lineHeight = fm.height() + qMax(0, fm.leading());
  const QString text = QStringLiteral("один два три");
  // Room for the first word and its blank but not for two words, so the text breaks into exactly
  // three lines.
  const int width = fm.horizontalAdvance(QStringLiteral("один ")) + 1;
  struct Row {
    const char* Name;
    TTextLayout Layout;
    TAlignment Alignment;
  } rows[] = {{"top left", tlTop, taLeftJustify},
              {"bottom right", tlBottom, taRightJustify},
              {"centre centre", tlCenter, taCenter}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    QPicture picture;
    QRect rect(1000, 2000, width, 600);
    {
      // The painter lives only in this block, because it must finish recording before Walk reads
      // the picture.
      QPainter canvas(&picture);
      canvas.setFont(font);
      DrawTextInRect(&canvas, rect, text, true, false, false, true, r.Layout, r.Alignment);
    }
    const QList<TDrawn> items = Walk(picture);
    const QStringList lines{QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")};
    QStringList drawn = Texts(items);
    // Layout bottom draws the last line first.
    if (r.Layout == tlBottom)
      std::reverse(drawn.begin(), drawn.end());
    ASSERT_EQ(drawn, lines);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // Each line is aligned by its own advance, not by that of the widest line.
      const int advance = fm.horizontalAdvance(lines[i]);
      const int x = r.Alignment == taLeftJustify ? 1000 : r.Alignment == taRightJustify ? 1000 + width - advance
                                                                                         : 1000 + width / 2 - advance / 2;
      int baseline = 2000 + i * lineHeight + fm.ascent();
      if (r.Layout == tlBottom)
        baseline = 2600 - (2 - i) * lineHeight - fm.descent();
      // The block of three line heights is centred in the 600 pixel height, and the lines then run
      // down from its top as in the top layout. In the bottom layout the last line stands a
      // descent above 2600 and the others are counted upwards from it.
      if (r.Layout == tlCenter)
        baseline = 2000 + (600 - 3 * lineHeight) / 2 + i * lineHeight + fm.ascent();
      EXPECT_PRED2(Near, FindText(items, lines[i])->At, QPointF(x, baseline));
    }
  }
  // A single line without word wrap: line breaks become blanks; auto width takes the text's width.
  QPicture picture;
  // Passed by reference and changed by the call: it goes in as 10 by 100 and comes back as wide
  // and as high as the single line.
  QRect rect(0, 0, 10, 100);
  {
    QPainter canvas(&picture);
    canvas.setFont(font);
    DrawTextInRect(&canvas, rect, QStringLiteral("a\r\nb"), true, true, true, false, tlTop, taLeftJustify);
  }
  EXPECT_EQ(Texts(Walk(picture)), QStringList{QStringLiteral("a b")});
  EXPECT_EQ(rect, QRect(0, 0, fm.horizontalAdvance(QStringLiteral("a b")), fm.height()));
}

TEST_F(PrintPanelTest, TakeFittingTextCutsAfterBreakCharacters) {
  QPicture picture;
  QPainter canvas(&picture);
  canvas.setFont(PixelFont(60));
  // Taken after setFont, so that the widths in the table are measured in the same font the
  // function finds on the canvas.
  const QFontMetrics fm = canvas.fontMetrics();
  auto w = [&](const char* s) { return fm.horizontalAdvance(QString::fromUtf8(s)); };
  struct Row {
    const char* Name;
    const char* Text;
    int MaxWidth;
    const char* Line;
    const char* Rest;
  } rows[] = {
      {"fits", "abc def", 100000, "abc def", ""},
      {"no width", "abc def", 0, "", "abc def"},
      {"after a blank, rest without leading blanks", "abc   def", w("abc   ") + 1, "abc   ", "def"},
      {"after a dot", "17.12.2026", w("17.12.") + 1, "17.12.", "2026"},
      {"after a dash", "Москва-Тула", w("Москва-") + 1, "Москва-", "Тула"},
      {"no break character: by one character", "abcdef", w("abc"), "abc", "def"},
      {"never below two characters", "abcdef", 1, "ab", "cdef"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    QString text = QString::fromUtf8(r.Text);
    // The old content must be replaced even when nothing fits: with width 0 the line comes back
    // empty and the text stays whole. The text itself is an in-out argument that keeps the rest.
    QString line = QStringLiteral("junk");
    TakeFittingText(&canvas, text, r.MaxWidth, line);
    EXPECT_EQ(line, QString::fromUtf8(r.Line));
    EXPECT_EQ(text, QString::fromUtf8(r.Rest));
  }
}

TEST_F(PrintPanelTest, SplitTextOverLabelsLeavesTheRestToTheLast) {
  TPrintPanel band;
  QList<TprLabel*> labels;
  for (int i = 0; i < 3; ++i) {
    auto* label = new TprLabel(&band, QString());
    label->SetAutoSize(false);
    label->setFont(PixelFont(13));
    label->setGeometry(0, 20 * i, 120, 20);
    labels << label;
  }
  const QString text = QStringLiteral(
      "Оплата по счету №15 от 17.12.2026 за канцелярские товары, бумагу и картриджи; без НДС, в соответствии с "
      "договором поставки №7/2026");
  SplitTextToLabels(labels, text);
  // The split is measured in printer pixels: a label of 120 screen pixels offers 120 * 6.25 = 750
  // to text in the 81 pixel font.
  const QFontMetrics fm(PrintCanvasFont(PixelFont(13)));
  QString joined;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QString caption = labels[i]->Caption();
    // Stops the test here because back() below must not be called on an empty string.
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_FALSE(caption.startsWith(QLatin1Char(' ')));
    if (i < 2) {
      EXPECT_LE(fm.horizontalAdvance(caption), ScreenToPrinterX(120));
      EXPECT_TRUE(QStringLiteral(" -/.,\\:;?!~&*=+)").contains(caption.back())) << caption.toStdString();
    }
    joined += caption;
  }
  EXPECT_GT(fm.horizontalAdvance(labels[2]->Caption()), ScreenToPrinterX(120)) << "the last label takes the rest";
  // Blanks are dropped at the start of each rest, so the pieces are compared with the source
  // without blanks; no other character may be lost or doubled.
  EXPECT_EQ(joined.remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
}

TEST_F(PrintPanelTest, DashedLineFromThePenPosition) {
  P().BeginDoc();
  QPainter* canvas = P().GetCanvas();
  canvas->setPen(QPen(Qt::black, 1));
  CanvasMoveTo(canvas, 100, 500);
  // Takes no painter: it draws on the canvas of the global preview printer, which SetUp has made
  // this box's printer. It starts at the position left by CanvasMoveTo, so the job must be open
  // and the move made first.
  DashedLineTo(1000, 500, 3);
  EXPECT_EQ(canvas->pen().width(), 1) << "the pen width comes back";
  // Standing at the end point: nothing more.
  CanvasMoveTo(canvas, 50, 50);
  DashedLineTo(50, 50, 3);
  P().EndDoc();
  const QList<TDrawn> lines = Lines(Walk(P().GetPagePicture(0)));
  // Dashes of 60 with gaps of 30 from x 100 until the pen passes 1000.
  ASSERT_EQ(lines.size(), 10);
  // A dash and its gap take 90, so the tenth dash runs from 910 to 970; the next would start at
  // 1000, the end point itself, and is not drawn.
  for (int i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].Bounds, QRectF(QPointF(100 + 90 * i, 500), QPointF(160 + 90 * i, 500)));
    EXPECT_EQ(lines[i].PenWidth, 3);
  }
}

}  // namespace
