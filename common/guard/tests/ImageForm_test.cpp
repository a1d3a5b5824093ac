// Pictures of objects on the real test cluster: the kinds of files, the zoom, and the row with
// its picture written only at OK.
#include "DateEdit.h"
#include "EngFixture.h"
#include "GuiTest.h"
#include "ImageForm.h"
#include "Metafiles.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "ScriptedPrompter.h"
#include "SystemPrinter.h"
#include "AmbPreviewBox.h"
#include "WindowActions.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

using amb::test::TestEmf;
using amb::test::TestWmf;

// Drives the object picture window through ShowObjectImage and compares what it shows with the
// rows of EngImage. Each fixture test starts with that table empty and with its own temporary
// folder for the files it loads. A test hands Run a callback; Run hooks it to the coming modal
// window, opens the window and clicks OK or Cancel once the callback is done. The key that an add
// returns is then used to view the row again or to query it directly. Refusals are read from a
// scripted prompter, and the print is read back from the recorded preview page.
class ImageFormTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    // The row counts in the tests are absolute, so rows left by an earlier test would break them.
    Admin->Exec(U("TRUNCATE EngImage RESTART IDENTITY"));
  }
  // A 400 × 300 bitmap under Name in the temporary folder.
  QString Bitmap(const QString& Name) {
    // The tests rely on this size: Natural, the zoomed sizes and the printed bounds are all worked
    // out from 400 × 300.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 4));
    p.drawRect(20, 20, 360, 260);
    p.drawLine(20, 150, 380, 150);
    p.drawText(40, 100, QStringLiteral("Вход"));
    p.end();
    const QString path = Dir.filePath(Name);
    image.save(path, "BMP");
    return path;
  }
  // Runs the window for Mode, letting Fill act on it before Button is clicked.
  bool Run(int Mode, int& Key, const std::function<void(TImageForm*)>& Fill, bool Ok = true) {
    // The hook has to be set before ShowObjectImage, which returns only when the window has
    // closed. For the same reason Fill may capture the test's locals by reference: they outlive
    // the call.
    amb::test::onModal([=](QWidget* W) {
      auto* f = qobject_cast<TImageForm*>(W);
      ASSERT_NE(f, nullptr);
      if (Fill) Fill(f);
      (Ok ? f->BtnOk : f->BtnCancel)->click();
    });
    // 7 is the object's code and ends up in MainCode. Key goes in by reference: an add fills it, a
    // view reads it. The result is true after OK and false after Cancel.
    return ShowObjectImage(Mode, 7, Key);
  }
  QString Write(const QString& Name, const QByteArray& Bytes) {
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // loads the returned full path.
    QFile f(Dir.filePath(Name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return f.fileName();
  }
  QTemporaryDir Dir;
};

// The kind depends on the extension alone, in either case of letters; an unlisted extension and a
// name without one both give -1. Zoom is in percent: 400 × 50 / 100 = 200 and 300 × 50 / 100 =
// 150.
TEST(ImageKinds, ByExtensionAndZoom) {
  const struct {
    const char* Name;
    int Kind;
  } cases[] = {{"план.bmp", 0}, {"a.ICO", 1}, {"b.emf", 2}, {"c.Wmf", 3}, {"d.JPG", -1}, {"e", -1}};
  for (const auto& c : cases) EXPECT_EQ(ImageKindOfFile(QString::fromUtf8(c.Name)), c.Kind) << c.Name;
  EXPECT_EQ(ImageKindExt(3), QStringLiteral(".wmf"));
  EXPECT_EQ(ZoomedSize({400, 300}, 50), QSize(200, 150));
}

TEST_F(ImageFormTest, RowAndPictureAreWrittenAtOk) {
  int key = 0;
  // Cancelling an add leaves nothing.
  EXPECT_FALSE(Run(actAdd, key, [](TImageForm* F) { F->eComm->setText(QStringLiteral("черновик")); }, false));
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngImage")), 0);
  // An add without a file stores the row without a picture.
  ASSERT_TRUE(Run(actAdd, key, [](TImageForm* F) {
    F->eDate->SetDate(TDateTime::EncodeDate(2025, 3, 4));
    F->eComm->setText(QStringLiteral("Без рисунка"));
  }));
  // ImageKind is 0 here, the same number as for a .bmp, so only Page IS NULL tells that the row
  // has no picture.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT MainCode || '|' || Comm || '|' || ImageKind || '|' || (Page IS NULL) FROM EngImage WHERE KeyImg=%1").arg(key)),
            U("7|Без рисунка|0|true"));
  // A foreign kind is refused; a .Wmf is taken as kind 3.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  const QString bmp = Bitmap(QStringLiteral("схема.bmp"));
  // The copy still holds a valid bitmap, so its refusal shows that the name decides, not the
  // contents.
  QFile::copy(bmp, Dir.filePath(QStringLiteral("фото.JPG")));
  Write(QStringLiteral("план.Wmf"), TestWmf(400, 300, 96));
  int added = 0;
  ASSERT_TRUE(Run(actAdd, added, [&](TImageForm* F) {
    EXPECT_FALSE(F->LoadFile(Dir.filePath(QStringLiteral("фото.JPG"))));
    EXPECT_TRUE(F->LoadFile(Dir.filePath(QStringLiteral("план.Wmf"))));
    EXPECT_EQ(F->Kind, 3);
    F->eComm->setText(QStringLiteral("План"));
  }));
  // A single text proves that the .Wmf loaded without a message, after the refusal in the same
  // window.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Работа с файлами данного типа невозможна.")});
  EXPECT_EQ(Int(QStringLiteral("SELECT ImageKind FROM EngImage WHERE KeyImg=%1").arg(added)), 3);
  // The bitmap's bytes come back unchanged and are shown; zoom 50 halves it.
  int shown = 0;
  ASSERT_TRUE(Run(actAdd, shown, [&](TImageForm* F) {
    ASSERT_TRUE(F->LoadFile(bmp));
    F->eComm->setText(QStringLiteral("Схема входа"));
  }));
  QFile f(bmp);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The view is closed with Cancel, hence the false result. The window is opened anew by key, so
  // the bytes it holds come from the table, not from the earlier load.
  EXPECT_FALSE(Run(actView, shown, [&](TImageForm* F) {
    EXPECT_EQ(F->Bytes, bytes);
    EXPECT_EQ(F->Natural, QSize(400, 300));
    EXPECT_EQ(F->windowTitle(), U("Просмотр рисунков. Просмотр."));
    EXPECT_TRUE(F->ApplyZoom(QStringLiteral("50")));
    EXPECT_EQ(F->Picture->size(), QSize(200, 150));
    EXPECT_EQ(F->cbZoom->currentText(), QStringLiteral("50"));
    // Back to full size, so that the screenshot shows the whole picture unscaled.
    F->ApplyZoom(QStringLiteral("100"));
    amb::test::grabPng(F, amb::test::screensFolder() + QStringLiteral("/eng_object_picture.png"));
  }, false));
  // Three adds ended in OK: one without a picture, the .Wmf and the bitmap. The cancelled add and
  // the view left no row.
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngImage")), 3);
}

