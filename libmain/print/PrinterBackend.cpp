#include "PrinterBackend.h"

#include <QtGui/QPainter>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

TPrinterGeometry TPrinterGeometry::Default(QPageLayout::Orientation Orientation) {
  TPrinterGeometry g;
  if (Orientation == QPageLayout::Landscape) {
    g.PagePixels.transpose();
    g.PhysicalMm.transpose();
  }
  return g;
}

namespace {

void ApplySettings(QPrinter& Printer, const TPrintJobSettings& Settings) {
  Printer.setPageSize(Settings.PaperSize);
  Printer.setPageOrientation(Settings.Orientation);
  Printer.setFullPage(false);
}

void ReadSettings(const QPrinter& Printer, TPrintJobSettings& Settings) {
  Settings.PrinterName = Printer.printerName();
  Settings.PaperSize = Printer.pageLayout().pageSize();
  Settings.Orientation = Printer.pageLayout().orientation();
  Settings.Copies = Printer.copyCount();
}

class TQtPrintJob : public TPrintJob {
public:
  explicit TQtPrintJob(const TPrintJobSettings& Settings)
      : FPrinter(QPrinterInfo::printerInfo(Settings.PrinterName), QPrinter::HighResolution) {
    ApplySettings(FPrinter, Settings);
    FPrinter.setDocName(Settings.Title);
    FPrinter.setCopyCount(qMax(1, Settings.Copies));
  }
  bool Begin() { return FPainter.begin(&FPrinter); }
  QPainter* Painter() override { return &FPainter; }
  void NewPage() override { FPrinter.newPage(); }
  void End() override {
    if (FPainter.isActive())
      FPainter.end();
  }
  void Abort() override {
    FPrinter.abort();
    if (FPainter.isActive())
      FPainter.end();
  }

private:
  QPrinter FPrinter;
  QPainter FPainter;
};

TQtPrinterBackend& QtBackend() {
  static TQtPrinterBackend backend;
  return backend;
}

TPrinterBackend* CurrentBackend = nullptr;
int BackendGeneration = 0;

}  // namespace

QStringList TQtPrinterBackend::PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QString TQtPrinterBackend::DefaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

QList<QPageSize> TQtPrinterBackend::Papers(const QString& Printer) {
  return QPrinterInfo::printerInfo(Printer).supportedPageSizes();
}

QPageSize TQtPrinterBackend::DefaultPaper(const QString& Printer) {
  QPageSize size = QPrinterInfo::printerInfo(Printer).defaultPageSize();
  return size.isValid() ? size : QPageSize(QPageSize::A4);
}

TPrinterGeometry TQtPrinterBackend::Geometry(const QString& Printer, const QPageSize& Paper,
                                             QPageLayout::Orientation Orientation) {
  QPrinterInfo info = QPrinterInfo::printerInfo(Printer);
  if (info.isNull())
    return TPrinterGeometry::Default(Orientation);
  QPrinter printer(info, QPrinter::HighResolution);
  TPrintJobSettings settings;
  settings.PaperSize = Paper;
  settings.Orientation = Orientation;
  ApplySettings(printer, settings);
  TPrinterGeometry g;
  g.DpiX = printer.logicalDpiX();
  g.DpiY = printer.logicalDpiY();
  const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
  g.PagePixels = paint.size();
  g.OffsetPixels = paint.topLeft();
  g.PhysicalMm = printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
  return g;
}

bool TQtPrinterBackend::IsUsable(const QString& Printer) {
  QPrinterInfo info = QPrinterInfo::printerInfo(Printer);
  if (info.isNull())
    return false;
  QPrinter printer(info, QPrinter::HighResolution);
  return printer.isValid();
}

std::unique_ptr<TPrintJob> TQtPrinterBackend::StartJob(const TPrintJobSettings& Settings) {
  // Qt would quietly turn an unknown printer into a PDF file.
  if (QPrinterInfo::printerInfo(Settings.PrinterName).isNull())
    return nullptr;
  auto job = std::make_unique<TQtPrintJob>(Settings);
  if (!job->Begin())
    return nullptr;
  return job;
}

bool TQtPrinterBackend::PrintDialog(QWidget* Parent, TPrintJobSettings& Settings, int Min, int Max, int& From,
                                    int& To) {
  QPrinter printer(QPrinterInfo::printerInfo(Settings.PrinterName), QPrinter::HighResolution);
  ApplySettings(printer, Settings);
  QPrintDialog dialog(&printer, Parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(Min, Max);
  printer.setFromTo(From, To);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  if (printer.printRange() == QPrinter::PageRange) {
    From = printer.fromPage();
    To = printer.toPage();
  } else {
    From = Min;
    To = Max;
  }
  ReadSettings(printer, Settings);
  return true;
}

bool TQtPrinterBackend::SetupDialog(QWidget* Parent, TPrintJobSettings& Settings) {
  QPrinter printer(QPrinterInfo::printerInfo(Settings.PrinterName), QPrinter::HighResolution);
  ApplySettings(printer, Settings);
  QPageSetupDialog dialog(&printer, Parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  ReadSettings(printer, Settings);
  return true;
}

TPrinterBackend* PrinterBackend() { return CurrentBackend ? CurrentBackend : &QtBackend(); }

TPrinterBackend* SetPrinterBackend(TPrinterBackend* Backend) {
  TPrinterBackend* previous = PrinterBackend();
  CurrentBackend = Backend;
  ++BackendGeneration;
  return previous;
}

int PrinterBackendGeneration() { return BackendGeneration; }
