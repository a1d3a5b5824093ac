/*
 * Drives the preview window as a user would, over fake printers, and checks what reaches the
 * status line, the clipboard, the print job and the Word document. A typical test registers a
 * handler with onModal(), records pages with RecordPages() and calls EndDoc(), which opens the
 * window and blocks until the handler closes it. Results are therefore carried out of the handler
 * in local variables and checked afterwards. Printer selection, title, export hooks and the office
 * session are global, so the fixture or the test itself puts them back. Word documents are
 * unzipped and parsed by ReadDocx().
 */
#include "AmbSqlIniFile.h"
#include "GuiTest.h"
#include "OfficeAutomation.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "PreviewForm.h"
#include "PreviewToWord.h"
#include "PrnGridStruct.h"
#include "PrintTestSupport.h"
#include "ScriptedPrompter.h"
#include "ZipPackage.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolButton>

using namespace prtest;

namespace {

class PreviewFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Global printer state is set anew for each test; a title left from an earlier job would
    // otherwise show up in the window captions checked here.
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    SystemPrinter().SetTitle(QString());
    // Without the office layer until a case fills the hooks (the print hooks of another case fill them).
    PreviewWordHooks() = {};
  }
  void TearDown() override {
    // Windows left by a test go before the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Starts a job of Pages pages on the global printer; page i holds "Страница i" and a frame.
  static void RecordPages(TPrinterPreview* P, int Pages) {
    // The job is left open on purpose. The caller ends it with EndDoc(), which opens the modal
    // window, so the window handler must be registered before that call.
    P->BeginDoc();
    for (int i = 1; i <= Pages; ++i) {
      // BeginDoc() already provides the first page; a new page is needed from the second on, or
      // the job would begin with a blank one.
      if (i > 1)
        P->NewPage();
      QPainter* c = P->GetCanvas();
      c->setPen(QPen(Qt::black, 6));
      c->drawRect(QRect(300, 300, P->GetPageWidth() - 600, 900));
      Put(c, 500, 800, QStringLiteral("Страница %1").arg(i), 120);
      Put(c, 500, 1600, QStringLiteral("Платежное поручение № 15 от 17.12.2026"), 83);
    }
  }
  static QString StatusText(TPreviewForm* F) { return F->Status->currentMessage(); }
};

