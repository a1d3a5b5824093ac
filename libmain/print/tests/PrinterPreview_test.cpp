/*
 * These tests record print jobs on a preview box and check what comes out, on its sheets and at
 * the printer. A job is drawn on the canvas between BeginDoc and EndDoc, and ending it either
 * fires the preview handler or sends the sheets to a back-end. Tests that look at printers first
 * declare a fake back-end, whose list then supplies the printers and whose Jobs hold what was
 * printed. Recorded pages are read back as pictures, counted from 0, or as sheets, counted from 1.
 * Positions are printer pixels at 600 dpi, and a text's y is its baseline.
 */
#include "AmbPreviewBox.h"
#include "PrintTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

using namespace prtest;

namespace {

// A box on its own (no window), so EndDoc in preview mode only fires OnBeforeOpenPreview.
class PrinterPreviewTest : public ::testing::Test {
protected:
  // SystemPrinter is shared by the tests, so a printer or orientation chosen in an earlier one
  // would carry over. Index -1 goes back to the default printer.
  void SetUp() override {
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    Box.OnBeforeOpenPreview = [this] { ++Previews; };
  }
  TPrinterPreview& P() { return *Box.Printer(); }
  // Records one page per text, each text at (100 + 10 i, 200).
  void Record(const QStringList& PageTexts) {
    P().BeginDoc();
    // BeginDoc has already opened page 1, so NewPage comes only before the second and later texts.
    // The second text of a list therefore stands at (110, 200) on page 2.
    for (int i = 0; i < PageTexts.size(); ++i) {
      if (i > 0)
        P().NewPage();
      Put(P().GetCanvas(), 100 + 10 * i, 200, PageTexts[i]);
    }
    P().EndDoc();
  }
  TAmbPreviewBox Box;
  // Counts how often a finished job asked for the preview; a test that replaces the handler no
  // longer moves it.
  int Previews = 0;
};

// With no printers in the fake, the geometry falls back to fixed defaults. Turning the page swaps
// the width and height, in pixels and in millimetres, but leaves the offset at (130, 150) in both
// orientations.
TEST_F(PrinterPreviewTest, DefaultGeometryWithoutPrinters) {
  TFakePrinterBackend none;
  struct Row {
    QPageLayout::Orientation Orientation;
    QSize Page;
    QSizeF Mm;
  } rows[] = {
      {QPageLayout::Portrait, {4676, 6744}, {198, 285}},
      {QPageLayout::Landscape, {6744, 4676}, {285, 198}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.Orientation));
    P().SetOrientation(r.Orientation);
    EXPECT_EQ(P().GetOrientation(), r.Orientation);
    EXPECT_EQ(P().GetPageWidth(), r.Page.width());
    EXPECT_EQ(P().GetPageHeight(), r.Page.height());
    const TPrinterGeometry g = P().Geometry();
    EXPECT_EQ(g.DpiX, 600);
    EXPECT_EQ(g.DpiY, 600);
    EXPECT_EQ(g.PhysicalMm, r.Mm);
    EXPECT_EQ(g.OffsetPixels, QPoint(130, 150));
  }
  EXPECT_EQ(P().GetPrinterIndex(), 0) << "the PDF file printer";
  EXPECT_EQ(P().FontResolution(), 600);
}

