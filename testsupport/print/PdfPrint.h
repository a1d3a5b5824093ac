#pragma once
// A window's print read back from the PDF file it writes: while one lives the print layer's hooks
// are in, the fake printer "Office" is chosen and the preview prints into a box of its own.
#include "AmbPreviewBox.h"
#include "FakePrinterBackend.h"
#include "PdfWords.h"
#include "PreviewForm.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"

#include <QtCore/QTemporaryDir>
#include <functional>

namespace prtest {

class TPdfPrint {
public:
  TPdfPrint() {
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(FBox.Printer());
  }
  ~TPdfPrint() {
    ReplacePreviewPrinter(FPrevious);
    amb::test::ForgetPrintHooks();
  }
  TPdfPrint(const TPdfPrint&) = delete;
  TPdfPrint& operator=(const TPdfPrint&) = delete;

  // The preview's printer, whose recorded pages a test may read as well.
  TPrinterPreview* Printer() { return FBox.Printer(); }
  // The pages of what Print sends to the printer, word by word.
  QList<TPdfPageWords> Pages(const std::function<void()>& Print) {
    const QString file = FTemp.filePath(QStringLiteral("print%1.pdf").arg(++FCount));
    FBox.Printer()->PdfFileName = file;
    Print();
    FBox.Printer()->PdfFileName.clear();
    return PdfPageWords(file);
  }

private:
  TFakePrinterBackend FOffice{{TFakePrinterBackend::TPrinter{QStringLiteral("Office"), 600, true}}};
  TAmbPreviewBox FBox;
  TPrinterPreview* FPrevious = nullptr;
  QTemporaryDir FTemp;
  int FCount = 0;
};

// A fixture's print into one PDF file: between Start and Stop the fake printer "Office" is
// chosen and the preview prints into File().
class TPdfPreviewFile {
public:
  void Start() {
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(FBox.Printer());
    FBox.Printer()->PdfFileName = File();
  }
  void Stop() {
    FBox.Printer()->PdfFileName.clear();
    ReplacePreviewPrinter(FPrevious);
    SystemPrinter().SelectPrinter(-1);
  }
  TPrinterPreview* Printer() { return FBox.Printer(); }
  // What reached the printer when the preview printed straight to it.
  const TFakePrinterBackend& Office() const { return FOffice; }
  QString File() const { return Path(QStringLiteral("out.pdf")); }
  // Another file of the same temporary folder.
  QString Path(const QString& Name) const { return FTemp.filePath(Name); }

private:
  TFakePrinterBackend FOffice{{TFakePrinterBackend::TPrinter{QStringLiteral("Office"), 600, true}}};
  TAmbPreviewBox FBox;
  TPrinterPreview* FPrevious = nullptr;
  QTemporaryDir FTemp;
};

}  // namespace prtest
