#pragma once
#include "VirtualPrinter.h"

#include <QtCore/QList>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPicture>
#include <memory>

class TAmbPreviewBox;

// The printer that records: every page becomes a picture in printer pixels, which the preview
// box shows and prints. In DirectMode it passes everything to the program's printer instead;
// in CutMode its pages are wider than a sheet and are cut into sheets side by side.
class TPrinterPreview : public TVirtualPrinter {
public:
  explicit TPrinterPreview(TAmbPreviewBox* Box = nullptr);
  ~TPrinterPreview() override;
  TPrinterPreview(const TPrinterPreview&) = delete;
  TPrinterPreview& operator=(const TPrinterPreview&) = delete;

  bool GetAborted() override;
  QPainter* GetCanvas() override;
  QPageLayout::Orientation GetOrientation() override;
  void SetOrientation(QPageLayout::Orientation Value) override;
  int GetPageHeight() override;
  int GetPageWidth() override;
  int GetPageNumber() override;
  bool GetPrinting() override;
  void Abort() override;
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;

  void BeginBatch();
  void EndBatch();
  int BatchLevel() const { return FBatchLevel; }
  // Where the last form of a batch stopped on its last page, in its own units; -1 when none.
  int BatchTail() const { return FBatchLevel > 0 && FPrinting && !FDirectMode ? FBatchTail : -1; }
  void SetBatchTail(int Y) { FBatchTail = Y; }
  bool DirectMode() const { return FDirectMode; }
  // Raises "Печать не закончена" while a job is recorded.
  void SetDirectMode(bool Value);
  bool PreviewMode = true;
  // While set, a job that ends is written to this PDF file, every sheet of it, instead of being
  // previewed or printed: the program's virtual PDF printer. A batch gives one file. DirectMode
  // knows nothing of it.
  QString PdfFileName;

  bool CutMode = false;
  int VirtualWidth = 0;
  int LeftMargin = 0;
  int TopMargin = 0;
  int RightMargin = 0;
  int BottomMargin = 0;
  const TPaginationOptions& Pagination() const { return FPagination; }
  void SetPagination(const TPaginationOptions* Value);
  const QFont& NumberFont() const { return FNumberFont; }
  void SetNumberFont(const QFont* Value);
  void EndCutMode();

  int PageCount() const { return int(FPages.size()); }
  // The orientation the printer had when page Index (0-based) began: a job may turn some of its
  // pages. Each page is shown and printed in its own.
  QPageLayout::Orientation PageOrientation(int Index) const;
  // The page's printable area on the selected printer and paper.
  TPrinterGeometry PageGeometry(int Index);
  // Of the page that sheet SheetNo (1-based over all sheets) belongs to.
  QPageLayout::Orientation SheetOrientation(int SheetNo);
  int SheetsPerPage();
  int SheetCount();
  int PrintableSheetWidth();
  int EffectiveTopMargin();
  int EffectiveBottomMargin();
  int PrintableHeight();
  int NumberHeight();
  // Replays sheet SheetNo (1-based over all sheets) on Canvas, whose coordinates are printer
  // pixels of the printable area.
  void DrawPage(QPainter* Canvas, int SheetNo);
  const QPicture& GetPagePicture(int Index) const { return FPages.at(Index); }
  // Fires the box's OnBeforeOpenPreview and shows the box's window modally.
  int ShowPreview();
  void PrintAllPages();
  // Every sheet into a PDF file on the selected printer's paper and geometry (the default
  // geometry without printers); nothing when no page was recorded. Raises EPrinter when the
  // file cannot be written.
  void WritePdf(const QString& FileName);
  // Recorded page Index (0-based) on white at Resolution pixels per inch; in cut mode the whole
  // wide page.
  QImage PageImage(int Index, int Resolution);

  TAmbPreviewBox* Box() const { return FBox; }
  // The smaller of the printer's two resolutions: point sizes of the canvas are taken at it.
  int FontResolution();

private:
  void OpenCanvas(QPicture* Target);
  void CloseCanvas();
  void DrawPageNumbers();
  void SyncBox();

  QList<QPicture> FPages;
  QList<QPageLayout::Orientation> FPageOrientations;
  QPicture FScratch;
  QPicture* FTarget = nullptr;
  QPainter FCanvas;
  int FPageNumber = 0;
  bool FPrinting = false;
  bool FAborted = false;
  QPageLayout::Orientation FStoredOrientation = QPageLayout::Portrait;
  int FBatchLevel = 0;
  int FBatchTail = -1;
  TAmbPreviewBox* FBox;
  bool FDirectMode = false;
  TPaginationOptions FPagination;
  QFont FNumberFont;
};

// Font as drawn on a canvas of Resolution pixels per inch: a point size becomes the pixel size
// it has at that resolution (a picture would otherwise take points at the screen's 96).
QFont PrinterFont(const QFont& Font, int Resolution);

// Pages are recorded in printer pixels; a picture replays its coordinates scaled by the target's
// resolution over 96, which this undoes.
void ReplayPicture(QPainter* Painter, const QPicture& Picture, int X, int Y);

// (Available - Width) placed by Alignment: 1 right, 2 centre, else left.
int AlignOffset(int Alignment, int Available, int Width);
int PageOfSheet(int N, int K);
int SheetOfPage(int N, int K);