TEST_F(PreviewFormTest, LengthConversions) {
  TFakePrinterBackend none;
  // The rows below are worked out for a 96 dpi screen, so the test stops here if the screen
  // differs.
  ASSERT_EQ(ScreenPixelsPerInch(), 96);
  // 2500 layout units make an inch: 1000 of them are 240 pixels at 600 dpi and 38.4, rounded to
  // 38, on the screen. Results are rounded to the nearest pixel: 13 units are 0.4992 of a screen
  // pixel and give 0, and -4 printer pixels are -0.64 and give -1.
  struct Row {
    const char* Name;
    int (*Fn)(int);
    int In, Out;
  } rows[] = {
      {"LayoutUnitsToPrinterX", LayoutUnitsToPrinterX, 1000, 240},
      {"LayoutUnitsToPrinterY", LayoutUnitsToPrinterY, 2500, 600},
      {"LayoutUnitsToScreen", LayoutUnitsToScreen, 1000, 38},
      {"LayoutUnitsToScreen half", LayoutUnitsToScreen, 13, 0},
      {"ScreenToPrinterX", ScreenToPrinterX, 1, 6},
      {"ScreenToPrinterY", ScreenToPrinterY, 768, 4800},
      {"PrinterToScreenX", PrinterToScreenX, 4676, 748},
      {"PrinterToScreenY", PrinterToScreenY, -4, -1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(r.Fn(r.In), r.Out) << r.Name << "(" << r.In << ")";
  EXPECT_EQ(CutLineGapY(), 96);
  // Halves are rounded away from zero, 2.5 to 3 and -2.5 to -3, and a zero divisor gives -1
  // instead of a crash.
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(7, 3, 0), -1);
  // The newer backend takes over while the first still exists. At 300 dpi the same 1000 units come
  // to half as many pixels, which shows that the resolution is read at each call.
  TFakePrinterBackend fake({Printer("Low", 300)});
  EXPECT_EQ(PrinterPixelsPerInchX(), 300);
  EXPECT_EQ(LayoutUnitsToPrinterX(1000), 120);
}

// A workstation without a printer of its own prints to the PDF file printer and is told
// nothing, at the first start as at any later one; a printer that cannot be opened is told.
TEST_F(PreviewFormTest, NoMachinePrinterTellsNothingABrokenOneIsTold) {
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(OpenSettingsStore());
  // Marks that the message was already given are cleared first, so the silence checked below
  // cannot come from an earlier run or test.
  SettingsStore()->DeleteKey(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"));
  amb::print::ForgetPrinterMessaged();
  TPrinterPreview* p = PreviewPrinter();
  {
    TFakePrinterBackend none;
    // Both modes must stay silent: a direct print goes to the PDF file printer and needs no
    // warning either.
    for (const bool preview : {false, true}) {
      p->PreviewMode = preview;
      EXPECT_FALSE(PrinterUnavailable());
    }
    EXPECT_EQ(SystemPrinter().Printers(), QStringList{PdfFilePrinterName()});
    EXPECT_EQ(SystemPrinter().PrinterName(), PdfFilePrinterName());
    EXPECT_TRUE(prompter.Asked().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  }
  {
    // The last argument makes a printer that is listed but cannot be opened.
    TFakePrinterBackend broken({Printer("Broken", 600, false)});
    // The answer is queued before the call, because the message is shown and answered inside
    // PrinterUnavailable().
    prompter.Answer(IDOK);
    p->PreviewMode = false;
    EXPECT_TRUE(PrinterUnavailable());
    p->PreviewMode = true;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Неправильно определен принтер")});
    prompter.Answer(IDOK);
    EXPECT_FALSE(PrinterUnavailable()) << "the preview needs no printer";
  }
  {
    TFakePrinterBackend good({Printer("Good")});
    // The PDF file printer is offered next to a real one as well, after it in the list.
    EXPECT_EQ(SystemPrinter().Printers(), (QStringList{QStringLiteral("Good"), PdfFilePrinterName()}));
    p->PreviewMode = false;
    EXPECT_FALSE(PrinterUnavailable());
    p->PreviewMode = true;
  }
}

TEST_F(PreviewFormTest, PaperSize) {
  {
    // The PDF file printer takes a paper like any other.
    TFakePrinterBackend none;
    SystemPrinter().SelectPrinter(-1);
    EXPECT_EQ(GetPrinterPaperSize(), 9);
    const int a4Width = PreviewPrinter()->GetPageWidth();
    SetPrinterPaperSize(8);
    EXPECT_EQ(GetPrinterPaperSize(), 8);
    // The page is measured again after the change: the new paper has to reach the page geometry,
    // not just the stored number.
    EXPECT_GT(PreviewPrinter()->GetPageWidth(), a4Width);
    // Selecting the printer again drops the A3 choice before the next backend is tried.
    SystemPrinter().SelectPrinter(-1);
  }
  TFakePrinterBackend fake({Printer("Office")});
  SystemPrinter().SelectPrinter(-1);
  EXPECT_EQ(GetPrinterPaperSize(), 9) << "A4";
  const int a4Width = PreviewPrinter()->GetPageWidth();
  SetPrinterPaperSize(8);
  EXPECT_EQ(GetPrinterPaperSize(), 8) << "A3";
  EXPECT_GT(PreviewPrinter()->GetPageWidth(), a4Width);
  // A negative size is ignored and the paper chosen before stays.
  SetPrinterPaperSize(-1);
  EXPECT_EQ(GetPrinterPaperSize(), 8);
  // Puts A4 back, since the paper belongs to the global printer.
  SetPrinterPaperSize(9);
}

// A print that names itself is captioned so; the next one that names nothing is not captioned
// with the name of the one before.
TEST_F(PreviewFormTest, CaptionNamesOnlyItsOwnJob) {
  TFakePrinterBackend fake({Printer("Office")});
  QStringList captions;
  for (const QString& title : {QStringLiteral("Реестр платежей"), QString()}) {
    // The printer is asked for in each pass rather than kept, because a closed window takes its
    // printer with it.
    TPrinterPreview* p = PreviewPrinter();
    // In the second pass SetTitle() is not called at all, so a title left over from the first
    // would show in the caption.
    if (!title.isEmpty())
      p->SetTitle(title);
    p->PreviewMode = true;
    amb::test::onModal([&](QWidget* Window) {
      captions << Window->windowTitle();
      if (auto* f = qobject_cast<TPreviewForm*>(Window))
        f->BtnClose->trigger();
    });
    RecordPages(p, 1);
    p->EndDoc();
    QApplication::processEvents();
  }
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Предварительный просмотр - Реестр платежей"), QStringLiteral("Предварительный просмотр")}));
}

TEST_F(PreviewFormTest, WindowNavigatesZoomsPrintsARangeAndCloses) {
  TFakePrinterBackend fake({Printer("Office")});
  TPrinterPreview* p = PreviewPrinter();
  EXPECT_EQ(PreviewPrinter(), p) << "one global printer";
  // A QPointer turns null when its window is destroyed, which is how the end of the test sees that
  // the window is gone.
  QPointer<TPreviewForm> form = CurrentPreviewForm();
  ASSERT_TRUE(form);
  p->SetTitle(QStringLiteral("Банк - Платежное поручение"));
  p->PreviewMode = true;
  // The range the fake print dialog will answer with: pages 2 to 3 of the three.
  fake.NextRange = std::make_pair(2, 3);
  bool checked = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    // An ASSERT in the handler leaves only the handler, so this flag is set after it and checked
    // outside. A window of the wrong type or none at all then fails the test.
    checked = true;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Предварительный просмотр - Банк - Платежное поручение"));
    EXPECT_TRUE(f->mniFull->isChecked());
    EXPECT_EQ(StatusText(f), QStringLiteral("Страница 1 из 3"));
    EXPECT_FALSE(f->BtnFirst->isEnabled());
    EXPECT_FALSE(f->BtnPrior->isEnabled());
    EXPECT_TRUE(f->BtnNext->isEnabled());
    EXPECT_TRUE(f->BtnPrint->isEnabled());
    EXPECT_TRUE(f->BtnClose->isEnabled());
    EXPECT_FALSE(f->BtnStop->isEnabled());
    EXPECT_FALSE(f->NToWord->isVisible()) << "no office layer";
    EXPECT_EQ(f->BtnScale->menu()->actions().size(), 10);

    const QString picture = amb::test::screensFolder() + QStringLiteral("/preview-window.png");
    EXPECT_TRUE(amb::test::grabPng(f, picture));

    f->BtnNext->trigger();
    EXPECT_EQ(StatusText(f), QStringLiteral("Страница 2 из 3"));
    EXPECT_TRUE(f->BtnPrior->isEnabled());
    f->BtnLast->trigger();
    EXPECT_EQ(StatusText(f), QStringLiteral("Страница 3 из 3"));
    EXPECT_FALSE(f->BtnNext->isEnabled());
    f->BtnPrior->trigger();
    EXPECT_EQ(f->PreviewBox->CurrentPage, 2);
    f->BtnFirst->trigger();
    EXPECT_EQ(StatusText(f), QStringLiteral("Страница 1 из 3"));
    // The wheel turns sheets while the whole sheet is in view.
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // The event goes to the viewport, where a scroll area receives its wheel events. The angle of
    // -120 is one notch towards the user and moves one sheet forward.
    QApplication::sendEvent(f->PreviewBox->viewport(), &down);
    EXPECT_EQ(StatusText(f), QStringLiteral("Страница 2 из 3"));
    f->BtnFirst->trigger();

    f->mni100->trigger();
    // The scale modes seen in this test are 3 for a fixed percentage of 100, 9 for the whole page
    // and 8 for the page width.
    EXPECT_EQ(f->PreviewBox->ScaleMode(), 3);
    EXPECT_EQ(f->PreviewBox->Scale(), 100);
    EXPECT_FALSE(f->mniFull->isChecked());
    // A click on the sheet returns to the whole page and checks its item.
    QTest::mouseClick(f->PreviewBox->DrawPanel(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(f->PreviewBox->ScaleMode(), 9);
    EXPECT_TRUE(f->mniFull->isChecked());
    f->mniWidth->trigger();
    EXPECT_EQ(f->PreviewBox->ScaleMode(), 8);
    EXPECT_EQ(f->PreviewBox->DrawPanel()->width(), f->PreviewBox->viewport()->width() - 16);

    f->NToClipboard->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    // The page is copied at screen resolution: its printer pixels are scaled by 96 / 600.
    EXPECT_EQ(copied.size(), QSize(MulDiv(p->GetPageWidth(), 96, 600), MulDiv(p->GetPageHeight(), 96, 600)));
    // The frame's left line is at printer pixel 300, which is column 48 of the copy. Row 100 is
    // printer row 625, between the frame's top at 300 and its bottom at 1200.
    EXPECT_LT(qGray(copied.pixel(MulDiv(300, 96, 600), 100)), 200) << "the frame's left line";

    f->BtnPrint->trigger();
    f->BtnClose->trigger();
  });
  RecordPages(p, 3);
  p->EndDoc();
  EXPECT_TRUE(checked);

  ASSERT_EQ(fake.DialogOffers.size(), 1);
  // The dialog was offered the whole document, so the narrower range comes from its answer alone.
  EXPECT_EQ(fake.DialogOffers[0], (QList<int>{1, 3, 1, 3}));
  ASSERT_EQ(fake.Jobs.size(), 1);
  ASSERT_EQ(fake.Jobs[0].Pages.size(), 2);
  EXPECT_TRUE(fake.Jobs[0].Ended);
  // The job holds just the chosen range, so its first page is page 2 of the document.
  EXPECT_TRUE(Texts(Walk(fake.Jobs[0].Pages[0])).contains(QStringLiteral("Страница 2")));
  EXPECT_TRUE(Texts(Walk(fake.Jobs[0].Pages[1])).contains(QStringLiteral("Страница 3")));
  // The text is printed where it was recorded, with no shift between the preview and the paper.
  EXPECT_PRED2(Near, FindText(Walk(fake.Jobs[0].Pages[1]), QStringLiteral("Страница 3"))->At, QPointF(500, 800));

  // The closed window goes with its printer; the next call makes new ones.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The window was closed before but is destroyed only when its deferred deletion is delivered, so
  // the pointer is checked after that.
  EXPECT_FALSE(form);
  EXPECT_EQ(CurrentPreviewForm(), nullptr);
  // Asking for the printer creates the window with it; until this call there is no current preview
  // form.
  EXPECT_NE(PreviewPrinter(), nullptr);
  EXPECT_TRUE(CurrentPreviewForm());
}

TEST_F(PreviewFormTest, CancelledPrintDialogPrintsNothing) {
  TFakePrinterBackend fake({Printer("Office")});
  TPrinterPreview* p = PreviewPrinter();
  // No page range is prepared for the fake dialog, so it answers as cancelled. The window must
  // stay usable after that, and the printer setup is then called once.
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    f->BtnPrint->trigger();
    f->BtnPrnSet->trigger();
    f->close();
  });
  RecordPages(p, 1);
  p->EndDoc();
  EXPECT_EQ(fake.DialogOffers.size(), 1);
  EXPECT_EQ(fake.SetupCalls, 1);
  EXPECT_TRUE(fake.Jobs.isEmpty());
}

TEST_F(PreviewFormTest, CutModeStatusCountsSheetsAndNoPrinterStillPrintsToAFile) {
  TFakePrinterBackend none;
  TPrinterPreview* p = PreviewPrinter();
  p->CutMode = true;
  // A page twice as wide as the printable sheet is cut into two sheets, so three pages count as
  // six in the status line.
  p->VirtualWidth = 2 * p->PrintableSheetWidth();
  QString status;
  bool printEnabled = true;
  bool setupEnabled = true;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    status = StatusText(f);
    printEnabled = f->BtnPrint->isEnabled();
    setupEnabled = f->BtnPrnSet->isEnabled();
    f->BtnNext->trigger();
    // The next step goes to the second sheet of the same page, not to the next page.
    EXPECT_EQ(f->PreviewBox->CurrentPage, 1);
    EXPECT_EQ(f->PreviewBox->CurrentSheet, 2);
    f->BtnClose->trigger();
  });
  RecordPages(p, 3);
  p->EndDoc();
  // The window is closed but not yet destroyed, so its printer can still be used; cut mode is
  // ended before anything else prints.
  p->EndCutMode();
  EXPECT_EQ(status, QStringLiteral("Страница 1 из 6"));
  EXPECT_TRUE(printEnabled) << "the PDF file printer";
  EXPECT_TRUE(setupEnabled);
}

