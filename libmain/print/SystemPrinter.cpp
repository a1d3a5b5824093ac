/*
 * Keeps the selected printer with its paper and job settings, and runs at most one print job at a
 * time. Each question about the printer resolves the selection afresh by name, falling back to the
 * default printer, and the answer decides between the PDF file printer and the back-end. A job
 * goes from BeginDoc through NewPage to EndDoc or Abort, drawing through Canvas meanwhile. Ready
 * PDF files bypass that job and go through PrintFile.
 */
#include "SystemPrinter.h"

#include "Prompter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>

namespace {

// The file of a job on the PDF file printer: the one its print dialog chose, else asked now.
QString PdfTarget(QString& Chosen, const QString& Title) {
  QString file = Chosen;
  // The chosen file serves one job only: it is cleared here, so the next job asks again unless a
  // dialog chooses anew.
  Chosen.clear();
  if (!file.isEmpty())
    return file;
  file = Title.trimmed();
  // Characters that file names may not contain become underscores: "A/B: 1" is offered as "A_B_
  // 1".
  for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
    file.replace(c, QLatin1Char('_'));
  if (file.isEmpty())
    file = QStringLiteral("document");
  // Cancelling raises EAbort before a job object exists, so the printer stays idle.
  if (!SelectFileName(file, QStringLiteral("Сохранить в файл PDF"), QDir::homePath(), QStringLiteral("pdf"),
                      QStringLiteral("Файл PDF|*.pdf"), false))
    throw EAbort();
  return file;
}

}  // namespace

QStringList TSystemPrinter::MachinePrinters() { return PrinterBackend()->PrinterNames(); }

QStringList TSystemPrinter::Printers() {
  QStringList names = MachinePrinters();
  names << PdfFilePrinterName();
  return names;
}

bool TSystemPrinter::IsUsable() {
  const QString name = PrinterName();
  return name == PdfFilePrinterName() || PrinterBackend()->IsUsable(name);
}

QList<QPageSize> TSystemPrinter::Papers() {
  const QString name = PrinterName();
  if (name != PdfFilePrinterName())
    return PrinterBackend()->Papers(name);
  QList<QPageSize> papers;
  for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
                                   QPageSize::Legal})
    papers << QPageSize(id);
  return papers;
}

int TSystemPrinter::PrinterIndex() {
  const QStringList names = Printers();
  if (names.isEmpty())
    return -1;
  // The selection is kept as a name, so it survives changes in the list's order. If it is gone,
  // the default printer is taken, and failing that the first entry: with A, B and default B, a
  // vanished C gives 1.
  int i = FSelected.isEmpty() ? -1 : int(names.indexOf(FSelected));
  if (i < 0)
    i = int(names.indexOf(PrinterBackend()->DefaultPrinter()));
  return i < 0 ? 0 : i;
}

void TSystemPrinter::SetPrinterIndex(int Index) { SelectPrinter(Index); }

void TSystemPrinter::SelectPrinter(int Index) {
  const QStringList names = Printers();
  if (Index == -1) {
    FSelected.clear();
  } else if (Index < 0 || Index >= names.size()) {
    throw EPrinter(QStringLiteral("Printer index out of range"));
  } else {
    FSelected = names[Index];
  }
  // A new printer starts with its own paper.
  FPaperSet = false;
}

QString TSystemPrinter::PrinterName() {
  const int i = PrinterIndex();
  return i < 0 ? QString() : Printers()[i];
}

void TSystemPrinter::Refresh() {
  // Dropping the cached geometries makes the next request ask the back-end again.
  FGeometries.clear();
  if (!FSelected.isEmpty() && !Printers().contains(FSelected))
    FSelected.clear();
}

QPageSize TSystemPrinter::Paper() {
  if (FPaperSet)
    return FSettings.PaperSize;
  const QString name = PrinterName();
  return name.isEmpty() || name == PdfFilePrinterName() ? QPageSize(QPageSize::A4) : PrinterBackend()->DefaultPaper(name);
}

TPrintJobSettings TSystemPrinter::Settings() {
  TPrintJobSettings s = FSettings;
  s.PrinterName = PrinterName();
  s.PaperSize = Paper();
  s.OutputFile = s.PrinterName == PdfFilePrinterName() ? FOutputFile : QString();
  return s;
}

void TSystemPrinter::ApplySettings(const TPrintJobSettings& Value) {
  // An unknown printer name leaves the selection as it was, while the other values are still
  // taken. The title is not taken over. The paper then counts as explicitly set, so it replaces
  // the printer's default until SelectPrinter runs.
  const int i = int(Printers().indexOf(Value.PrinterName));
  if (i >= 0)
    FSelected = Value.PrinterName;
  FOutputFile = Value.PrinterName == PdfFilePrinterName() ? Value.OutputFile : QString();
  FSettings.Orientation = Value.Orientation;
  FSettings.Copies = qMax(1, Value.Copies);
  SetPaper(Value.PaperSize);
}

TPrinterGeometry TSystemPrinter::Geometry() { return Geometry(FSettings.Orientation); }

