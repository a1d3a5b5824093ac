/*
 * Prints forms and hand-drawn pages to PDF files, then reads the files back with poppler's command
 * line tools and checks their text, positions and paper sizes. ReadPdf turns pdftotext output into
 * pages of lines, which the tests search and compare. TStatementForm supplies a report fed from
 * the test database, while other tests draw straight on the printer's canvas. The fixture puts its
 * own preview box's printer in place of the shared preview printer and starts from a backend
 * without printers; tests that need printers bring their own. SystemPrinter() is shared state, so
 * its settings are reset around the tests.
 */
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "GuiTest.h"
#include "Image.h"
#include "MTable.h"
#include "PrForm.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrintTestTools.h"
#include "ScriptedPrompter.h"
#include "Shape.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <map>

using namespace prtest;

namespace {

// What poppler reads from a PDF: per page its size in points and its lines (words on one base
// line, left to right) from top to bottom, with the left edge of each line's first word.
struct TPdfLine {
  QString Text;
  double X = 0;
  double Y = 0;  // bottom of the line's words
};
struct TPdfPage {
  double Width = 0;
  double Height = 0;
  QList<TPdfLine> Lines;
  QStringList Texts() const {
    QStringList out;
    for (const TPdfLine& l : Lines)
      out << l.Text;
    return out;
  }
  // Matches the whole line, not a part of it, and returns the topmost match. The pointer leads
  // into Lines, so it is good only while this page lives and Lines is unchanged.
  const TPdfLine* Find(const QString& Text) const {
    for (const TPdfLine& l : Lines)
      if (l.Text == Text)
        return &l;
    return nullptr;
  }
};

QString Run(const QString& Program, const QStringList& Args) { return prtest::ProgramOutput(Program, Args); }

// Words outside MinX..MaxX (points) are left out: poppler reads text that a clip hides.
QList<TPdfPage> ReadPdf(const QString& File, double MinX = -1e9, double MaxX = 1e9) {
  QList<TPdfPage> pages;
  QXmlStreamReader xml(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), File, QStringLiteral("-")}));
  std::map<int, QList<std::pair<double, QString>>> words;  // by rounded bottom: (left, word)
  // Turns the words gathered so far into lines of the last page. The map is ordered by bottom,
  // which gives the lines from top to bottom; words within a line are sorted by left edge, as they
  // may arrive in another order. The first call comes before there is any page and does nothing.
  auto flush = [&] {
    if (pages.isEmpty())
      return;
    for (auto& [y, row] : words) {
      std::sort(row.begin(), row.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
      TPdfLine line;
      line.X = row.first().first;
      line.Y = y;
      QStringList parts;
      for (const auto& w : row)
        parts << w.second;
      line.Text = parts.join(QLatin1Char(' '));
      pages.last().Lines << line;
    }
    words.clear();
  };
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() == QLatin1String("page")) {
      // The words in hand belong to the page before, so they must be flushed before the new page
      // is appended; otherwise they would land on the new one. The last page has no successor and
      // is flushed after the loop.
      flush();
      pages.append({xml.attributes().value(QLatin1String("width")).toDouble(),
                    xml.attributes().value(QLatin1String("height")).toDouble(),
                    {}});
    } else if (xml.name() == QLatin1String("word")) {
      // The attributes are read before readElementText, which moves the reader on to the end of
      // the element.
      const double x = xml.attributes().value(QLatin1String("xMin")).toDouble();
      const int y = qRound(xml.attributes().value(QLatin1String("yMax")).toDouble());
      const QString text = xml.readElementText();
      if (x < MinX || x > MaxX)
        continue;
      // Words of one base line may differ by a fraction of a point.
      int key = y;
      for (int d : {-1, 1})
        if (words.count(y + d))
          key = y + d;
      words[key].append({x, text});
    }
  }
  flush();
  return pages;
}

