/*
 * Takes the place of the printing system and records what would be printed. The constructor swaps
 * the object in as the current back-end; StartJob then hands out a TFakeJob, which paints each
 * sheet into a QPicture and files it in Jobs. Dialogs answer from fields the test sets, and PDF
 * files are only listed. A job writes into the back-end's list by reference, so the back-end has
 * to outlive it.
 */
#include "FakePrinterBackend.h"
#include "ArmHooks.h"
#include "CustomMainForm.h"
#include "GridCustomDataSet.h"
#include "PrForm.h"
#include "PreviewForm.h"

#include <QtGui/QPainter>

namespace {

class TFakeJob : public TPrintJob {
public:
  TFakeJob(QList<TFakePrinterBackend::TJob>& Jobs, const TPrintJobSettings& Settings)
      : FJobs(Jobs), FOrientation(Settings.Orientation) {
    FJobs.append({Settings, {}, false, false, {}});
    // The entry is kept by index because a later job's append may move the list's elements, which
    // would leave a pointer dangling.
    FIndex = FJobs.size() - 1;
    // The first sheet opens at once, so NewPage is called only between sheets: one NewPage and
    // then End record two pages, and End alone records one.
    Open();
  }
  QPainter* Painter() override { return &FPainter; }
  void NewPage() override {
    Close();
    Open();
  }
  // Takes effect at the next Open; the sheet being painted keeps the orientation already recorded
  // for it.
  void SetNextPageOrientation(QPageLayout::Orientation Orientation, const TPrinterGeometry&) override {
    FOrientation = Orientation;
  }
  void End() override {
    Close();
    FJobs[FIndex].Ended = true;
  }
  void Abort() override {
    Close();
    FJobs[FIndex].Aborted = true;
  }

private:
  void Open() {
    FPage = QPicture();
    FPainter.begin(&FPage);
    FJobs[FIndex].Orientations.append(FOrientation);
  }
  // The active check keeps a sheet from being filed twice when End or Abort follows an earlier
  // one. The painter has to end before the append, since only then is the picture complete.
  void Close() {
    if (!FPainter.isActive())
      return;
    FPainter.end();
    FJobs[FIndex].Pages.append(FPage);
  }
  QList<TFakePrinterBackend::TJob>& FJobs;
  qsizetype FIndex = 0;
  QPageLayout::Orientation FOrientation;
  QPicture FPage;
  // Declared after FPage so that it is destroyed first: a job dropped without End or Abort still
  // has its picture when the painter closes. That last sheet is not filed.
  QPainter FPainter;
};

}  // namespace

// Back-ends may nest, but they have to be destroyed in reverse order, as each one puts back the
// back-end it found.
TFakePrinterBackend::TFakePrinterBackend(QList<TPrinter> PrinterList)
    : Printers(std::move(PrinterList)), FPrevious(SetPrinterBackend(this)) {}

TFakePrinterBackend::~TFakePrinterBackend() { SetPrinterBackend(FPrevious); }

// The pointer refers into Printers and holds only until that list changes. With duplicate names
// the first one wins.
const TFakePrinterBackend::TPrinter* TFakePrinterBackend::Find(const QString& Name) const {
  for (const TPrinter& p : Printers)
    if (p.Name == Name)
      return &p;
  return nullptr;
}

QStringList TFakePrinterBackend::PrinterNames() {
  QStringList names;
  for (const TPrinter& p : Printers)
    names << p.Name;
  return names;
}

QString TFakePrinterBackend::DefaultPrinter() {
  if (!Default.isEmpty())
    return Default;
  return Printers.isEmpty() ? QString() : Printers.first().Name;
}

QList<QPageSize> TFakePrinterBackend::Papers(const QString& Printer) {
  if (!Find(Printer))
    return {};
  return {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3), QPageSize(QPageSize::Letter)};
}

QPageSize TFakePrinterBackend::DefaultPaper(const QString&) { return QPageSize(QPageSize::A4); }

TPrinterGeometry TFakePrinterBackend::Geometry(const QString& Printer, const QPageSize& Paper,
                                               QPageLayout::Orientation Orientation) {
  const TPrinter* p = Find(Printer);
  if (!p)
    return TPrinterGeometry::Default(Orientation);
  // A margin of 5 mm all round.
  TPrinterGeometry g;
  g.DpiX = g.DpiY = p->Dpi;
  QSizeF mm = Paper.size(QPageSize::Millimeter);
  if (Orientation == QPageLayout::Landscape)
    mm.transpose();
  // The printable area, less a margin on both sides. A4 upright at 600 dpi gives 200 × 287 mm,
  // 4724 × 6780 pixels and an offset of 118 pixels.
  g.PhysicalMm = QSizeF(mm.width() - 10, mm.height() - 10);
  g.PagePixels = QSize(qRound(g.PhysicalMm.width() * p->Dpi / 25.4), qRound(g.PhysicalMm.height() * p->Dpi / 25.4));
  g.OffsetPixels = QPoint(qRound(5 * p->Dpi / 25.4), qRound(5 * p->Dpi / 25.4));
  return g;
}

bool TFakePrinterBackend::IsUsable(const QString& Printer) {
  const TPrinter* p = Find(Printer);
  return p && p->Usable;
}

std::unique_ptr<TPrintJob> TFakePrinterBackend::StartJob(const TPrintJobSettings& Settings) {
  if (!IsUsable(Settings.PrinterName))
    return nullptr;
  return std::make_unique<TFakeJob>(Jobs, Settings);
}

bool TFakePrinterBackend::PrintDialog(QWidget*, TPrintJobSettings&, int Min, int Max, int& From, int& To) {
  // Recorded before From and To are overwritten, and also when the dialog is then cancelled.
  DialogOffers.append({Min, Max, From, To});
  if (!NextRange)
    return false;
  From = NextRange->first;
  To = NextRange->second;
  // An answer serves one dialog; the next is cancelled unless the test sets a new range.
  // SetupAnswer, in contrast, stays as set.
  NextRange.reset();
  return true;
}

bool TFakePrinterBackend::SetupDialog(QWidget*, TPrintJobSettings&) {
  ++SetupCalls;
  return SetupAnswer;
}

int TFakePrinterBackend::PrintPdfFile(const TPrintJobSettings& Settings, const QString& FileName, int From, int To) {
  if (!IsUsable(Settings.PrinterName))
    throw EPrinter(QStringLiteral("Принтер %1 не принял файл %2").arg(Settings.PrinterName, FileName));
  FileJobs.append({Settings, FileName, From, To});
  // Job numbers count from 1, in the order the files were accepted.
  return int(FileJobs.size());
}

namespace amb::test {

void ForgetPrintHooks() {
  GridWindowHooks::CreatePrintParms = nullptr;
  GridWindowHooks::CreatePrintStruct = nullptr;
  GridWindowHooks::PrintGrid = nullptr;
  GridWindowHooks::ShowPrintDialog = nullptr;
  MainFormHooks::EditGridPrintParams = nullptr;
  ArmHooks::LoadDefaultGridPrintParms = nullptr;
  PrnDefaultShowPreview = nullptr;
  PreviewWordHooks() = {};
}

}  // namespace amb::test
