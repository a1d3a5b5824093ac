#pragma once
// Technical tests whose prints go to a PDF: the preview prints on the fake printer "Office" into
// a file of the test's own, read back page by page.
#include "AmbPreviewBox.h"
#include "EngFixture.h"
#include "FakePrinterBackend.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "SystemPrinter.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

// The PDF's text, one entry per page, blanks simplified.
inline QStringList PdfPages(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
  while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  for (QString& p : pages) p = p.simplified();
  return pages;
}

class EngPrintTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    Box.Printer()->PdfFileName = Pdf();
  }
  void TearDown() override {
    Box.Printer()->PdfFileName.clear();
    ReplacePreviewPrinter(FPrevious);
    SystemPrinter().SelectPrinter(-1);
    EngDbTest::TearDown();
  }
  QString Pdf() const { return Temp.filePath(QStringLiteral("out.pdf")); }

  TFakePrinterBackend Office{{TFakePrinterBackend::TPrinter{QStringLiteral("Office"), 600, true}}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
  QTemporaryDir Temp;
};