int PdfPageCount(const QString& File) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                        .match(Run(QStringLiteral("pdfinfo"), {File}));
  // Gives -1 when pdfinfo printed no page count, for instance because it could not read the file,
  // so a comparison with a real count fails.
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A round stamp on white, as scanned stamps come: no alpha channel.
QPixmap StampPicture() {
  QImage image(240, 240, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the white has to be painted first.
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 60, 170), 8));
  p.drawEllipse(QRect(8, 8, 224, 224));
  p.setPen(QPen(QColor(40, 60, 170), 4));
  p.drawEllipse(QRect(40, 40, 160, 160));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(30);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 0, 240, 240), Qt::AlignCenter, QStringLiteral("ОПЛАЧЕНО"));
  return QPixmap::fromImage(image);
}

// A statement read from the database: a title band with a framed caption, a stamp and a
// signature line; a page header of framed column captions; one row per query row; a page footer;
// a footer with the total. Bands are 40 screen pixels high, the title 150.
class TStatementForm : public TPrDetailForm {
public:
  // Number appears in the title and tells statements apart. Rows sets both the length and the
  // total, 10 * (1 + ... + Rows): 2 rows give 30, 3 give 60, and the default 36 give 6660.
  explicit TStatementForm(int Number = 7, int Rows = 36) {
    TitleQR->SQL().SetText(QStringLiteral("select 'Ведомость выплат № %1' as caption").arg(Number));
    // Each sum is ten times the number in its name, so a printed row can be checked by itself.
    DetailQR->SQL().SetText(
        QStringLiteral("select 'Строка ' || n as name, n * 10 as sum from generate_series(1, %1) n").arg(Rows));
    TitlePP->resize(768, 150);
    auto* caption = Text(TitlePP, TitleDS.get(), QStringLiteral("caption"), 10, 10, 500);
    caption->SetFrameType(AmbFrTop | AmbFrBottom | AmbFrLeft | AmbFrRight);
    // The text starts at 10 + 4 = 14 screen pixels from the band's left edge; the copies test
    // relies on this figure for the title's position.
    caption->SetHMargin(4);
    Label(TitlePP, QStringLiteral("Главный бухгалтер"), 10, 100, 150);
    // Created before the stamp, so it lies below it. The line runs from x 170 to 370 at y 118 and
    // the stamp covers x 250 to 370, which puts the line's right-hand 120 pixels under the
    // picture.
    auto* line = new TShape(TitlePP);
    line->setGeometry(170, 118, 200, 1);
    auto* stamp = new TImage(TitlePP);
    // Over the signature line, which shows through the stamp's white.
    stamp->setGeometry(250, 40, 120, 120);
    stamp->SetPicture(StampPicture());
    stamp->SetStretch(true);
    stamp->SetTransparent(true);
    int top = 150;
    // The bands are stacked in this order under the title, each starting where the one before it
    // ends, the first at 150.
    for (TPrintPanel* band : {PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
      band->move(0, top);
      top += band->height();
    }
    // The two columns meet at 10 + 580 = 590. The detail fields below use the same left edges and
    // widths, so the frames of captions and rows line up.
    for (auto [caption2, x, width] :
         {std::tuple(QStringLiteral("Наименование"), 10, 580), std::tuple(QStringLiteral("Сумма"), 590, 170)}) {
      TprLabel* head = Label(PageHeaderPP, caption2, x, 20, width);
      head->SetFrameType(AmbFrTop | AmbFrLeft | AmbFrRight | AmbFrBottom);
      head->SetAlignment(taCenter);
      head->SetTransparent(true);
    }
    for (auto [field, x, width, alignment] : {std::tuple(QStringLiteral("name"), 10, 580, taLeftJustify),
                                              std::tuple(QStringLiteral("sum"), 590, 170, taRightJustify)}) {
      TprDBText* text = Text(DetailPP, DetailDS.get(), field, x, 0, width);
      // Text() makes fields 20 high; the row needs the full 40 of the band, or the side frames
      // would have gaps between rows.
      text->resize(width, 40);
      text->SetHMargin(3);
      text->SetLayout(tlCenter);
      text->SetAlignment(alignment);
      // No top edge: the bottom edge of the row above, or of the page header's captions, already
      // closes the cell.
      text->SetFrameType(AmbFrLeft | AmbFrRight | AmbFrBottom);
    }
    Label(PageFooterPP, QStringLiteral("Подвал страницы"), 10, 10, 300);
    Label(FooterPP, QStringLiteral("Итого:"), 400, 10, 180)->SetAlignment(taRightJustify);
    // Ends at 590 + 167 = 757, the right edge of the sum column, 760, less that column's margin of
    // 3, so the total stands under the figures.
    Total = Label(FooterPP, QString(), 590, 10, 167);
    Total->SetAlignment(taRightJustify);
    // The total is known only once the rows have been printed, so the caption is filled in just
    // before the footer prints. GetSum works on the field named in SetSumFields below.
    FooterPP->BeforePrint = [this](TPrintPanel&) { Total->SetCaption(QString::number(GetSum(QStringLiteral("sum")))); };
    SetSumFields({QStringLiteral("sum")});
    Pagination.Enabled = true;
    // Puts the page number at the right; the copies test looks for it in the last fifth of the
    // page's width.
    Pagination.Alignment = 1;
  }
  static TprLabel* Label(TPrintPanel* Band, const QString& Caption, int X, int Y, int Width) {
    auto* label = new TprLabel(Band, Caption);
    // Without this the label could shrink to its caption, and right alignment, centring and frames
    // depend on the given width.
    label->SetAutoSize(false);
    label->setGeometry(X, Y, Width, 20);
    return label;
  }
  static TprDBText* Text(TPrintPanel* Band, TDataSource* Source, const QString& Field, int X, int Y, int Width) {
    auto* text = new TprDBText(Band);
    text->setGeometry(X, Y, Width, 20);
    text->SetDataSource(Source);
    text->SetDataField(Field);
    return text;
  }
  // The footer's label, set in the constructor and written by the footer's BeforePrint.
  TprLabel* Total;
};

// Members are built in the order declared and destroyed in reverse, so the printerless backend
// None is there before Box and outlives it. Each test gets a fresh folder, Dir, whose files go
// away with the fixture.
class PdfOutputTest : public ::testing::Test {
protected:
  void SetUp() override {
    amb::test::OpenCurrentOnTest();
    // Printer choice and orientation may be left over from an earlier test, and page sizes depend
    // on both.
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    Box.OnBeforeOpenPreview = [this] { ++Previews; };
    ASSERT_TRUE(Dir.isValid());
  }
  // Runs before the members are destroyed, so the shared preview printer is no longer Box's when
  // Box goes away.
  void TearDown() override { ReplacePreviewPrinter(FPrevious); }
  TPrinterPreview& P() { return *Box.Printer(); }
  QString File(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
  TFakePrinterBackend None;
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
  QTemporaryDir Dir;
  int Previews = 0;
};

TEST_F(PdfOutputTest, TwoCopiesOfADetailFormInOneFile) {
  TStatementForm form;
  form.CopyCount = 2;
  P().PreviewMode = true;
  P().PdfFileName = File("statement.pdf");
  ASSERT_TRUE(form.PrintDocument());
  EXPECT_EQ(Previews, 0) << "the file takes the place of the preview";
  const int recorded = P().PageCount();
  // Both copies are recorded in one document and must have the same number of pages.
  ASSERT_EQ(recorded % 2, 0);
  const int perCopy = recorded / 2;
  ASSERT_GE(perCopy, 2) << "the rows must break a page";

  const QList<TPdfPage> pages = ReadPdf(P().PdfFileName);
  ASSERT_EQ(pages.size(), recorded);
  EXPECT_EQ(PdfPageCount(P().PdfFileName), recorded);
  // Without printers: A4 with the printable area 130 and 150 printer pixels in at 600 dpi.
  EXPECT_NEAR(pages[0].Width, 595.3, 0.5);
  EXPECT_NEAR(pages[0].Height, 841.9, 0.5);
  const TPdfLine* title = pages[0].Find(QStringLiteral("Ведомость выплат № 7"));
  ASSERT_TRUE(title) << pages[0].Texts().join(QLatin1Char('|')).toStdString();
  // The 130 printer pixels of the printable area's offset alone make 130 * 72 / 600 = 15.6 points;
  // the caption's 14 screen pixels are added after conversion to printer pixels.
  EXPECT_NEAR(title->X, (130 + ScreenToPrinterX(14)) * 72.0 / 600, 1.5);

  for (int copy = 0; copy < 2; ++copy) {
    QList<int> rowsSeen;
    for (int k = 1; k <= perCopy; ++k) {
      // Copies follow one another whole: with 2 pages per copy, page 2 of the second copy has
      // index 1 * 2 + 2 - 1 = 3.
      const TPdfPage& page = pages[copy * perCopy + k - 1];
      SCOPED_TRACE(QStringLiteral("copy %1 page %2: %3").arg(copy + 1).arg(k).arg(page.Texts().join(QLatin1Char('|'))).toStdString());
      EXPECT_EQ(page.Find(QStringLiteral("Ведомость выплат № 7")) != nullptr, k == 1) << "the title opens each copy";
      EXPECT_TRUE(page.Find(QStringLiteral("Наименование Сумма"))) << "the page header on every page";
      // 10 * (1 + ... + 36) = 6660 in both copies. A sum carried over from the first copy would
      // show as 13320 in the second.
      EXPECT_EQ(page.Find(QStringLiteral("Итого: 6660")) != nullptr, k == perCopy) << "the total ends each copy";
      EXPECT_EQ(page.Find(QStringLiteral("Подвал страницы")) != nullptr, k < perCopy) << "at page breaks";
      for (const TPdfLine& line : page.Lines) {
        // Name and sum are separate fields, but they share a base line, so ReadPdf joins them into
        // one line such as "Строка 12 120".
        static const QRegularExpression row(QStringLiteral("^Строка (\\d+) (\\d+)$"));
        const QRegularExpressionMatch m = row.match(line.Text);
        if (m.hasMatch()) {
          EXPECT_EQ(m.captured(2).toInt(), 10 * m.captured(1).toInt());
          rowsSeen << m.captured(1).toInt();
        }
      }
      // The number stands right-aligned at the foot of every page but the copy's first.
      const TPdfLine& last = page.Lines.last();
      // Numbering starts again with each copy, so the comparison is with k and not with the page's
      // place in the file.
      if (k == 1) {
        EXPECT_FALSE(page.Find(QStringLiteral("1")));
      } else {
        EXPECT_EQ(last.Text, QString::number(k));
        EXPECT_GT(last.Y, page.Height * 0.85);
        EXPECT_GT(last.X, page.Width * 0.8);
      }
    }
    QList<int> all;
    for (int i = 1; i <= 36; ++i)
      all << i;
    EXPECT_EQ(rowsSeen, all) << "copy " << copy + 1 << ": every row once, in order";
  }

  // The pages as a person sees them.
  const QString screens = amb::test::screensFolder();
  QDir().mkpath(screens);
  // Pictures of an earlier run would spoil the count at the end, above all if that run had more
  // pages.
  for (const QString& old : QDir(screens).entryList({QStringLiteral("statement-pdf-*.png")}))
    QFile::remove(QDir(screens).filePath(old));
  QProcess pdftoppm;
  // Only the first copy is drawn, pages 1 to perCopy.
  pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QString::number(perCopy), P().PdfFileName,
                                              QDir(screens).filePath(QStringLiteral("statement-pdf"))});
  ASSERT_TRUE(pdftoppm.waitForFinished(60000));
  EXPECT_EQ(pdftoppm.exitCode(), 0);
  EXPECT_EQ(QDir(screens).entryList({QStringLiteral("statement-pdf-*.png")}).size(), perCopy);
}