TEST_F(PreviewFormTest, WordExportGoesThroughTheOfficeHook) {
  TFakePrinterBackend none;
  // Starts at -1, so that a hook that was never called differs from one that saw a printer without
  // pages.
  int exported = -1;
  // The hooks are in place before the window opens, since they decide whether NToWord is shown.
  PreviewWordHooks().WordAvailable = [] { return true; };
  PreviewWordHooks().ExportPages = [&](TPrinterPreview& Printer) { exported = Printer.PageCount(); };
  TPrinterPreview* p = PreviewPrinter();
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->NToWord->isVisible());
    EXPECT_TRUE(f->NToWord->isEnabled());
    f->NToWord->trigger();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "hourglass restored";
    f->BtnClose->trigger();
  });
  RecordPages(p, 2);
  p->EndDoc();
  // The hook refers to a local variable and must not outlive this test.
  PreviewWordHooks() = {};
  EXPECT_EQ(exported, 2);
}

TEST_F(PreviewFormTest, FailedWordExportRestoresTheCursor) {
  TFakePrinterBackend none;
  PreviewWordHooks().WordAvailable = [] { return true; };
  PreviewWordHooks().ExportPages = [](TPrinterPreview&) { throw EAmbError(QStringLiteral("Нет места")); };
  TPrinterPreview* p = PreviewPrinter();
  bool thrown = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    // Caught right at the trigger, because Qt does not support exceptions that pass through its
    // event loop, and this handler runs inside the loop of the modal window.
    try {
      f->NToWord->trigger();
    } catch (const EAmbError&) {
      thrown = true;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "hourglass restored";
    f->BtnClose->trigger();
  });
  RecordPages(p, 1);
  p->EndDoc();
  PreviewWordHooks() = {};
  EXPECT_TRUE(thrown);
}