TEST_F(ImageFormTest, MetafilesAreDrawnAndKeptAsTheyCame) {
  const struct {
    const char* Name;
    QByteArray Bytes;
    int Kind;
    // Expected size in pixels at 96 an inch. For the second case, 800 units at 192 an inch give
    // 800 / 192 × 96 = 400, and 600 give 300.
    QSize Size;
  } cases[] = {{"план.wmf", TestWmf(400, 300, 96), 3, {400, 300}},
               // Twice the units an inch: half the size.
               {"этаж.WMF", TestWmf(800, 600, 192), 3, {400, 300}},
               {"схема.emf", TestEmf(320, 240), 2, {320, 240}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = Write(QString::fromUtf8(c.Name), c.Bytes);
    int key = 0;
    // The picture is stored through one window and checked in a second, so the checks below cover
    // the way to the table and back.
    ASSERT_TRUE(Run(actAdd, key, [&](TImageForm* F) { ASSERT_TRUE(F->LoadFile(path)); }));
    EXPECT_FALSE(Run(actView, key, [&](TImageForm* F) {
      EXPECT_EQ(F->Kind, c.Kind);
      EXPECT_EQ(F->Bytes, c.Bytes);
      // The office program, where it draws, rounds the frame to its own units.
      EXPECT_NEAR(F->Natural.width(), c.Size.width(), 2);
      EXPECT_NEAR(F->Natural.height(), c.Size.height(), 2);
      // The middle is taken from the drawn picture itself, as its size may differ from the
      // expected one by a pixel or two. The test metafiles have a red rectangle there, so a blank
      // picture fails.
      const QImage drawn = F->Picture->pixmap().toImage();
      EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), QColor(Qt::red));
      EXPECT_EQ(F->Picture->size(), F->Natural);
      if (c.Kind == 2) amb::test::grabPng(F, amb::test::screensFolder() + QStringLiteral("/eng_object_metafile.png"));
    }, false));
  }
}