// A workstation without printers: the PDF file printer is the only one offered, the preview's
// "Печать" is on, and printing writes the file the clerk names; a file
// dialog left without a name prints nothing.
TEST_F(PdfOutputTest, WithoutPrintersThePreviewPrintsToTheFileTheClerkNames) {
  ASSERT_TRUE(OpenSettingsStore(Dir.path()));
  amb::print::ForgetPrinterMessaged();
  // From here the preview does not go through Box; the test uses the printer and window that
  // PreviewPrinter() and CurrentPreviewForm() give.
  ReplacePreviewPrinter(nullptr);
  EXPECT_EQ(SystemPrinter().Printers(), QStringList{PdfFilePrinterName()});
  EXPECT_TRUE(SystemPrinter().IsPdfFile());
  const QString file = File("Ведомость.pdf");
  struct TRun {
    const char* Name;
    QString Answer;
    bool Written;
  } runs[] = {{"named", file, true}, {"cancelled", QString(), false}};
  for (const TRun& run : runs) {
    SCOPED_TRACE(run.Name);
    // The second run expects no file, so the one written by the first must be gone.
    QFile::remove(file);
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerFile(run.Answer);
    TPrinterPreview* printer = PreviewPrinter();
    printer->PreviewMode = true;
    TPreviewForm* window = CurrentPreviewForm();
    ASSERT_TRUE(window);
    bool printEnabled = false;
    // Has to be set up before PrintDocument, which stays in the modal preview until the handler
    // triggers BtnClose. The button's state is kept in a variable and checked afterwards, so the
    // test also fails if the window never opened.
    amb::test::onModal([&](QWidget* W) {
      EXPECT_EQ(W, window);
      printEnabled = window->BtnPrint->isEnabled();
      None.NextRange = std::pair(1, 1);
      window->BtnPrint->trigger();
      window->BtnClose->trigger();
    });
    TStatementForm form(7, 3);
    EXPECT_TRUE(form.PrintDocument());
    // No event loop runs between the two passes, so objects waiting for deferred deletion are
    // deleted here, before the next window is used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(printEnabled);
    EXPECT_EQ(prompter.LastDefaultExt, QStringLiteral("pdf"));
    EXPECT_EQ(QFile::exists(file), run.Written);
    if (run.Written) {
      const QList<TPdfPage> pages = ReadPdf(file);
      ASSERT_EQ(pages.size(), 1);
      EXPECT_TRUE(pages[0].Find(QStringLiteral("Ведомость выплат № 7"))) << pages[0].Texts().join(QLatin1Char('|')).toStdString();
      EXPECT_TRUE(pages[0].Find(QStringLiteral("Итого: 60")));
    }
  }
  EXPECT_TRUE(None.Jobs.isEmpty());
  // Closes the store that lives in Dir before the folder is removed.
  FreeSettingsStore();
}