// The parts of a .docx: the document's section, its pictures and their files.
struct TDocx {
  int Pictures = 0;
  QStringList Embeds;
  QMap<QString, QString> Targets;  // relationship id -> part
  QMap<QString, QString> PageSize, Margins;
  QList<QSize> ExtentsEmu;
  QMap<QString, QByteArray> Parts;
};

// Follows the package the way a reader would: document.xml gives the pictures and their
// relationship ids, the .rels part maps an id to a file. Elements are matched by prefixed name, so
// the result depends on the prefixes the writer uses.
TDocx ReadDocx(const QByteArray& Data) {
  TDocx d;
  for (const auto& [name, bytes] : UnzipPackage(Data))
    d.Parts.insert(QString::fromUtf8(name), bytes);
  QXmlStreamReader doc(d.Parts.value(QStringLiteral("word/document.xml")));
  while (!doc.atEnd()) {
    if (doc.readNext() != QXmlStreamReader::StartElement)
      continue;
    const QXmlStreamAttributes a = doc.attributes();
    if (doc.qualifiedName() == QLatin1String("pic:pic"))
      ++d.Pictures;
    else if (doc.qualifiedName() == QLatin1String("a:blip"))
      d.Embeds << a.value(QLatin1String("r:embed")).toString();
    else if (doc.qualifiedName() == QLatin1String("wp:extent"))
      d.ExtentsEmu << QSize(a.value(QLatin1String("cx")).toInt(), a.value(QLatin1String("cy")).toInt());
    else if (doc.qualifiedName() == QLatin1String("w:pgSz") || doc.qualifiedName() == QLatin1String("w:pgMar"))
      for (const QXmlStreamAttribute& x : a)
        (doc.qualifiedName() == QLatin1String("w:pgSz") ? d.PageSize : d.Margins)
            .insert(x.name().toString(), x.value().toString());
  }
  // An absent or empty document part fails here too, since the reader reports a premature end for
  // empty input.
  EXPECT_FALSE(doc.hasError()) << doc.errorString().toStdString();
  QXmlStreamReader rels(d.Parts.value(QStringLiteral("word/_rels/document.xml.rels")));
  while (!rels.atEnd())
    if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship"))
      d.Targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                       rels.attributes().value(QLatin1String("Target")).toString());
  return d;
}