TEST_F(PrinterPreviewTest, RecordsPagesWithTextsAndPositions) {
  TFakePrinterBackend none;
  // The page number is 0 before the first job, counts from 1 while one is recorded, and is -1 once
  // it has ended, so after EndDoc the size of the job has to be read from PageCount.
  EXPECT_EQ(P().GetPageNumber(), 0);
  P().BeginDoc();
  EXPECT_TRUE(P().GetPrinting());
  EXPECT_EQ(P().GetPageNumber(), 1);
  Put(P().GetCanvas(), 500, 700, QStringLiteral("Счет №1"), 83);
  P().GetCanvas()->drawRect(QRect(400, 600, 3000, 200));
  P().NewPage();
  EXPECT_EQ(P().GetPageNumber(), 2);
  Put(P().GetCanvas(), 4000, 6500, QStringLiteral("Итого"));
  P().EndDoc();

  EXPECT_FALSE(P().GetPrinting());
  EXPECT_EQ(P().GetPageNumber(), -1);
  EXPECT_EQ(P().PageCount(), 2);
  EXPECT_EQ(Box.PageCount, 2);
  EXPECT_EQ(Previews, 1);

  const QList<TDrawn> first = Walk(P().GetPagePicture(0));
  // The assertion stops the test when the text is missing, so the result of FindText can be
  // dereferenced below it.
  ASSERT_EQ(Texts(first), QStringList{QStringLiteral("Счет №1")});
  auto t = FindText(first, QStringLiteral("Счет №1"));
  EXPECT_PRED2(Near, t->At, QPointF(500, 700));
  EXPECT_EQ(t->PixelSize, 83);
  bool frame = false;
  // The order and kind of the recorded drawing steps are left open: it is enough that some step
  // other than a text covers exactly the rectangle drawn.
  for (const TDrawn& d : first)
    frame |= d.Kind != QLatin1String("text") && d.Bounds.toRect() == QRect(400, 600, 3000, 200);
  EXPECT_TRUE(frame);
  const QList<TDrawn> second = Walk(P().GetPagePicture(1));
  ASSERT_EQ(Texts(second), QStringList{QStringLiteral("Итого")});
  EXPECT_PRED2(Near, FindText(second, QStringLiteral("Итого"))->At, QPointF(4000, 6500));

  // A new job starts from an empty list.
  Record({QStringLiteral("Новый")});
  EXPECT_EQ(P().PageCount(), 1);
  EXPECT_EQ(Texts(WalkSheet(P(), 1)), QStringList{QStringLiteral("Новый")});
}

TEST_F(PrinterPreviewTest, CanvasFontTakesPointSizeAtPrinterResolution) {
  // Pixels are points * dpi / 72, rounded: 10 * 600 / 72 = 83.3 gives 83, and 12 * 300 / 72 gives
  // 50.
  EXPECT_EQ(PrinterFont(QFont(QStringLiteral("Arial"), 10), 600).pixelSize(), 83);
  EXPECT_EQ(PrinterFont(QFont(QStringLiteral("Arial"), 12), 300).pixelSize(), 50);
  QFont pixels(QStringLiteral("Arial"));
  // A font already sized in pixels has no point size to convert, so it keeps its 40 whatever the
  // resolution.
  pixels.setPixelSize(40);
  EXPECT_EQ(PrinterFont(pixels, 600).pixelSize(), 40);
  TFakePrinterBackend none;
  P().BeginDoc();
  // A fresh canvas starts with a font of 83 pixels, the size 10 points come to at 600 dpi.
  EXPECT_EQ(P().GetCanvas()->font().pixelSize(), 83);
  P().EndDoc();
}

// Inside a batch EndDoc is held back: the job stays open, the next BeginDoc adds its pages to it,
// and only EndBatch finishes it. Two recordings of 2 and 1 pages give 3 pages and one preview.
TEST_F(PrinterPreviewTest, BatchMakesOneJobAndOnePreview) {
  TFakePrinterBackend none;
  P().BeginBatch();
  Record({QStringLiteral("A1"), QStringLiteral("A2")});
  // Record has called EndDoc by now, yet printing goes on because the batch holds that end.
  EXPECT_TRUE(P().GetPrinting());
  EXPECT_EQ(Previews, 0);
  Record({QStringLiteral("B1")});
  EXPECT_EQ(Previews, 0);
  P().EndBatch();
  EXPECT_EQ(Previews, 1);
  EXPECT_FALSE(P().GetPrinting());
  ASSERT_EQ(P().PageCount(), 3);
  QStringList all;
  for (int i = 1; i <= 3; ++i)
    all += Texts(WalkSheet(P(), i));
  EXPECT_EQ(all, (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}));
}

TEST_F(PrinterPreviewTest, AbortDropsTheBatchAndItsHeldEnd) {
  TFakePrinterBackend none;
  // Two levels are opened so that the test shows Abort clearing the whole nesting and not just the
  // inner level.
  P().BeginBatch();
  P().BeginBatch();
  Record({QStringLiteral("A")});
  P().Abort();
  EXPECT_TRUE(P().GetAborted());
  EXPECT_EQ(P().BatchLevel(), 0);
  // This EndBatch has no open batch left to close. It must neither take the level below 0 nor
  // carry out the end held before the abort, which would open a preview of a dropped job.
  P().EndBatch();
  EXPECT_EQ(Previews, 0);
  EXPECT_EQ(P().BatchLevel(), 0);
}