// The preview shows what the print gives: the sheet the preview paints, at whole page and at
// 100 %, holds the words of the printed page, the small framed caption and the stamp's line too.
TEST_F(PdfOutputTest, PreviewSheetHoldsThePrintedPagesWords) {
  // Gives a page's single words in sorted order. Scaling may shift words and group them into other
  // lines, which does not matter here, but a missing, extra or repeated word still shows.
  auto words = [](const TPdfPage& Page) {
    QStringList out;
    for (const TPdfLine& l : Page.Lines)
      out << l.Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    out.sort();
    return out;
  };
  P().PreviewMode = true;
  P().PdfFileName = File("printed.pdf");
  {
    TStatementForm form(7, 5);
    ASSERT_TRUE(form.PrintDocument());
  }
  // With a file name set the form would go to the file again; cleared, the same statement opens
  // the preview.
  P().PdfFileName.clear();
  const QList<TPdfPage> printed = ReadPdf(File("printed.pdf"));
  ASSERT_EQ(printed.size(), 1);
  // Guards the comparison below, which two pages without words would also pass.
  ASSERT_TRUE(words(printed[0]).contains(QStringLiteral("Ведомость")));

  {
    TStatementForm form(7, 5);
    ASSERT_TRUE(form.PrintDocument());
  }
  // Exactly one: the first print went to the file without opening a preview.
  ASSERT_EQ(Previews, 1);
  Box.resize(1000, 1400);
  // Mode 9 is the whole page and mode 3 is 100 %, as in the file names below.
  for (const int mode : {9, 3}) {
    SCOPED_TRACE(mode);
    Box.SetScaleMode(mode);
    Box.LayoutPage();
    TDrawPanel* sheet = Box.DrawPanel();
    const QString file = File(mode == 9 ? "preview-page.pdf" : "preview-100.pdf");
    {
      // A sheet of paper larger than the preview's sheet, in the screen's pixels.
      QPdfWriter writer(file);
      writer.setPageSize(QPageSize(QPageSize::A2));
      writer.setPageMargins(QMarginsF());
      writer.setResolution(ScreenPixelsPerInch());
      sheet->render(&writer);
    }
    const QList<TPdfPage> shown = ReadPdf(file);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(words(shown[0]), words(printed[0]));
  }
}