TEST_F(ImageFormTest, AMetafileThatCannotBeDrawnIsRefused) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  const QString good = Write(QStringLiteral("план.wmf"), TestWmf(400, 300, 96));
  // The extension is an accepted one, so the file passes the check of kinds and fails only when it
  // is drawn.
  const QString bad = Write(QStringLiteral("битый.emf"), QByteArray(200, 'x'));
  int key = 0;
  ASSERT_TRUE(Run(actAdd, key, [&](TImageForm* F) {
    ASSERT_TRUE(F->LoadFile(good));
    EXPECT_FALSE(F->LoadFile(bad));
    // What was loaded before stays, shown and to be stored.
    EXPECT_EQ(F->Kind, 3);
    EXPECT_EQ(F->Bytes, TestWmf(400, 300, 96));
    EXPECT_FALSE(F->Picture->pixmap().isNull());
  }));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Ошибка при загрузке файла ") + bad});
  // The refused file was an .emf, kind 2. A stored 3 shows that the failed load changed neither
  // the window nor the row.
  EXPECT_EQ(Int(QStringLiteral("SELECT ImageKind FROM EngImage WHERE KeyImg=%1").arg(key)), 3);

  // One only the office program draws, without it: refused, and the clerk reads why.
  const QString textual = Write(QStringLiteral("надписи.emf"), TestEmf(320, 240, amb::test::EmfTextRecord()));
  // The hook takes the place of the search for the office program, so the result does not depend
  // on what the machine has installed. It is shared by the whole process and must be cleared
  // below.
  OfficeSetup::FindProgramHook = [] { return QString(); };
  // Each message uses up one answer; the first went to the broken file.
  prompter.Answer(IDOK);
  EXPECT_FALSE(Run(actAdd, key, [&](TImageForm* F) {
    EXPECT_FALSE(F->LoadFile(textual));
    EXPECT_TRUE(F->Bytes.isEmpty());
  }, false));
  OfficeSetup::FindProgramHook = nullptr;
  // The prompter keeps its texts for the whole test, so the earlier message still comes first. The
  // new one adds the reason on a second line.
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Ошибка при загрузке файла ") + bad,
                                          U("Ошибка при загрузке файла ") + textual + QLatin1Char('\n') +
                                              OfficeMissingText(U("показ метафайла (EMF, WMF)"))}));
}