// In direct mode the drawing goes straight to a printer job and not into the recorded pages. The
// mode cannot change while a job is open, since its pages would then be split between the two.
TEST_F(PrinterPreviewTest, DirectModeChangesOnlyBetweenJobsAndPrintsStraight) {
  TFakePrinterBackend fake({Printer("Office")});
  P().BeginDoc();
  try {
    P().SetDirectMode(true);
    FAIL() << "no error";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Печать не закончена"));
  }
  // The refused call must leave the mode as it was, so that the open job still ends as a recorded
  // one.
  EXPECT_FALSE(P().DirectMode());
  P().EndDoc();

  P().SetDirectMode(true);
  P().BeginDoc();
  EXPECT_TRUE(P().GetPrinting());
  Put(P().GetCanvas(), 10, 20, QStringLiteral("Прямо"));
  P().NewPage();
  EXPECT_EQ(P().GetPageNumber(), 2);
  P().EndDoc();
  P().SetDirectMode(false);
  // The one page left is that of the first, recorded job: a direct job adds no page and does not
  // clear the earlier ones either.
  EXPECT_EQ(P().PageCount(), 1) << "the direct job recorded nothing";
  ASSERT_EQ(fake.Jobs.size(), 1);
  ASSERT_EQ(fake.Jobs[0].Pages.size(), 2);
  EXPECT_TRUE(fake.Jobs[0].Ended);
  EXPECT_EQ(Texts(Walk(fake.Jobs[0].Pages[0])), QStringList{QStringLiteral("Прямо")});
}

TEST_F(PrinterPreviewTest, PrintsAllSheetsAtEndOutsidePreviewMode) {
  TFakePrinterBackend fake({Printer("Office")});
  SystemPrinter().SetTitle(QStringLiteral("Акт"));
  // With the preview off, EndDoc itself prints the recorded sheets as one job, under the system
  // printer's name and title, and the preview handler is not called.
  P().PreviewMode = false;
  Record({QStringLiteral("1"), QStringLiteral("2")});
  EXPECT_EQ(Previews, 0);
  ASSERT_EQ(fake.Jobs.size(), 1);
  EXPECT_EQ(fake.Jobs[0].Settings.PrinterName, QStringLiteral("Office"));
  EXPECT_EQ(fake.Jobs[0].Settings.Title, QStringLiteral("Акт"));
  ASSERT_EQ(fake.Jobs[0].Pages.size(), 2);
  EXPECT_EQ(Texts(Walk(fake.Jobs[0].Pages[1])), QStringList{QStringLiteral("2")});
  EXPECT_PRED2(Near, FindText(Walk(fake.Jobs[0].Pages[1]), QStringLiteral("2"))->At, QPointF(110, 200));
}

