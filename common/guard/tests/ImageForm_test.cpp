// Pictures of objects on the real test cluster: the kinds of files, the zoom, and the row with
// its picture written only at OK.
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "CustomArm.h"
#include "DateEdit.h"
#include "FakePrinterBackend.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "ReportConfig.h"
#include "SystemPrinter.h"
#include "EngFixture.h"
#include "GuiTest.h"
#include "ImageForm.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

class ImageFormTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    Admin->Exec(U("TRUNCATE EngImage RESTART IDENTITY"));
  }
  // A 400 × 300 bitmap under Name in the temporary folder.
  QString Bitmap(const QString& Name) {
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
    amb::test::onModal([=](QWidget* W) {
      auto* f = qobject_cast<TImageForm*>(W);
      ASSERT_NE(f, nullptr);
      if (Fill) Fill(f);
      (Ok ? f->BtnOk : f->BtnCancel)->click();
    });
    return ShowObjectImage(Mode, 7, Key);
  }
  QTemporaryDir Dir;
};

TEST(ImageKinds, ByExtensionAndZoom) {
  const struct {
    const char* Name;
    int Kind;
  } cases[] = {{"план.bmp", 0}, {"a.ICO", 1}, {"b.emf", 2}, {"c.Wmf", 3}, {"d.JPG", -1}, {"e", -1}};
  for (const auto& c : cases) EXPECT_EQ(ImageKindOfFile(QString::fromUtf8(c.Name)), c.Kind) << c.Name;
  EXPECT_EQ(ImageKindExt(3), QStringLiteral(".wmf"));
  EXPECT_EQ(ZoomedSize({400, 300}, 50), QSize(200, 150));
}

// "по страницe" fits the picture, in its own screen units, into the printer's page less the
// margins of "Image"; the print is one page.
TEST_F(ImageFormTest, FitsThePageOfImageAndPrintsOnePage) {
  TFakePrinterBackend office{{TFakePrinterBackend::TPrinter{QStringLiteral("Office"), 600, true}}};
  TAmbPreviewBox box;
  if (!FormList()) CreateFormList();
  auto arm = std::make_unique<TCustomArm>();
  arm->SetAsCurrent();
  SystemPrinter().SelectPrinter(0);
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  const QString pdf = Dir.filePath(QStringLiteral("picture.pdf"));
  box.Printer()->PdfFileName = pdf;
  box.Printer()->PreviewMode = false;
  RegisterImagePrintConfig();
  RegisterImagePrintConfig();
  TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("Image"));
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->Caption, U("Схема объекта"));
  cfg->LMargin = cfg->TMargin = 1000;
  TImageForm form;
  ASSERT_TRUE(form.LoadFile(Bitmap(QStringLiteral("p.bmp"))));
  ASSERT_TRUE(form.ApplyZoom(form.cbZoom->itemText(0)));
  const double w = PrinterToScreenX(box.Printer()->GetPageWidth()) - 2 * LayoutUnitsToScreen(1000);
  const double h = PrinterToScreenY(box.Printer()->GetPageHeight()) - 2 * LayoutUnitsToScreen(1000);
  const int zoom = form.cbZoom->currentText().toInt();
  EXPECT_EQ(zoom, int(std::min(w / 400, h / 300) * 100 + 0.5));
  // An A4-sized page: nearly twice the width, never the printer's dots.
  EXPECT_GT(zoom, 150);
  EXPECT_LT(zoom, 200);
  EXPECT_LE(form.Picture->width(), w + 1);
  form.BtnPrint->click();
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_TRUE(info.waitForFinished(60000));
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
  box.Printer()->PdfFileName.clear();
  ReplacePreviewPrinter(previous);
  SystemPrinter().SelectPrinter(-1);
  RepCfgList().RemoveCfg(QStringLiteral("Image"));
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
  EXPECT_EQ(Scalar(QStringLiteral("SELECT MainCode || '|' || Comm || '|' || ImageKind || '|' || (Page IS NULL) FROM EngImage WHERE KeyImg=%1").arg(key)),
            U("7|Без рисунка|0|true"));
  // A foreign kind is refused; a .Wmf is taken as kind 3.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  const QString bmp = Bitmap(QStringLiteral("схема.bmp"));
  QFile::copy(bmp, Dir.filePath(QStringLiteral("фото.JPG")));
  QFile::copy(bmp, Dir.filePath(QStringLiteral("план.Wmf")));
  int added = 0;
  ASSERT_TRUE(Run(actAdd, added, [&](TImageForm* F) {
    EXPECT_FALSE(F->LoadFile(Dir.filePath(QStringLiteral("фото.JPG"))));
    EXPECT_TRUE(F->LoadFile(Dir.filePath(QStringLiteral("план.Wmf"))));
    EXPECT_EQ(F->Kind, 3);
    F->eComm->setText(QStringLiteral("План"));
  }));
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
  EXPECT_FALSE(Run(actView, shown, [&](TImageForm* F) {
    EXPECT_EQ(F->Bytes, bytes);
    EXPECT_EQ(F->Natural, QSize(400, 300));
    EXPECT_EQ(F->windowTitle(), U("Просмотр рисунков. Просмотр."));
    EXPECT_TRUE(F->ApplyZoom(QStringLiteral("50")));
    EXPECT_EQ(F->Picture->size(), QSize(200, 150));
    EXPECT_EQ(F->cbZoom->currentText(), QStringLiteral("50"));
    F->ApplyZoom(QStringLiteral("100"));
    amb::test::grabPng(F, amb::test::screensFolder() + QStringLiteral("/eng_object_picture.png"));
  }, false));
  EXPECT_EQ(Int(U("SELECT count(*) FROM EngImage")), 3);
}

}  // namespace