// "по страницe" and the print on a 600-dpi printer, with margins of one inch in "Image".
TEST_F(ImageFormTest, FitToPageAndPrintUseTheMarginsOfImage) {
  TFakePrinterBackend office{{{QStringLiteral("Office"), 600, true}}};
  TAmbPreviewBox box;
  SystemPrinter().SelectPrinter(0);
  // The preview printer is replaced for the whole process. The previous one is kept and put back
  // at the end, because box lives only as long as this test.
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  TRepCfg* cfg = RegisterImageConfig();
  // A second registration returns the same object, so margins set through cfg are the ones the
  // window prints with.
  EXPECT_EQ(RegisterImageConfig(), cfg);
  EXPECT_EQ(cfg->Caption, U("Схема объекта"));
  // On this 600-dpi printer 2500 comes out as 600 dots and 1250 below as 300; the bounds of the
  // printed picture confirm both.
  cfg->LMargin = 2500;
  cfg->TMargin = 1250;
  const QString path = Bitmap(QStringLiteral("схема.bmp"));
  TPrinterPreview& p = *box.Printer();
  const int pageW = p.GetPageWidth() - 2 * 600, pageH = p.GetPageHeight() - 2 * 300;
  int key = 0;
  Run(actAdd, key, [&](TImageForm* F) {
    // The picture window is modal itself: the answer waits for the window above it.
    QString title;
    QTimer poll;
    // trigger() below does not return while the setup window is open, so a timer has to close it.
    // Ticks that find no modal window, or only the picture window, are passed over.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == F) return;
      poll.stop();
      title = w->windowTitle();
      w->findChild<QAbstractButton*>(QStringLiteral("BtnCancel"))->click();
    });
    poll.start(5);
    F->findChild<QAction*>(QStringLiteral("nPrintSetup"))->trigger();
    EXPECT_EQ(title, U("Параметры печати. Схема объекта"));
    ASSERT_TRUE(F->LoadFile(path));
    F->cbZoom->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit F->cbZoom->activated(0);
    const int zoom = F->cbZoom->currentText().toInt();
    // The printed picture fits the page less the margins; one percent more does not.
    const auto printed = [](int Zoom) { return QSize(ScreenToPrinterX(400 * Zoom / 100), ScreenToPrinterY(300 * Zoom / 100)); };
    EXPECT_TRUE(printed(zoom).width() <= pageW + 6 && printed(zoom).height() <= pageH + 6) << zoom;
    // Together with the check above, this makes zoom the largest whole percent that fits, give or
    // take 6 dots.
    EXPECT_TRUE(printed(zoom + 1).width() > pageW || printed(zoom + 1).height() > pageH) << zoom;
    EXPECT_EQ(F->Picture->size(), ZoomedSize({400, 300}, zoom));
    F->ApplyZoom(QStringLiteral("50"));
    // With a file name set, the print goes to a PDF. It is cleared after the click, so that later
    // output does not go to the same file.
    p.PdfFileName = Dir.filePath(QStringLiteral("схема.pdf"));
    QTest::mouseClick(F->BtnPrint, Qt::LeftButton);
    p.PdfFileName.clear();
  }, false);
  ASSERT_EQ(p.PageCount(), 1);
  const QList<prtest::TDrawn> drawn = prtest::Walk(p.GetPagePicture(0));
  ASSERT_EQ(drawn.size(), 1);
  EXPECT_EQ(drawn[0].Kind, QStringLiteral("pixmap"));
  // The picture starts at the margins, 600 and 300 dots, and has the size of the 50 percent zoom,
  // 200 × 150 on screen, not that of the fitted one.
  EXPECT_EQ(drawn[0].Bounds.toRect(), QRect(600, 300, ScreenToPrinterX(200), ScreenToPrinterY(150)));
  EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral("схема.pdf"))).size() > 0);
  ReplacePreviewPrinter(previous);
  // cfg is the registered object that others share, so its margins must not carry over into later
  // tests.
  cfg->LMargin = cfg->TMargin = 0;
}

}  // namespace