TEST_F(PdfOutputTest, BatchOfTwoFormsGivesOneFile) {
  TStatementForm first(7, 3);
  TStatementForm second(8, 2);
  // Without preview mode and without printers, the file name alone decides where the batch goes.
  P().PreviewMode = false;
  P().PdfFileName = File("batch.pdf");
  P().BeginBatch();
  ASSERT_TRUE(first.PrintDocument());
  ASSERT_TRUE(second.PrintDocument());
  EXPECT_FALSE(QFile::exists(P().PdfFileName)) << "written when the batch ends";
  P().EndBatch();
  const QList<TPdfPage> pages = ReadPdf(P().PdfFileName);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].Find(QStringLiteral("Ведомость выплат № 7")));
  EXPECT_TRUE(pages[0].Find(QStringLiteral("Итого: 60")));
  EXPECT_TRUE(pages[1].Find(QStringLiteral("Ведомость выплат № 8")));
  EXPECT_TRUE(pages[1].Find(QStringLiteral("Итого: 30")));
  EXPECT_EQ(None.Jobs.size(), 0) << "nothing went to a printer";
}

TEST_F(PdfOutputTest, CutModeGivesOnePdfPagePerSheetWithNumbers) {
  // Two wide pages of 2.5 sheets each, numbered at the bottom right.
  P().PdfFileName = File("cut.pdf");
  P().CutMode = true;
  P().LeftMargin = P().RightMargin = 300;
  P().TopMargin = P().BottomMargin = 200;
  // Multiplies before dividing, as integer 5 / 2 would be 2. The page is 2.5 sheets wide and so
  // needs three sheets, the last one half used.
  P().VirtualWidth = P().PrintableSheetWidth() * 5 / 2;
  TPaginationOptions numbers;
  numbers.Enabled = true;
  numbers.Position = 1;
  numbers.Alignment = 1;
  P().SetPagination(&numbers);
  P().BeginDoc();
  const int sheet = P().PrintableSheetWidth();
  for (int page = 1; page <= 2; ++page) {
    if (page > 1)
      P().NewPage();
    for (int part = 0; part < 3; ++part)
      Put(P().GetCanvas(), part * sheet + 100, 400, QStringLiteral("Лист%1.%2").arg(page).arg(part + 1), 80);
  }
  P().EndDoc();
  P().EndCutMode();
  // Each sheet holds its own slice and nothing of its neighbours, not even hidden by its clip.
  const QList<TPdfPage> pages = ReadPdf(File("cut.pdf"));
  ASSERT_EQ(pages.size(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    // For i = 4 this is 4 / 3 + 1 = 2 and 4 % 3 + 1 = 2, so "Лист2.2".
    const QString slice = QStringLiteral("Лист%1.%2").arg(i / 3 + 1).arg(i % 3 + 1);
    // The whole list of lines is compared, so text of a neighbouring sheet would fail it. Numbers
    // run on through all six sheets and are left out on the first: sheet 5 holds "Лист2.2" and
    // "5".
    QStringList texts{slice};
    if (i > 0)
      texts << QString::number(i + 1);
    EXPECT_EQ(pages[i].Texts(), texts);
    // Each slice starts at the left margin of its own sheet.
    if (const TPdfLine* l = pages[i].Find(slice)) {
      // Printable area offset, left margin and the text's own 100: 530 * 72 / 600 = 63.6 points on
      // each sheet, with no trace of part * sheet.
      EXPECT_NEAR(l->X, (130 + 300 + 100) * 72.0 / 600, 2);
    }
    EXPECT_EQ(pages[i].Find(QString::number(i + 1)) != nullptr, i > 0);
  }
}

TEST_F(PdfOutputTest, PaperAndOrientationOfTheChosenPrinter) {
  struct Row {
    const char* Name;
    bool WithPrinter;
    QPageLayout::Orientation Orientation;
    double Width, Height;
  } rows[] = {
      {"no printer, landscape", false, QPageLayout::Landscape, 841.9, 595.3},
      {"A3 printer, portrait", true, QPageLayout::Portrait, 841.9, 1190.6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // Each row has its own list of printers, empty for the first one, which lasts for one pass of
    // the loop.
    TFakePrinterBackend office(r.WithPrinter ? QList<TFakePrinterBackend::TPrinter>{Printer("Office", 300)}
                                             : QList<TFakePrinterBackend::TPrinter>{});
    SystemPrinter().SelectPrinter(-1);
    if (r.WithPrinter)
      SystemPrinter().SetPaper(QPageSize(QPageSize::A3));
    SystemPrinter().SetOrientation(r.Orientation);
    P().PdfFileName = File("paper.pdf");
    P().BeginDoc();
    Put(P().GetCanvas(), 0, 100, QStringLiteral("Угол"), 40);
    P().EndDoc();
    const QList<TPdfPage> pages = ReadPdf(P().PdfFileName);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].Width, r.Width, 0.5);
    EXPECT_NEAR(pages[0].Height, r.Height, 0.5);
    // The fake printers' printable area starts 5 mm in.
    const TPrinterGeometry g = SystemPrinter().Geometry();
    ASSERT_TRUE(pages[0].Find(QStringLiteral("Угол")));
    // The text is put at x 0, so only the offset remains. For the 300 dpi printer 5 mm is about 59
    // pixels, and 59 * 72 / 300 is about 14.2 points.
    EXPECT_NEAR(pages[0].Find(QStringLiteral("Угол"))->X, g.OffsetPixels.x() * 72.0 / g.DpiX, 1.5);
  }
  SystemPrinter().SetOrientation(QPageLayout::Portrait);
}