// Cut mode spreads a page wider than the paper over several sheets side by side. Sheets are
// numbered through the job, first across a page and then on to the next page.
TEST_F(PrinterPreviewTest, CutModeSlicesWidePagesIntoSheets) {
  TFakePrinterBackend none;
  TPrinterPreview& p = P();
  p.LeftMargin = 200;
  p.RightMargin = 276;
  p.TopMargin = 300;
  p.BottomMargin = 300;
  const int sheetWidth = 4676 - 200 - 276;
  ASSERT_EQ(sheetWidth, 4200);
  // The page is 4200 * 5 / 2 = 10500 wide, two and a half printable widths. The remainder takes a
  // sheet of its own, hence 3 sheets per page.
  p.VirtualWidth = sheetWidth * 5 / 2;
  p.CutMode = true;
  EXPECT_EQ(p.PrintableSheetWidth(), 4200);
  EXPECT_EQ(p.SheetsPerPage(), 3);
  EXPECT_EQ(p.PrintableHeight(), 6744 - 600);
  // A text near the right end of the wide page lies on its third sheet.
  p.BeginDoc();
  Put(p.GetCanvas(), 100, 100, QStringLiteral("Лист1"));
  Put(p.GetCanvas(), 4200 + 100, 100, QStringLiteral("Лист2"));
  p.NewPage();
  Put(p.GetCanvas(), 4200 + 150, 100, QStringLiteral("Стр2Лист2"));
  p.NewPage();
  p.EndDoc();
  // Three pages of 3 sheets each make 9: the last page counts although nothing was drawn on it.
  EXPECT_EQ(p.SheetCount(), 9);

  // Sheet 5 is (5 - 1) / 3 + 1 = page 2 and (5 - 1) % 3 + 1 = its second sheet. Numbers outside 1
  // to 9 are brought to the nearer end, so 100 shows sheet 9 and -3 shows sheet 1.
  Box.GoToSheet(5);
  EXPECT_EQ(Box.CurrentPage, 2);
  EXPECT_EQ(Box.CurrentSheet, 2);
  EXPECT_EQ(Box.CurrentSheetNo(), 5);
  Box.GoToSheet(100);
  EXPECT_EQ(Box.CurrentSheetNo(), 9);
  Box.GoToSheet(-3);
  EXPECT_EQ(Box.CurrentSheetNo(), 1);

  // Sheet 5 shows page 2 shifted left by one printable width, inside the margins.
  auto t = FindText(WalkSheet(p, 5), QStringLiteral("Стр2Лист2"));
  ASSERT_TRUE(t);
  // The text was drawn at x = 4350. Taking off one sheet width of 4200 and adding the left margin
  // of 200 puts it at 350; the top margin of 300 takes y from 100 to 400.
  EXPECT_PRED2(Near, t->At, QPointF(200 + 150, 300 + 100));
  t = FindText(WalkSheet(p, 2), QStringLiteral("Лист2"));
  ASSERT_TRUE(t);
  EXPECT_PRED2(Near, t->At, QPointF(200 + 100, 400));

  // Leaving cut mode also clears the margins and sets the virtual width back to the paper's 4676,
  // so a later job gets one sheet per page again.
  p.EndCutMode();
  EXPECT_FALSE(p.CutMode);
  EXPECT_EQ(p.LeftMargin + p.TopMargin + p.RightMargin + p.BottomMargin, 0);
  EXPECT_EQ(p.VirtualWidth, 4676);
  EXPECT_EQ(p.SheetsPerPage(), 1);
}