TEST_F(PreviewFormTest, WordDocumentHoldsOnePicturePerPageOnA4) {
  TFakePrinterBackend none;
  struct Row {
    const char* Name;
    QPageLayout::Orientation Orientation;
    int Pages;
    QString Width, Height, Orient;
  } rows[] = {
      {"landscape", QPageLayout::Landscape, 3, QStringLiteral("16838"), QStringLiteral("11906"), QStringLiteral("landscape")},
      {"portrait", QPageLayout::Portrait, 1, QStringLiteral("11906"), QStringLiteral("16838"), QString()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // A box of its own for each row takes the pages without opening the modal window, so no
    // handler is needed.
    TAmbPreviewBox box;
    TPrinterPreview* p = box.Printer();
    // Set before the pages are recorded, as they take their width and height from the orientation.
    SystemPrinter().SetOrientation(r.Orientation);
    RecordPages(p, r.Pages);
    p->EndDoc();
    const TDocx docx = ReadDocx(PreviewDocx(*p));
    EXPECT_EQ(docx.Pictures, r.Pages);
    ASSERT_EQ(docx.Embeds.size(), r.Pages);
    for (int i = 0; i < r.Pages; ++i) {
      // Relationship targets are relative to the word folder, so the folder is put in front to get
      // the name of the part.
      const QString part = QStringLiteral("word/") + docx.Targets.value(docx.Embeds[i]);
      ASSERT_TRUE(docx.Parts.contains(part)) << part.toStdString();
      const QImage picture = QImage::fromData(docx.Parts.value(part), "PNG");
      EXPECT_FALSE(picture.isNull());
      // The page's own proportions; drawn on white with the page's frame in black.
      EXPECT_NEAR(double(picture.width()) / picture.height(), double(p->GetPageWidth()) / p->GetPageHeight(), 0.01);
      // The frame starts at printer pixel 300, so a pixel this close to the corner must show the
      // background. A transparent or black one would fail.
      EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::white));
      // Fits between the margins: the width of the sheet, its height less 2 x 760 twips.
      const double widthIn = docx.ExtentsEmu[i].width() / 914400.0;
      const double heightIn = docx.ExtentsEmu[i].height() / 914400.0;
      EXPECT_LE(widthIn, r.Width.toInt() / 1440.0);
      EXPECT_LE(heightIn, (r.Height.toInt() - 2 * 760) / 1440.0);
      EXPECT_NEAR(widthIn / heightIn, double(p->GetPageWidth()) / p->GetPageHeight(), 0.01);
    }
    EXPECT_EQ(docx.PageSize.value(QStringLiteral("w")), r.Width);
    EXPECT_EQ(docx.PageSize.value(QStringLiteral("h")), r.Height);
    // For portrait no orient attribute is expected: the missing entry yields a null string, which
    // equals the empty one in the table.
    EXPECT_EQ(docx.PageSize.value(QStringLiteral("orient")), r.Orient);
    // LayoutUnitsToScreen(1000) = 38 points at top and bottom, nothing at the sides.
    EXPECT_EQ(docx.Margins.value(QStringLiteral("top")), QStringLiteral("760"));
    EXPECT_EQ(docx.Margins.value(QStringLiteral("bottom")), QStringLiteral("760"));
    EXPECT_EQ(docx.Margins.value(QStringLiteral("left")), QStringLiteral("0"));
    EXPECT_EQ(docx.Margins.value(QStringLiteral("right")), QStringLiteral("0"));
    EXPECT_TRUE(docx.Parts.value(QStringLiteral("[Content_Types].xml")).contains("wordprocessingml.document.main+xml"));
  }
  SystemPrinter().SetOrientation(QPageLayout::Portrait);
}

