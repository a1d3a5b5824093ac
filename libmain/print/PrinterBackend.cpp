/*
 * Queries the printers, shows the print and page set-up dialogs and turns drawing into jobs,
 * through Qt and, for finished PDF files, through CUPS. A drawn job goes either to a QPrinter or
 * into a PDF file; both hand out a painter that counts in printer pixels from the corner of the
 * printable area. The caller draws a page, calls NewPage before the next one and finishes with End
 * or Abort. The back-end in use is a global pointer that can be swapped, and a counter tells
 * callers that it was.
 */
#include "PrinterBackend.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <cups/cups.h>

// The struct's initial values are upright, so landscape swaps the sides: 4676 x 6744 pixels become
// 6744 x 4676. Resolution and offset are the same both ways.
TPrinterGeometry TPrinterGeometry::Default(QPageLayout::Orientation Orientation) {
  TPrinterGeometry g;
  if (Orientation == QPageLayout::Landscape) {
    g.PagePixels.transpose();
    g.PhysicalMm.transpose();
  }
  return g;
}

// Works upright throughout and turns the result at the end, so one subtraction serves both
// orientations. An invalid paper counts as A4.
TPrinterGeometry TPrinterGeometry::OfPaper(const QPageSize& Paper, QPageLayout::Orientation Orientation) {
  if (!Paper.isValid() || Paper.id() == QPageSize::A4)
    return Default(Orientation);
  // The margins the default geometry leaves on A4, kept on any paper.
  const TPrinterGeometry a4 = Default(QPageLayout::Portrait);
  const QSize a4Sheet = QPageSize(QPageSize::A4).sizePixels(a4.DpiX);
  const QSize sheet = Paper.sizePixels(a4.DpiX);
  TPrinterGeometry g = a4;
  // What A4 loses to its margins is taken off the new sheet. At 600 dpi A4 is about 4958 x 7017
  // pixels, so 282 and 273 are lost, and Letter, 5100 x 6600, keeps 4818 x 6327. The lower bound
  // of 1 keeps a tiny paper from giving an empty or negative area.
  g.PagePixels = QSize(qMax(1, sheet.width() - (a4Sheet.width() - a4.PagePixels.width())),
                       qMax(1, sheet.height() - (a4Sheet.height() - a4.PagePixels.height())));
  // Derived from the pixels so that both sizes describe the same area: 4818 pixels at 600 dpi are
  // about 204 mm.
  g.PhysicalMm = QSizeF(g.PagePixels.width() * 25.4 / g.DpiX, g.PagePixels.height() * 25.4 / g.DpiY);
  if (Orientation == QPageLayout::Landscape) {
    g.PagePixels.transpose();
    g.PhysicalMm.transpose();
  }
  return g;
}

QString PdfFilePrinterName() { return QStringLiteral("Файл PDF"); }

