#pragma once
#include "AmbError.h"
#include "PrinterBackend.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <memory>

class QPainter;

// The program's printer: which printer of the back-end is selected, its paper, orientation,
// copies and job title, and a job printed straight to it.
class TSystemPrinter {
public:
  // The machine's printers followed by the PDF file printer.
  QStringList Printers();
  // Always true: the PDF file printer is there without any other.
  bool HasPrinters() { return !Printers().isEmpty(); }
  // The printers of the back-end alone.
  QStringList MachinePrinters();
  bool IsPdfFile() { return PrinterName() == PdfFilePrinterName(); }
  // The selected printer can start a job.
  bool IsUsable();
  // The papers of the selected printer.
  QList<QPageSize> Papers();
  // The selected printer's index in Printers; the default printer's while none was selected;
  // -1 when there are no printers.
  int PrinterIndex();
  void SetPrinterIndex(int Index);
  // -1 selects the default printer; any other index outside the list raises EPrinter.
  void SelectPrinter(int Index);
  // Empty when there are no printers.
  QString PrinterName();
  void Refresh();

  QPageLayout::Orientation Orientation() const { return FSettings.Orientation; }
  void SetOrientation(QPageLayout::Orientation Value) { FSettings.Orientation = Value; }
  QPageSize Paper();
  void SetPaper(const QPageSize& Value) { FSettings.PaperSize = Value; FPaperSet = true; }
  QString Title() const { return FSettings.Title; }
  void SetTitle(const QString& Value) {
    FSettings.Title = Value;
    FTitleGiven = true;
  }
  // A job begins: one that was given no title since the last began is untitled, never named
  // after the job before it.
  void BeginJobTitle() {
    if (!FTitleGiven) FSettings.Title.clear();
    FTitleGiven = false;
  }
  int NumCopies() const { return FSettings.Copies; }
  void SetNumCopies(int Value) { FSettings.Copies = qMax(1, Value); }
  // The settings a job or a dialog starts from, and taking back what a dialog chose.
  TPrintJobSettings Settings();
  void ApplySettings(const TPrintJobSettings& Value);

  // Of the selected printer, paper and orientation; the default geometry without printers.
  TPrinterGeometry Geometry();
  // The same in another orientation than the printer's own.
  TPrinterGeometry Geometry(QPageLayout::Orientation Orientation);
  int PageWidth() { return Geometry().PagePixels.width(); }
  int PageHeight() { return Geometry().PagePixels.height(); }

  bool Printing() const { return bool(FJob); }
  bool Aborted() const { return FAborted; }
  int PageNumber() const { return FPageNumber; }
  // The job's painter in printer pixels; null while not printing.
  QPainter* Canvas();
  void BeginDoc();
  // A job whose first sheet is of First, whatever the printer's orientation.
  void BeginDoc(QPageLayout::Orientation First);
  void NewPage();
  // The next sheet of the job is of Orientation.
  void NewPage(QPageLayout::Orientation Orientation);
  void EndDoc();
  void Abort();

  // Sends a PDF file to the selected printer with the copies set; pages From..To, all when From
  // is 0. Raises EPrinter without printers or when the spooler refuses the file. The PDF file
  // printer copies the whole file where the clerk chooses.
  int PrintFile(const QString& FileName, int From = 0, int To = 0);

private:
  TPrintJobSettings FSettings;
  bool FTitleGiven = false;
  QString FSelected;
  // Chosen by a print dialog for the PDF file printer's next job.
  QString FOutputFile;
  bool FPaperSet = false;
  std::unique_ptr<TPrintJob> FJob;
  bool FAborted = false;
  int FPageNumber = 0;
  // Asking a real printer is slow and the conversions ask often, in either orientation.
  QHash<QString, TPrinterGeometry> FGeometries;
};

// The one printer object of the program.
TSystemPrinter& SystemPrinter();

// The print dialog for a PDF file of PageCount pages, then the file on the printer, copies and
// pages chosen there; false when the dialog is cancelled.
bool PrintPdfFileDialog(QWidget* Parent, const QString& FileName, int PageCount);