TEST_F(PreviewFormTest, WordExportOfTheInstalledHooksOpensTheDocument) {
  TFakePrinterBackend none;
  // The path names a program that exists, so the office counts as installed without being needed.
  OfficeSetup::FindProgramHook = [] { return QStringLiteral("/usr/bin/true"); };
  // The availability has to be found out afresh after the hook changes; the same call follows when
  // the hook is removed.
  ResetOfficeAvailability();
  QList<QUrl> opened;
  bool openAnswer = true;
  // Stands in for the desktop: it records the document's URL and answers with openAnswer, which
  // the handler turns to false for the second export.
  OleContainerHooks::OpenDocument = [&](const QUrl& Url) {
    opened << Url;
    return openAnswer;
  };
  InstallPrintHooks();
  TPrinterPreview* p = PreviewPrinter();
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->NToWord->isVisible()) << "the office program is there";
    f->NToWord->trigger();
    // The desktop cannot open it: the failure is reported, the cursor restored.
    openAnswer = false;
    EXPECT_THROW(f->NToWord->trigger(), EAmbError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    f->BtnClose->trigger();
  });
  RecordPages(p, 2);
  p->EndDoc();
  // Both attempts reached the opener, including the one whose failure was reported.
  ASSERT_EQ(opened.size(), 2);
  const QString file = opened[0].toLocalFile();
  ASSERT_TRUE(TOfficeSession::Active());
  // The document is written into the work folder of the office session, so the session must be
  // alive while the file is read back.
  EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(TOfficeSession::Active()->WorkDir()).absoluteFilePath());
  EXPECT_TRUE(file.endsWith(QStringLiteral(".docx")));
  QFile docx(file);
  ASSERT_TRUE(docx.open(QIODevice::ReadOnly));
  EXPECT_EQ(ReadDocx(docx.readAll()).Pictures, 2);

  // The hooks hold references to local variables of this test, so they are removed before it ends.
  PreviewWordHooks() = {};
  OleContainerHooks::OpenDocument = nullptr;
  OfficeSetup::FindProgramHook = nullptr;
  ResetOfficeAvailability();
  TOfficeSession::Active()->Quit();
}