// A sheet shows nothing in its margins, though the page's drawing sets clips of its own (as a
// label's text does) and ends with clipping off.
TEST_F(PrinterPreviewTest, CutSheetsKeepTheirMarginsClear) {
  TFakePrinterBackend none;
  TPrinterPreview& p = P();
  p.LeftMargin = p.RightMargin = 300;
  p.TopMargin = p.BottomMargin = 300;
  p.VirtualWidth = p.GetPageWidth() * 2;
  p.CutMode = true;
  p.BeginDoc();
  QPainter* c = p.GetCanvas();
  c->save();
  // The two black bands run the full page width, so they would spill into the side margins if the
  // sheet's clip were lost. The first is drawn under a clip of its own, the second after restore
  // has taken that clip away.
  c->setClipRect(QRect(0, 0, p.VirtualWidth, 1000));
  c->fillRect(QRect(0, 0, p.VirtualWidth, 1000), Qt::black);
  c->restore();
  c->fillRect(QRect(0, 2000, p.VirtualWidth, 1000), Qt::black);
  p.EndDoc();
  for (int sheet = 1; sheet <= 2; ++sheet) {
    SCOPED_TRACE(sheet);
    // A tenth of the printer's resolution, as the preview draws a sheet on the screen.
    QImage image(QSize(p.GetPageWidth() / 10, p.GetPageHeight() / 10), QImage::Format_RGB32);
    // The image declares 600 dpi, the resolution of the recording, so the reduction to a tenth
    // comes from the painter's scale alone.
    image.setDotsPerMeterX(qRound(600 / 0.0254));
    image.setDotsPerMeterY(qRound(600 / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    p.DrawPage(&painter, sheet);
    painter.end();
    // The samples lie in the middle of the 300-pixel margins, 150 from the paper's edge. The rows
    // are page heights 500 and 2500 below the top margin, one inside each band.
    const int right = (p.GetPageWidth() - 150) / 10;
    for (int y : {(300 + 500) / 10, (300 + 2500) / 10}) {
      EXPECT_EQ(image.pixel(150 / 10, y), qRgb(255, 255, 255)) << "left margin at " << y;
      EXPECT_EQ(image.pixel(right, y), qRgb(255, 255, 255)) << "right margin at " << y;
      EXPECT_EQ(image.pixel(1000 / 10, y), qRgb(0, 0, 0)) << "inside at " << y;
    }
    EXPECT_EQ(image.pixel(1000 / 10, 150 / 10), qRgb(255, 255, 255)) << "top margin";
  }
  p.EndCutMode();
}

// Sheet numbers are drawn into the recorded pages themselves, in a line taken from the printable
// height. The rows try a number at the bottom left, the top right and the bottom centre.
TEST_F(PrinterPreviewTest, CutModeNumbersSheetsButNotTheFirst) {
  TFakePrinterBackend none;
  TPrinterPreview& p = P();
  struct Row {
    quint8 Position;
    quint8 Alignment;
  } rows[] = {{1, 0}, {0, 1}, {1, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "position " << int(r.Position) << " alignment " << int(r.Alignment));
    // Side margins of 238 leave 4676 - 476 = 4200 to print on, so the virtual width of 8400 gives
    // exactly two sheets per page.
    p.LeftMargin = p.RightMargin = 238;
    p.TopMargin = p.BottomMargin = 240;
    p.VirtualWidth = 2 * 4200;
    p.CutMode = true;
    TPaginationOptions pagination;
    pagination.Enabled = true;
    pagination.Position = r.Position;
    pagination.Alignment = r.Alignment;
    p.SetPagination(&pagination);
    // Passing null keeps the options set just before; it does not switch the numbering off.
    // EndCutMode does that at the end of each row.
    p.SetPagination(nullptr);
    ASSERT_TRUE(p.Pagination().Enabled);
    const int numberHeight = p.NumberHeight();
    ASSERT_GT(numberHeight, 0);
    EXPECT_EQ(p.PrintableHeight(), 6744 - 480 - numberHeight);
    p.BeginDoc();
    p.NewPage();
    p.EndDoc();

    // Page 1 carries "2" on its second sheet only; page 2 carries 3 and 4.
    const QList<TDrawn> first = Walk(p.GetPagePicture(0));
    EXPECT_EQ(Texts(first), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Texts(Walk(p.GetPagePicture(1))), (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    const QFontMetrics metrics(PrinterFont(p.NumberFont(), 600));
    const int width = metrics.horizontalAdvance(QStringLiteral("2"));
    // The number 2 belongs to the page's second sheet, so its aligned offset starts one sheet
    // width in. At the bottom it begins where the printable height ends; at the top it stands
    // above the page's zero, hence the negative top.
    const int x = AlignOffset(r.Alignment, 4200, width) + 4200;
    const int top = r.Position == 1 ? 6744 - 480 - numberHeight : -numberHeight;
    auto two = FindText(first, QStringLiteral("2"));
    ASSERT_TRUE(two);
    EXPECT_PRED2(Near, two->At, QPointF(x, top + metrics.ascent()));
    // On the sheet the number stands just inside the reserved line.
    auto onSheet = FindText(WalkSheet(p, 2), QStringLiteral("2"));
    ASSERT_TRUE(onSheet);
    // Seen on its sheet, the number loses that width of 4200 again and gains the left margin. The
    // effective top margin brings the negative top of an upper number back onto the paper.
    EXPECT_PRED2(Near, onSheet->At, QPointF(238 + x - 4200, p.EffectiveTopMargin() + top + metrics.ascent()));
    p.EndCutMode();
    EXPECT_FALSE(p.Pagination().Enabled);
  }
}

// A job may turn some of its pages: each keeps the orientation the printer had when it began, in
// the preview and on the printer.
TEST_F(PrinterPreviewTest, EachPageKeepsItsOwnOrientation) {
  TFakePrinterBackend office({Printer("Office")});
  const QList<QPageLayout::Orientation> turns = {QPageLayout::Portrait, QPageLayout::Landscape, QPageLayout::Portrait};
  P().BeginBatch();
  for (int i = 0; i < turns.size(); ++i) {
    P().SetOrientation(turns[i]);
    P().BeginDoc();
    Put(P().GetCanvas(), 100, 200, QStringLiteral("Страница %1").arg(i + 1));
    P().EndDoc();
  }
  // The printer is turned back before the batch ends, so a preview that took the printer's present
  // orientation would show page 2 upright and fail.
  P().SetOrientation(QPageLayout::Portrait);
  Box.resize(800, 600);
  Box.show();
  struct Seen {
    QPageLayout::Orientation Page;
    bool Wide;
  };
  QList<Seen> seen;
  // This handler replaces the fixture's and runs inside EndBatch, so the pages are looked at while
  // the preview is being opened. One call adds three entries; a second call would make six.
  Box.OnBeforeOpenPreview = [&] {
    Box.LayoutPage();
    for (int n = 1; n <= 3; ++n) {
      Box.GoToSheet(n);
      const QRect sheet = Box.DrawPanel()->geometry();
      seen.append({P().PageOrientation(n - 1), sheet.width() > sheet.height()});
    }
  };
  P().EndBatch();
  ASSERT_EQ(seen.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(seen[i].Page, turns[i]);
    EXPECT_EQ(seen[i].Wide, turns[i] == QPageLayout::Landscape) << "the sheet shown is laid out in its own orientation";
  }
  EXPECT_EQ(P().PageGeometry(1).PagePixels, SystemPrinter().Geometry(QPageLayout::Landscape).PagePixels);

  P().PrintAllPages();
  ASSERT_EQ(office.Jobs.size(), 1);
  EXPECT_EQ(office.Jobs[0].Orientations, turns);
  // The job starts in the orientation of its first sheet, and the later sheets turn it as they
  // come.
  EXPECT_EQ(office.Jobs[0].Settings.Orientation, QPageLayout::Portrait);

  // Printing from the preview from sheet 2 on starts the job in that sheet's orientation.
  office.NextRange = std::make_pair(2, 3);
  Box.PrintPages();
  ASSERT_EQ(office.Jobs.size(), 2);
  EXPECT_EQ(office.Jobs[1].Orientations, (QList<QPageLayout::Orientation>{QPageLayout::Landscape, QPageLayout::Portrait}));
  EXPECT_EQ(SystemPrinter().Orientation(), QPageLayout::Portrait) << "the printer keeps its own orientation";
}

// Text drawn in the canvas's own pen, before any line sets one, is black on the preview's sheet
// as on paper: the sheet's painter starts in the colours of the dark ground around it.
TEST_F(PrinterPreviewTest, SheetShowsTextInThePagesOwnPen) {
  TFakePrinterBackend none;
  P().BeginDoc();
  Put(P().GetCanvas(), 300, 600, QStringLiteral("Паспорт объекта"), 300);
  P().EndDoc();
  Box.resize(600, 800);
  Box.show();
  Box.LayoutPage();
  // The sheet is grabbed as it is painted on the screen, and pixels darker than half grey are
  // counted. A light pen taken over from the surroundings would leave nearly none on the white
  // sheet.
  const QImage sheet = Box.DrawPanel()->grab().toImage();
  int dark = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x)
      dark += qGray(sheet.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(dark, 10) << "the page's only text shows";
}

TEST_F(PrinterPreviewTest, SelectPrinterChecksTheIndex) {
  TFakePrinterBackend fake({Printer("A"), Printer("B")});
  fake.Default = QStringLiteral("B");
  // The PDF file printer is listed after the real ones, so two printers give the indexes 0 to 2.
  // The value -1 is also accepted and picks the default, here B at index 1, while 3 and -2 are
  // refused with an error.
  EXPECT_EQ(P().GetPrinters(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), PdfFilePrinterName()}));
  EXPECT_EQ(P().GetPrinterIndex(), 1);
  P().SelectPrinter(0);
  EXPECT_EQ(P().GetPrinterIndex(), 0);
  for (int bad : {3, -2}) {
    SCOPED_TRACE(bad);
    try {
      P().SelectPrinter(bad);
      FAIL() << "no error";
    } catch (const EPrinter& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Printer index out of range"));
    }
  }
  P().SelectPrinter(-1);
  EXPECT_EQ(P().GetPrinterIndex(), 1);
}

// Alignment 1 puts the whole spare width in front and 2 half of it; other values, such as 5, give
// 0. The half is cut towards zero: (100 - 31) / 2 is 34, and a text too wide for its place gets
// (10 - 15) / 2 = -2.
TEST_F(PrinterPreviewTest, SheetArithmetic) {
  struct Row {
    int Alignment, Available, Width, Offset;
  } aligns[] = {{0, 100, 30, 0}, {1, 100, 30, 70}, {2, 100, 30, 35}, {2, 100, 31, 34}, {2, 10, 15, -2}, {5, 100, 30, 0}};
  for (const Row& r : aligns)
    EXPECT_EQ(AlignOffset(r.Alignment, r.Available, r.Width), r.Offset) << r.Alignment << " " << r.Width;
  struct Sheet {
    int N, K, Page, SheetNo;
  } sheets[] = {{1, 3, 1, 1}, {3, 3, 1, 3}, {4, 3, 2, 1}, {5, 3, 2, 2}, {7, 1, 7, 1}};
  for (const Sheet& s : sheets) {
    EXPECT_EQ(PageOfSheet(s.N, s.K), s.Page) << s.N << "/" << s.K;
    EXPECT_EQ(SheetOfPage(s.N, s.K), s.SheetNo) << s.N << "/" << s.K;
  }
}

TEST_F(PrinterPreviewTest, ZoomLayoutKeepsThePhysicalProportions) {
  TFakePrinterBackend none;
  Record({QStringLiteral("x")});
  Box.resize(800, 600);
  Box.show();
  struct Row {
    int Mode;
    int Scale;  // 0: computed
  } rows[] = {{3, 100}, {5, 50}, {0, 500}, {8, 0}, {9, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Mode);
    Box.SetScaleMode(r.Mode);
    Box.LayoutPage();
    const QRect sheet = Box.DrawPanel()->geometry();
    if (r.Scale) {
      EXPECT_EQ(Box.Scale(), r.Scale);
    }
    if (r.Mode == 3) {
      // At 100 percent the sheet has its physical size on the screen: printer pixels * screen dpi
      // / 600, so a 96-dpi screen gives 4676 * 96 / 600 = 748.
      EXPECT_EQ(sheet.width(), 4676 * Box.logicalDpiX() / 600);
    }
    EXPECT_NEAR(double(sheet.height()) / sheet.width(), 285.0 / 198.0, 0.01);
    EXPECT_EQ(Box.ShadowPanel()->geometry(), sheet.translated(4, 4));
    if (r.Mode == 9) {
      EXPECT_LE(sheet.height(), Box.viewport()->height() - 16);
      EXPECT_GE(sheet.top(), 8);
    }
    if (r.Mode == 8) {
      EXPECT_EQ(sheet.width(), Box.viewport()->width() - 16);
    }
  }
  // The sheet is laid out in the orientation its page was recorded in, not the printer's of now.
  P().SetOrientation(QPageLayout::Landscape);
  Box.LayoutPage();
  EXPECT_NEAR(double(Box.DrawPanel()->height()) / Box.DrawPanel()->width(), 285.0 / 198.0, 0.01);
  // This job is recorded while the printer is landscape, so its sheet stays wide after the printer
  // is turned back. The recording after it brings back an upright sheet for the mouse and key
  // steps below.
  Record({QStringLiteral("x")});
  P().SetOrientation(QPageLayout::Portrait);
  Box.LayoutPage();
  EXPECT_NEAR(double(Box.DrawPanel()->height()) / Box.DrawPanel()->width(), 198.0 / 285.0, 0.01);
  Record({QStringLiteral("x")});
  Box.LayoutPage();
  // A click in whole-page mode zooms to 100 %, a second one goes back.
  Box.SheetMouseUp(QPoint(10, 10), false);
  EXPECT_EQ(Box.ScaleMode(), 3);
  Box.SheetMouseUp(QPoint(10, 10), false);
  EXPECT_EQ(Box.ScaleMode(), 9);
  Box.SheetMouseUp(QPoint(10, 10), true);
  EXPECT_EQ(Box.ScaleMode(), 9) << "a drag does not zoom";

  // At 100 % the sheet is dragged by the mouse and moved by the keys; keys never turn sheets.
  Box.SetScaleMode(3);
  QScrollBar* v = Box.verticalScrollBar();
  QScrollBar* h = Box.horizontalScrollBar();
  // The drag and key steps need room to scroll; without it the values would be held at 0 and the
  // checks would say nothing.
  ASSERT_GT(v->maximum(), 100);
  Box.SheetMouseDown(QPoint(100, 100));
  Box.SheetMouseMove(QPoint(90, 60));
  // The sheet follows the mouse, so moving it 10 left and 40 up scrolls 10 right and 40 down. The
  // sideways part counts only if the sheet is wider than the viewport.
  EXPECT_EQ(v->value(), 40);
  EXPECT_EQ(h->value(), h->maximum() > 0 ? 10 : 0);
  QTest::keyClick(&Box, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(v->value(), v->maximum());
  // Home without Ctrl moves only sideways, so the vertical bar stays at the bottom where Ctrl+End
  // put it.
  QTest::keyClick(&Box, Qt::Key_Home);
  EXPECT_EQ(v->value(), v->maximum());
  EXPECT_EQ(h->value(), 0);
  QTest::keyClick(&Box, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(v->value(), 0);
  QTest::keyClick(&Box, Qt::Key_Down);
  EXPECT_EQ(v->value(), v->singleStep());
  EXPECT_EQ(Box.CurrentSheetNo(), 1);
}

}  // namespace

namespace {

// A picture replayed on a 600-dpi device lands on the printer pixels it was recorded in, texts
// at their pixel size.
TEST(ReplayPicture, KeepsPrinterPixelsOnAHighResolutionDevice) {
  QPicture picture;
  {
    // The inner block ends the painter before the picture is replayed; the block around the
    // image's painter does the same before its pixels are read.
    QPainter p(&picture);
    p.fillRect(QRect(600, 600, 600, 300), Qt::black);
    Put(&p, 600, 1500, QStringLiteral("ЖЖЖ"), 200);
  }
  QImage image(2000, 2000, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(23622);  // 600 dpi
  image.setDotsPerMeterY(23622);
  {
    QPainter p(&image);
    ReplayPicture(&p, picture, 0, 0);
  }
  // Gives the smallest rectangle around the dark pixels of Area, or an empty one when there are
  // none. The filled block and the text are searched in separate halves so that neither widens the
  // other's bounds.
  auto darkBounds = [&](QRect Area) {
    QRect found;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
      for (int x = Area.left(); x <= Area.right(); ++x)
        if (qGray(image.pixel(x, y)) < 128)
          found |= QRect(x, y, 1, 1);
    return found;
  };
  EXPECT_EQ(darkBounds(QRect(0, 0, 2000, 1000)), QRect(600, 600, 600, 300));
  const QRect text = darkBounds(QRect(0, 1000, 2000, 1000));
  // Capitals of a 200-pixel font stand about 140 pixels high.
  EXPECT_GT(text.height(), 100);
  EXPECT_LT(text.height(), 200);
  // These letters have no descenders, so their lowest dark row lies at the baseline of 1500; 3
  // pixels are allowed for the font's own shape and smoothing.
  EXPECT_NEAR(text.bottom(), 1500, 3);
}

}  // namespace

namespace {

// The real back-end on a name no printer has: the default geometry, and no job (Qt would
// otherwise write a PDF file somewhere).
TEST(QtPrinterBackend, UnknownPrinterGivesDefaultsAndNoJob) {
  TQtPrinterBackend backend;
  const QString name = QStringLiteral("amb-no-such-printer");
  // The rest of the test rests on this name being absent from the machine, so it stops here if
  // such a printer exists.
  ASSERT_FALSE(backend.PrinterNames().contains(name));
  const TPrinterGeometry g = backend.Geometry(name, QPageSize(QPageSize::A4), QPageLayout::Landscape);
  EXPECT_EQ(g.PagePixels, QSize(6744, 4676));
  EXPECT_FALSE(backend.IsUsable(name));
  TPrintJobSettings settings;
  settings.PrinterName = name;
  EXPECT_EQ(backend.StartJob(settings), nullptr);
}

}  // namespace