namespace {

void ApplySettings(QPrinter& Printer, const TPrintJobSettings& Settings) {
  Printer.setPageSize(Settings.PaperSize);
  Printer.setPageOrientation(Settings.Orientation);
  // With full page off, QPrinter puts the painter's origin at the printable area, the same area
  // that Geometry measures.
  Printer.setFullPage(false);
}

// The dialog of the PDF file printer opens on Qt's own file output.
QPrinterInfo DialogPrinter(const TPrintJobSettings& Settings) {
  return Settings.PrinterName == PdfFilePrinterName() ? QPrinterInfo() : QPrinterInfo::printerInfo(Settings.PrinterName);
}

void ApplyPdfOutput(QPrinter& Printer, const TPrintJobSettings& Settings) {
  if (Settings.PrinterName != PdfFilePrinterName())
    return;
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(Settings.OutputFile);
}

// Runs after a dialog was accepted. Title is not among the dialog's choices and keeps the caller's
// value.
void ReadSettings(const QPrinter& Printer, TPrintJobSettings& Settings) {
  // Qt's "print to file" is our PDF file printer.
  const bool toFile = Printer.outputFormat() == QPrinter::PdfFormat;
  Settings.PrinterName = toFile ? PdfFilePrinterName() : Printer.printerName();
  // Emptied for a real printer, so that a file name from an earlier choice does not linger.
  Settings.OutputFile = toFile ? Printer.outputFileName() : QString();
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
  // Separate from the constructor so that a painter that cannot start is answered as false, which
  // StartJob turns into a null job.
  bool Begin() { return FPainter.begin(&FPrinter); }
  QPainter* Painter() override { return &FPainter; }
  void NewPage() override { FPrinter.newPage(); }
  // The geometry is not needed here, as QPrinter works out the printable area from its own page
  // layout.
  void SetNextPageOrientation(QPageLayout::Orientation Orientation, const TPrinterGeometry&) override {
    FPrinter.setPageOrientation(Orientation);
  }
  void End() override {
    if (FPainter.isActive())
      FPainter.end();
  }
  void Abort() override {
    // The abort comes first because ending the painter finishes the document.
    FPrinter.abort();
    if (FPainter.isActive())
      FPainter.end();
  }

private:
  // Declared before the painter and so destroyed after it: a painter must not outlive its device.
  QPrinter FPrinter;
  QPainter FPainter;
};

// The sheet of a PDF job: the paper in the job's orientation, grown where the printable area at
// its offset would not fit on it.
QPageLayout PdfSheet(const TPrintJobSettings& Settings, const TPrinterGeometry& Geometry) {
  const QPageSize paper = Settings.PaperSize.isValid() ? Settings.PaperSize : QPageSize(QPageSize::A4);
  QSizeF sheet = paper.size(QPageSize::Point);
  if (Settings.Orientation == QPageLayout::Landscape)
    sheet.transpose();
  // The space needed in points, 72 to the inch. The default portrait geometry needs (4676 + 130) *
  // 72 / 600 = 576.7 points of width, which fits the 595 of A4.
  const qreal needW = qreal(Geometry.PagePixels.width() + Geometry.OffsetPixels.x()) * 72.0 / Geometry.DpiX;
  const qreal needH = qreal(Geometry.PagePixels.height() + Geometry.OffsetPixels.y()) * 72.0 / Geometry.DpiY;
  // Half a point of slack keeps rounding from turning a standard paper into a custom one.
  if (sheet.width() + 0.5 >= needW && sheet.height() + 0.5 >= needH)
    return QPageLayout(paper, Settings.Orientation, QMarginsF());
  sheet = QSizeF(qMax(sheet.width(), needW), qMax(sheet.height(), needH));
  const bool landscape = sheet.width() > sheet.height();
  // The layout turns a landscape page itself, so the page size has to be handed over upright.
  if (landscape)
    sheet.transpose();
  return QPageLayout(QPageSize(sheet, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF());
}

class TPdfPrintJob : public TPrintJob {
public:
  TPdfPrintJob(const QString& FileName, const TPrintJobSettings& Settings, const TPrinterGeometry& Geometry)
      : FFile(FileName), FWriter(&FFile), FSettings(Settings), FGeometry(Geometry) {
    if (!FFile.open(QIODevice::WriteOnly))
      throw EPrinter(QStringLiteral("Не удалось создать файл %1: %2").arg(FileName, FFile.errorString()));
    FWriter.setTitle(Settings.Title);
    FWriter.setCreator(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // The writer has one resolution for both axes; PlacePrintableArea makes up for a DpiY that
    // differs.
    FWriter.setResolution(Geometry.DpiX);
    FWriter.setPageLayout(PdfSheet(Settings, Geometry));
    if (!FPainter.begin(&FWriter))
      throw EPrinter(QStringLiteral("Не удалось создать файл %1").arg(FileName));
    PlacePrintableArea();
  }
  // A job dropped without End is never committed, and QSaveFile then discards what was written.
  ~TPdfPrintJob() override {
    if (FPainter.isActive())
      FPainter.end();
  }
  QPainter* Painter() override { return &FPainter; }
  void NewPage() override {
    // The painter keeps its transform across pages, but the geometry may have changed since the
    // last one, so the origin is placed anew.
    FWriter.newPage();
    PlacePrintableArea();
  }
  void SetNextPageOrientation(QPageLayout::Orientation Orientation, const TPrinterGeometry& Geometry) override {
    // Both are kept because PlacePrintableArea reads the geometry again once the new page has
    // begun.
    FSettings.Orientation = Orientation;
    FGeometry = Geometry;
    // Taken by the writer for the page that newPage begins.
    FWriter.setPageLayout(PdfSheet(FSettings, FGeometry));
  }
  void End() override {
    // Ending the painter writes the rest of the PDF into the file, so it must come before the
    // commit.
    if (FPainter.isActive())
      FPainter.end();
    if (!FFile.commit())
      throw EPrinter(QStringLiteral("Не удалось записать файл %1: %2").arg(FFile.fileName(), FFile.errorString()));
  }
  void Abort() override {
    if (FPainter.isActive())
      FPainter.end();
    FFile.cancelWriting();
  }

private:
  // The sheet has no margins: the printable area is placed where the printer would put it.
  void PlacePrintableArea() {
    const TPrinterGeometry& g = FGeometry;
    FPainter.resetTransform();
    // The writer counts DpiX pixels to the inch on both axes. With DpiX 600 and DpiY 300, a
    // vertical offset of 50 becomes 100 and the scale below doubles every height.
    FPainter.translate(g.OffsetPixels.x(), g.OffsetPixels.y() * qreal(g.DpiX) / g.DpiY);
    if (g.DpiY != g.DpiX)
      FPainter.scale(1.0, qreal(g.DpiX) / g.DpiY);
  }

  // The order matters: the writer holds a pointer to the file and the painter one to the writer,
  // so they are destroyed in reverse.
  QSaveFile FFile;
  QPdfWriter FWriter;
  QPainter FPainter;
  TPrintJobSettings FSettings;
  TPrinterGeometry FGeometry;
};

TQtPrinterBackend& QtBackend() {
  static TQtPrinterBackend backend;
  return backend;
}

// Null stands for the Qt back-end, which is created on first use.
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
  // An unknown printer, or one that reports no default, gets A4.
  return size.isValid() ? size : QPageSize(QPageSize::A4);
}

TPrinterGeometry TQtPrinterBackend::Geometry(const QString& Printer, const QPageSize& Paper,
                                             QPageLayout::Orientation Orientation) {
  // The PDF file printer and other names Qt does not know end up with the default geometry,
  // whatever the paper.
  QPrinterInfo info = QPrinterInfo::printerInfo(Printer);
  if (info.isNull())
    return TPrinterGeometry::Default(Orientation);
  QPrinter printer(info, QPrinter::HighResolution);
  TPrintJobSettings settings;
  settings.PaperSize = Paper;
  settings.Orientation = Orientation;
  // Paper and orientation have to be set before measuring, since the paint rectangle follows from
  // them.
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
  // The job is destroyed here and the caller sees null, the same answer as for an unknown printer.
  if (!job->Begin())
    return nullptr;
  return job;
}

bool TQtPrinterBackend::PrintDialog(QWidget* Parent, TPrintJobSettings& Settings, int Min, int Max, int& From,
                                    int& To) {
  QPrinter printer(DialogPrinter(Settings), QPrinter::HighResolution);
  ApplySettings(printer, Settings);
  ApplyPdfOutput(printer, Settings);
  QPrintDialog dialog(&printer, Parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(Min, Max);
  printer.setFromTo(From, To);
  // On cancel Settings, From and To are left untouched.
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // Any choice other than a page range means the whole document: with Min 1 and Max 12 the caller
  // gets 1..12.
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
  QPrinter printer(DialogPrinter(Settings), QPrinter::HighResolution);
  ApplySettings(printer, Settings);
  ApplyPdfOutput(printer, Settings);
  QPageSetupDialog dialog(&printer, Parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  ReadSettings(printer, Settings);
  return true;
}

int TQtPrinterBackend::PrintPdfFile(const TPrintJobSettings& Settings, const QString& FileName, int From, int To) {
  if (!QFileInfo(FileName).isFile())
    throw EPrinter(QStringLiteral("Нет файла %1").arg(FileName));
  cups_option_t* options = nullptr;
  int count = 0;
  // cupsAddOption may reallocate the array and answers the new count, so both are carried from
  // call to call.
  count = cupsAddOption("copies", QByteArray::number(qMax(1, Settings.Copies)).constData(), count, &options);
  if (From > 0) {
    // A To below From prints the one page: From 3 and To 0 give "3-3", From 3 and To 5 give "3-5".
    const QByteArray range = QByteArray::number(From) + '-' + QByteArray::number(qMax(From, To));
    count = cupsAddOption("page-ranges", range.constData(), count, &options);
  }
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, Settings.PrinterName.toUtf8().constData(),
                                 QFile::encodeName(FileName).constData(), Settings.Title.toUtf8().constData(), count,
                                 options);
  // Freed before the check below, so that the raise does not leak the options.
  cupsFreeOptions(count, options);
  if (job == 0)
    throw EPrinter(QStringLiteral("Принтер %1 не принял файл %2: %3")
                       .arg(Settings.PrinterName, FileName, QString::fromUtf8(cupsLastErrorString())));
  return job;
}

// Unlike StartJob this never answers null: a file that cannot be created raises EPrinter from the
// constructor.
std::unique_ptr<TPrintJob> StartPdfJob(const QString& FileName, const TPrintJobSettings& Settings,
                                       const TPrinterGeometry& Geometry) {
  return std::make_unique<TPdfPrintJob>(FileName, Settings, Geometry);
}

TPrinterBackend* PrinterBackend() { return CurrentBackend ? CurrentBackend : &QtBackend(); }

TPrinterBackend* SetPrinterBackend(TPrinterBackend* Backend) {
  // Taken through PrinterBackend, so the answer is never null and can be passed back in to restore
  // it. The back-end is not owned here and must outlive its use.
  TPrinterBackend* previous = PrinterBackend();
  CurrentBackend = Backend;
  ++BackendGeneration;
  return previous;
}

int PrinterBackendGeneration() { return BackendGeneration; }