TPrinterGeometry TSystemPrinter::Geometry(QPageLayout::Orientation Orientation) {
  const QString name = PrinterName();
  if (name.isEmpty())
    return TPrinterGeometry::Default(Orientation);
  const QPageSize paper = Paper();
  if (name == PdfFilePrinterName())
    return TPrinterGeometry::OfPaper(paper, Orientation);
  // The key holds all that the geometry depends on. A new back-end generation changes the key, so
  // entries of the earlier one are no longer found.
  const QString key = name + QLatin1Char('|') + paper.key() + QLatin1Char('|') + QString::number(int(Orientation)) +
                      QLatin1Char('|') + QString::number(PrinterBackendGeneration());
  auto found = FGeometries.constFind(key);
  if (found == FGeometries.constEnd())
    found = FGeometries.insert(key, PrinterBackend()->Geometry(name, paper, Orientation));
  return *found;
}

QPainter* TSystemPrinter::Canvas() { return FJob ? FJob->Painter() : nullptr; }

void TSystemPrinter::BeginDoc() {
  if (FJob)
    throw EPrinter(QStringLiteral("Printing in progress"));
  FAborted = false;
  if (IsPdfFile()) {
    // The settings are copied before PdfTarget clears FOutputFile.
    const TPrintJobSettings settings = Settings();
    FJob = StartPdfJob(PdfTarget(FOutputFile, settings.Title), settings, Geometry());
  } else {
    FJob = PrinterBackend()->StartJob(Settings());
  }
  if (!FJob)
    throw EPrinter(QStringLiteral("Printer selected is not valid"));
  FPageNumber = 1;
}

void TSystemPrinter::BeginDoc(QPageLayout::Orientation First) {
  // Settings and Geometry both read the stored orientation, so it is swapped while the job starts
  // and put back on success and on failure alike.
  const QPageLayout::Orientation own = FSettings.Orientation;
  FSettings.Orientation = First;
  try {
    BeginDoc();
  } catch (...) {
    FSettings.Orientation = own;
    throw;
  }
  FSettings.Orientation = own;
}

void TSystemPrinter::NewPage() {
  if (!FJob)
    throw EPrinter(QStringLiteral("Printer is not currently printing"));
  FJob->NewPage();
  ++FPageNumber;
}

void TSystemPrinter::NewPage(QPageLayout::Orientation Orientation) {
  if (!FJob)
    throw EPrinter(QStringLiteral("Printer is not currently printing"));
  // The orientation and its matching geometry must reach the job before the page break, since they
  // apply to the sheet that break opens.
  FJob->SetNextPageOrientation(Orientation, Geometry(Orientation));
  NewPage();
}

void TSystemPrinter::EndDoc() {
  if (!FJob)
    throw EPrinter(QStringLiteral("Printer is not currently printing"));
  // The job is moved out first, so Printing is already false while it ends, and the object is
  // destroyed even if End throws.
  std::unique_ptr<TPrintJob> job = std::move(FJob);
  job->End();
  FPageNumber = 0;
}

void TSystemPrinter::Abort() {
  // Unlike EndDoc, this does nothing without a job. FAborted then stays set until the next
  // BeginDoc.
  if (!FJob)
    return;
  std::unique_ptr<TPrintJob> job = std::move(FJob);
  job->Abort();
  FAborted = true;
  FPageNumber = 0;
}

int TSystemPrinter::PrintFile(const QString& FileName, int From, int To) {
  const TPrintJobSettings settings = Settings();
  if (settings.PrinterName.isEmpty())
    throw EPrinter(QStringLiteral("Нет принтеров"));
  if (settings.PrinterName == PdfFilePrinterName()) {
    const QString target = PdfTarget(FOutputFile, settings.Title);
    // When the target is the source itself there is nothing to copy, and removing it would destroy
    // the document. Otherwise the old target goes first, because QFile::copy does not overwrite.
    if (QFileInfo(target) != QFileInfo(FileName)) {
      QFile::remove(target);
      if (!QFile::copy(FileName, target))
        throw EPrinter(QStringLiteral("Не удалось записать файл %1").arg(target));
    }
    return 0;
  }
  return PrinterBackend()->PrintPdfFile(settings, FileName, From, To);
}

TSystemPrinter& SystemPrinter() {
  static TSystemPrinter printer;
  return printer;
}

bool PrintPdfFileDialog(QWidget* Parent, const QString& FileName, int PageCount) {
  TSystemPrinter& printer = SystemPrinter();
  TPrintJobSettings settings = printer.Settings();
  const int last = qMax(1, PageCount);
  int from = 1;
  int to = last;
  // The dialog edits a local copy, so cancelling leaves the printer's settings untouched.
  if (!PrinterBackend()->PrintDialog(Parent, settings, 1, last, from, to))
    return false;
  printer.ApplySettings(settings);
  // A range covering the whole file is passed as 0, 0, meaning all pages: of 5 pages, 1 to 5
  // becomes 0, 0, while 2 to 3 stays.
  const bool all = from <= 1 && to >= last;
  printer.PrintFile(FileName, all ? 0 : from, all ? 0 : to);
  return true;
}
