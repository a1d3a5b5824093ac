#pragma once
#include "AmbError.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <memory>

class QPainter;
class QWidget;

// What the print engine must know of one printer at one paper and orientation: the printable
// area in printer pixels, the resolution, the printable area in millimetres and where the
// printable area starts on the sheet.
struct TPrinterGeometry {
  int DpiX = 600;
  int DpiY = 600;
  QSize PagePixels{4676, 6744};
  QSizeF PhysicalMm{198, 285};
  QPoint OffsetPixels{130, 150};

  // The geometry used when no printer is installed.
  static TPrinterGeometry Default(QPageLayout::Orientation Orientation);
  // The same margins on another paper: the geometry of the PDF file printer.
  static TPrinterGeometry OfPaper(const QPageSize& Paper, QPageLayout::Orientation Orientation);
};

// Failures of the printer object ("Printer index out of range", a job that cannot start, a file
// the spooler refuses).
class EPrinter : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// What a job is printed with.
struct TPrintJobSettings {
  QString PrinterName;
  QString Title;
  QPageSize PaperSize{QPageSize::A4};
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  int Copies = 1;
  // Of the PDF file printer: the file a print dialog chose; empty asks for it when the job starts.
  QString OutputFile;
};

// One job on a printer: a painter in printer pixels of the printable area, page by page.
class TPrintJob {
public:
  virtual ~TPrintJob() = default;
  virtual QPainter* Painter() = 0;
  virtual void NewPage() = 0;
  virtual void End() = 0;
  virtual void Abort() = 0;
  // The sheet the next NewPage begins is of Orientation, its printable area as Geometry says; a
  // job starts in the orientation of its settings and keeps it until told otherwise.
  virtual void SetNextPageOrientation(QPageLayout::Orientation Orientation, const TPrinterGeometry& Geometry) {
    Q_UNUSED(Orientation);
    Q_UNUSED(Geometry);
  }
};

// The printers of the machine. The real one asks CUPS through Qt; tests put a fake in its place,
// since build machines have no printers.
class TPrinterBackend {
public:
  virtual ~TPrinterBackend() = default;
  virtual QStringList PrinterNames() = 0;
  // Empty when there is none.
  virtual QString DefaultPrinter() = 0;
  virtual QList<QPageSize> Papers(const QString& Printer) = 0;
  virtual QPageSize DefaultPaper(const QString& Printer) = 0;
  virtual TPrinterGeometry Geometry(const QString& Printer, const QPageSize& Paper,
                                    QPageLayout::Orientation Orientation) = 0;
  // The printer can be opened for a job (its device context can be made).
  virtual bool IsUsable(const QString& Printer) = 0;
  // Null when the job cannot start.
  virtual std::unique_ptr<TPrintJob> StartJob(const TPrintJobSettings& Settings) = 0;
  // The print dialog of a range of pages Min..Max; From and To come in as the proposed range and
  // go out as the chosen one. False when cancelled.
  virtual bool PrintDialog(QWidget* Parent, TPrintJobSettings& Settings, int Min, int Max, int& From, int& To) = 0;
  // The printer set-up dialog; False when cancelled.
  virtual bool SetupDialog(QWidget* Parent, TPrintJobSettings& Settings) = 0;
  // Sends a PDF file to the spooler of Settings.PrinterName with Settings.Copies copies and the
  // title Settings.Title; pages From..To (1-based), all of them when From is 0. Answers the
  // spooler's job number; raises EPrinter when the job is refused.
  virtual int PrintPdfFile(const TPrintJobSettings& Settings, const QString& FileName, int From, int To) = 0;
};

// QPrinterInfo and QPrinter (CUPS where present).
class TQtPrinterBackend : public TPrinterBackend {
public:
  QStringList PrinterNames() override;
  QString DefaultPrinter() override;
  QList<QPageSize> Papers(const QString& Printer) override;
  QPageSize DefaultPaper(const QString& Printer) override;
  TPrinterGeometry Geometry(const QString& Printer, const QPageSize& Paper,
                            QPageLayout::Orientation Orientation) override;
  bool IsUsable(const QString& Printer) override;
  std::unique_ptr<TPrintJob> StartJob(const TPrintJobSettings& Settings) override;
  bool PrintDialog(QWidget* Parent, TPrintJobSettings& Settings, int Min, int Max, int& From, int& To) override;
  bool SetupDialog(QWidget* Parent, TPrintJobSettings& Settings) override;
  // Through libcups.
  int PrintPdfFile(const TPrintJobSettings& Settings, const QString& FileName, int From, int To) override;
};

// The printer that writes a PDF file, offered after the machine's printers, so that a
// workstation without a printer still prints and every preview can be saved.
QString PdfFilePrinterName();

// A job that writes a PDF file instead of printing: each page is a sheet of Settings' paper and
// orientation (widened when the printable area would not fit it), the painter in the printer
// pixels of Geometry with its origin where Geometry puts the printable area. The file appears
// only when the job ends well; End raises EPrinter when it cannot be written.
std::unique_ptr<TPrintJob> StartPdfJob(const QString& FileName, const TPrintJobSettings& Settings,
                                       const TPrinterGeometry& Geometry);

// The back-end in use (the Qt one unless replaced).
TPrinterBackend* PrinterBackend();
// Replaces the back-end and answers the previous one; null puts the Qt one back.
TPrinterBackend* SetPrinterBackend(TPrinterBackend* Backend);
// Counts the replacements, so that what was learnt from one back-end is not taken for another.
int PrinterBackendGeneration();