// A portrait page then a landscape one in one job: each PDF page has its own sheet, and what the
// landscape page holds past a portrait sheet's width is on it.
TEST_F(PdfOutputTest, PagesOfOneJobKeepTheirOwnOrientation) {
  P().PdfFileName = File("turned.pdf");
  P().BeginBatch();
  const struct {
    QPageLayout::Orientation Orientation;
    // At x 6000 the word starts at (130 + 6000) * 72 / 600 = 735.6 points: beyond a portrait
    // sheet's 595.3, but within the landscape sheet's 841.9.
    const char* Text;
    int X;
  } pages[] = {{QPageLayout::Portrait, "Книжная", 100}, {QPageLayout::Landscape, "Альбомная", 6000},
               {QPageLayout::Portrait, "Снова книжная", 100}};
  for (const auto& page : pages) {
    P().SetOrientation(page.Orientation);
    P().BeginDoc();
    Put(P().GetCanvas(), page.X, 100, QString::fromUtf8(page.Text), 40);
    P().EndDoc();
  }
  // The file is written when the batch ends, with portrait current again, so the middle page comes
  // out landscape only if the job keeps an orientation for each page.
  P().SetOrientation(QPageLayout::Portrait);
  P().EndBatch();
  const QList<TPdfPage> read = ReadPdf(P().PdfFileName);
  ASSERT_EQ(read.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const bool landscape = pages[i].Orientation == QPageLayout::Landscape;
    EXPECT_NEAR(read[i].Width, landscape ? 841.9 : 595.3, 0.5);
    EXPECT_NEAR(read[i].Height, landscape ? 595.3 : 841.9, 0.5);
    const TPdfLine* line = read[i].Find(QString::fromUtf8(pages[i].Text));
    ASSERT_TRUE(line) << read[i].Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_NEAR(line->X, (130 + pages[i].X) * 72.0 / 600, 1.5) << "the printable area starts where the printer puts it";
    EXPECT_LT(line->X, read[i].Width);
  }
}