// "В Word" on a desktop whose office program does not start and that has no opener: the clerk is
// told where the document was written and keeps a copy of it.
TEST_F(PreviewFormTest, WordExportWithoutAViewerOffersACopy) {
  TFakePrinterBackend none;
  QTemporaryDir dir;
  const QByteArray path = qgetenv("PATH");
  // With PATH limited to an empty folder no program for opening documents can be found by name.
  qputenv("PATH", dir.path().toLocal8Bit());
  // Found, but it does not start.
  const QString broken = dir.filePath(QStringLiteral("soffice"));
  // Creates an empty file, which exists but cannot be run as a program.
  QFile(broken).open(QIODevice::WriteOnly);
  OfficeSetup::FindProgramHook = [broken] { return broken; };
  ResetOfficeAvailability();
  InstallPrintHooks();
  const QString kept = dir.filePath(QStringLiteral("Просмотр.docx"));
  amb::test::ScriptedPrompter prompter;
  // The answers are queued in the order they are needed: yes to the offer of a copy, then the file
  // name for it.
  prompter.AnswerYes().AnswerFile(kept);
  TPrinterPreview* p = PreviewPrinter();
  amb::test::onModal([&](QWidget* Window) {
    auto* f = qobject_cast<TPreviewForm*>(Window);
    ASSERT_TRUE(f);
    f->NToWord->trigger();
    f->BtnClose->trigger();
  });
  RecordPages(p, 2);
  p->EndDoc();
  // Put back before the first ASSERT, because a failed one returns at once and would leave the
  // changed PATH to later tests.
  qputenv("PATH", path);
  ASSERT_EQ(prompter.Texts().size(), 1);
  ASSERT_TRUE(TOfficeSession::Active());
  // The message has to name the folder where the document was written, so that it can be found
  // even without the copy.
  EXPECT_TRUE(prompter.Texts()[0].contains(TOfficeSession::Active()->WorkDir())) << prompter.Texts()[0].toStdString();
  QFile docx(kept);
  ASSERT_TRUE(docx.open(QIODevice::ReadOnly));
  // The copy is a complete document with both pages, not just a file of the right name.
  EXPECT_EQ(ReadDocx(docx.readAll()).Pictures, 2);

  PreviewWordHooks() = {};
  OfficeSetup::FindProgramHook = nullptr;
  ResetOfficeAvailability();
  TOfficeSession::Active()->Quit();
}

}  // namespace

namespace {

// The spooler lists a job by its program; the clerk's preview names the document only.
TEST(PrintJobTitle, ThePreviewCaptionNamesTheDocumentNotTheProgram) {
  const QString job = PrintJobTitle(QString::fromUtf8("Реестр платежей\rза декабрь"));
  // The document name ends at the first carriage return, and the program's name and " - " go in
  // front of it.
  EXPECT_TRUE(job.endsWith(QString::fromUtf8(" - Реестр платежей"))) << job.toStdString();
  EXPECT_NE(job, QString::fromUtf8("Реестр платежей"));
  EXPECT_EQ(PrintJobDocument(job), QString::fromUtf8("Реестр платежей"));
  // Only the program's own prefix is taken off. A title that contains " - " itself comes back
  // whole.
  EXPECT_EQ(PrintJobDocument(QString::fromUtf8("Банк - Платежное поручение")), QString::fromUtf8("Банк - Платежное поручение"));
}

}  // namespace