TEST_F(PdfOutputTest, UnwritableFileRaisesAndLeavesNothing) {
  // The folders do not exist, so the file cannot be created. The error comes from EndDoc, after
  // which the printer must no longer count as printing.
  P().PdfFileName = File("missing/folder/out.pdf");
  P().BeginDoc();
  Put(P().GetCanvas(), 100, 100, QStringLiteral("Текст"));
  EXPECT_THROW(P().EndDoc(), EPrinter);
  EXPECT_FALSE(P().GetPrinting());
  EXPECT_FALSE(QFile::exists(P().PdfFileName));
}

TEST_F(PdfOutputTest, PdfFileGoesToTheSpoolerWithCopiesAndRange) {
  const QString file = File("printed.pdf");
  // Creates an empty file; its content plays no part here, as the fake backend just records the
  // job.
  QFile(file).open(QIODevice::WriteOnly);
  {
    // Without printers the PDF file printer copies it where the clerk says.
    amb::test::ScriptedPrompter prompter;
    prompter.AnswerFile(File("copy.pdf"));
    SystemPrinter().PrintFile(file);
    EXPECT_TRUE(QFile::exists(File("copy.pdf")));
  }
  TFakePrinterBackend office({Printer("Office"), Printer("Broken", 600, false)});
  SystemPrinter().SelectPrinter(-1);
  SystemPrinter().SetNumCopies(3);
  SystemPrinter().SetTitle(QStringLiteral("Счет"));
  // One answer serves one dialog. That is why the third PrintPdfFileDialog call below, with no new
  // range set, counts as cancelled.
  office.NextRange = std::make_pair(2, 3);
  EXPECT_TRUE(PrintPdfFileDialog(nullptr, file, 5));
  ASSERT_EQ(office.DialogOffers.size(), 1);
  EXPECT_EQ(office.DialogOffers[0], (QList<int>{1, 5, 1, 5}));
  // The whole file is sent without a range; a cancelled dialog sends nothing.
  office.NextRange = std::make_pair(1, 5);
  EXPECT_TRUE(PrintPdfFileDialog(nullptr, file, 5));
  EXPECT_FALSE(PrintPdfFileDialog(nullptr, file, 5));
  ASSERT_EQ(office.FileJobs.size(), 2);
  EXPECT_EQ(office.FileJobs[0].Settings.PrinterName, QStringLiteral("Office"));
  EXPECT_EQ(office.FileJobs[0].Settings.Copies, 3);
  EXPECT_EQ(office.FileJobs[0].Settings.Title, QStringLiteral("Счет"));
  EXPECT_EQ(office.FileJobs[0].FileName, file);
  EXPECT_EQ(office.FileJobs[0].From, 2);
  EXPECT_EQ(office.FileJobs[0].To, 3);
  // Pages 1 to 5 of 5 are the whole file, which is passed on as 0 and 0, not as a range.
  EXPECT_EQ(office.FileJobs[1].From, 0);
  EXPECT_EQ(office.FileJobs[1].To, 0);
  // Index 1 is "Broken", the printer made with false, whose failure must reach the caller as
  // EPrinter.
  SystemPrinter().SelectPrinter(1);
  EXPECT_THROW(SystemPrinter().PrintFile(file, 1, 1), EPrinter);
  // These settings belong to the shared SystemPrinter() and would otherwise carry over into later
  // tests.
  SystemPrinter().SelectPrinter(-1);
  SystemPrinter().SetNumCopies(1);
  SystemPrinter().SetTitle(QString());
}

TEST(QtPrinterBackendFiles, SpoolerRefusesAMissingFileOrPrinter) {
  TQtPrinterBackend backend;
  TPrintJobSettings settings;
  settings.PrinterName = QStringLiteral("amb-no-such-printer");
  EXPECT_THROW(backend.PrintPdfFile(settings, QStringLiteral("/nonexistent/file.pdf"), 0, 0), EPrinter);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.pdf"));
  // Now the file exists, so the unknown printer alone must be enough for the refusal.
  QFile(file).open(QIODevice::WriteOnly);
  EXPECT_THROW(backend.PrintPdfFile(settings, file, 1, 2), EPrinter);
}

}  // namespace
