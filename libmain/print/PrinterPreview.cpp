/*
 * Records a document as one picture per page and, when it ends, plays the pictures into a PDF
 * file, a preview or the printer. BeginDoc and NewPage open a fresh picture under the canvas, and
 * EndDoc parks the canvas on a scratch picture and picks the output. In direct mode the document
 * calls go straight to TVirtualPrinter and nothing is recorded. In cut mode a page wider than the
 * paper is spread over several sheets, each showing one strip of the same picture. Coordinates are
 * printer pixels throughout, and the replay functions cancel the scaling Qt applies to pictures.
 */
#include "PrinterPreview.h"
#include "AmbPreviewBox.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>

QFont PrinterFont(const QFont& Font, int Resolution) {
  QFont f = Font;
  // Fixing the size in pixels makes text independent of the resolution of the picture it is
  // recorded into: 8 points at 600 dpi become 67 pixels. A font already set in pixels has no
  // positive point size and passes unchanged.
  if (Font.pointSizeF() > 0)
    f.setPixelSize(qMax(1, qRound(Font.pointSizeF() * Resolution / 72.0)));
  return f;
}

namespace {

// Passes a picture's drawing on to another painter inside a clip the picture cannot lift: a
// picture played straight onto a painter begins by switching its clipping off, and its own clips
// replace the one set before. Texts wholly outside the clip are left out, so that a sheet's file
// holds no words of its neighbours.
class TClipEngine final : public QPaintEngine {
public:
  // Claiming all features makes QPainter pass drawing on whole instead of emulating parts of it.
  // The target's transform is remembered here because Target replaces it.
  TClipEngine(QPainter* Target, const QRectF& Clip)
      : QPaintEngine(AllFeatures), FTarget(Target), FBase(Target->transform()), FClip(Clip) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override {
    // Undoes the save made in Target, so the target painter gets its own state back.
    if (FSaved)
      FTarget->restore();
    FSaved = false;
    return true;
  }
  Type type() const override { return User; }
  // Only marks the state as stale; Target copies it over when something is really drawn.
  void updateState(const QPaintEngineState&) override { FDirty = true; }

  void drawPath(const QPainterPath& Path) override { Target()->drawPath(Path); }
  void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override {
    // A polyline stays open and unfilled. Convex polygons share the odd-even branch, which fills
    // them the same way.
    if (Mode == PolylineMode)
      Target()->drawPolyline(Points, Count);
    else
      Target()->drawPolygon(Points, Count, Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
  }
  void drawLines(const QLineF* Lines, int Count) override { Target()->drawLines(Lines, Count); }
  void drawRects(const QRectF* Rects, int Count) override { Target()->drawRects(Rects, Count); }
  void drawEllipse(const QRectF& Rect) override { Target()->drawEllipse(Rect); }
  void drawPoints(const QPointF* Points, int Count) override { Target()->drawPoints(Points, Count); }
  void drawPixmap(const QRectF& Rect, const QPixmap& Pixmap, const QRectF& Source) override {
    Target()->drawPixmap(Rect, Pixmap, Source);
  }
  void drawTiledPixmap(const QRectF& Rect, const QPixmap& Pixmap, const QPointF& Offset) override {
    Target()->drawTiledPixmap(Rect, Pixmap, Offset);
  }
  void drawImage(const QRectF& Rect, const QImage& Image, const QRectF& Source, Qt::ImageConversionFlags Flags) override {
    Target()->drawImage(Rect, Image, Source, Flags);
  }
  void drawTextItem(const QPointF& At, const QTextItem& Item) override {
    // Must come before the test below, as Target also brings FVisible up to date.
    QPainter* target = Target();
    // At is the left end of the base line, so the box begins an ascent above it.
    const QRectF box(At.x(), At.y() - Item.ascent(), Item.width(), Item.ascent() + Item.descent());
    // A text that only touches the edge (a number right-aligned to its sheet's end) is outside.
    if (!FVisible.intersects(painter()->combinedTransform().mapRect(box).adjusted(1, 1, -1, -1)))
      return;
    target->drawTextItem(At, Item);
  }

private:
  // The target in the picture's state, its clip within the sheet's.
  QPainter* Target() {
    if (!FDirty)
      return FTarget;
    QPainter* source = painter();
    // A clip can only be narrowed by intersecting, so each new state starts again from the
    // target's original one instead of adding to the last.
    if (FSaved)
      FTarget->restore();
    FTarget->save();
    FSaved = true;
    const QTransform transform = source->combinedTransform();
    // The sheet's clip is given in the target's own coordinates and so has to be set before the
    // picture's transform.
    FTarget->setTransform(FBase);
    FTarget->setClipRect(FClip, Qt::IntersectClip);
    FVisible = FClip;
    if (source->hasClipping()) {
      // The picture's clip is in its logical coordinates; mapping it first puts it in the same
      // space as FClip.
      const QPainterPath own = transform.map(source->clipPath());
      FTarget->setClipPath(own, Qt::IntersectClip);
      // For a clip that is not a rectangle this is larger than the clip itself, so a text is left
      // out only when it is surely invisible.
      FVisible &= own.boundingRect();
    }
    // Qt applies the left factor first: the picture's transform, then the target's.
    FTarget->setTransform(transform * FBase);
    FTarget->setPen(source->pen());
    FTarget->setBrush(source->brush());
    FTarget->setBrushOrigin(source->brushOrigin());
    FTarget->setFont(source->font());
    FTarget->setBackground(source->background());
    FTarget->setBackgroundMode(source->backgroundMode());
    FTarget->setOpacity(source->opacity());
    FTarget->setRenderHints(source->renderHints());
    FTarget->setCompositionMode(source->compositionMode());
    FDirty = false;
    return FTarget;
  }

  QPainter* FTarget;
  QTransform FBase;
  QRectF FClip;
  QRectF FVisible;
  // True from the start, so that the first drawing sets up the target even if no state change was
  // reported.
  bool FDirty = true;
  // Keeps restore paired with a save made here; an extra one would undo the caller's state.
  bool FSaved = false;
};

// A device of the target's resolution whose engine is the one above.
class TClipDevice final : public QPaintDevice {
public:
  TClipDevice(QPainter* Target, const QRectF& Clip) : FDevice(Target->device()), FEngine(Target, Clip) {}
  QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
  // The answers come from the real device, because the scale of a replayed picture depends on the
  // resolution reported here.
  int metric(PaintDeviceMetric Metric) const override {
    switch (Metric) {
      case PdmWidth:
        return FDevice->width();
      case PdmHeight:
        return FDevice->height();
      case PdmWidthMM:
        return FDevice->widthMM();
      case PdmHeightMM:
        return FDevice->heightMM();
      case PdmNumColors:
        return FDevice->colorCount();
      case PdmDepth:
        return FDevice->depth();
      case PdmDpiX:
        return FDevice->logicalDpiX();
      case PdmDpiY:
        return FDevice->logicalDpiY();
      case PdmPhysicalDpiX:
        return FDevice->physicalDpiX();
      case PdmPhysicalDpiY:
        return FDevice->physicalDpiY();
      case PdmDevicePixelRatioScaled:
        // A pixel ratio of 1 in Qt's fixed-point scale.
        return int(devicePixelRatioFScale());
      default:
        return 1;
    }
  }

private:
  QPaintDevice* FDevice;
  // Mutable because paintEngine is const but has to hand out a modifiable engine.
  mutable TClipEngine FEngine;
};

// ReplayPicture within Clip, given in the painter's coordinates.
void ReplayPictureClipped(QPainter* Painter, const QPicture& Picture, int X, int Y, const QRect& Clip) {
  // The clip device takes its metrics from this one, so without it nothing is drawn.
  if (!Painter->device())
    return;
  TClipDevice device(Painter, Clip);
  QPainter player(&device);
  player.translate(X, Y);
  // Replay enlarges a picture by the device's resolution over the 96 dpi assumed for the
  // recording. At 600 dpi that is 6.25, and 96 / 600 = 0.16 cancels it, so a recorded unit stays
  // one printer pixel.
  player.scale(96.0 / device.logicalDpiX(), 96.0 / device.logicalDpiY());
  player.drawPicture(0, 0, Picture);
  player.end();
}

}  // namespace

void ReplayPicture(QPainter* Painter, const QPicture& Picture, int X, int Y) {
  const QPaintDevice* device = Painter->device();
  const qreal sx = device ? 96.0 / device->logicalDpiX() : 1.0;
  const qreal sy = device ? 96.0 / device->logicalDpiY() : 1.0;
  Painter->save();
  // A picture records only what differs from a new painter's state; a widget's painter starts in
  // its palette's colours (light on the preview's dark ground), which would take the text's pen.
  Painter->setPen(QPen());
  Painter->setBrush(QBrush());
  Painter->setBackgroundMode(Qt::TransparentMode);
  Painter->setOpacity(1.0);
  // Translated before scaling, so that X and Y count in the painter's units and are not shrunk.
  Painter->translate(X, Y);
  Painter->scale(sx, sy);
  Painter->drawPicture(0, 0, Picture);
  Painter->restore();
}

// 1 aligns right, 2 centres, anything else aligns left: for 200 in 1000 the offsets are 800, 400
// and 0. A text wider than the space gets a negative offset when right-aligned or centred.
int AlignOffset(int Alignment, int Available, int Width) {
  switch (Alignment) {
    case 1:
      return Available - Width;
    case 2:
      return (Available - Width) / 2;
    default:
      return 0;
  }
}

// Sheets and pages count from 1. With K = 3 sheets to a page, sheet 5 is sheet 2 of page 2. K must
// not be 0, which SheetsPerPage ensures.
int PageOfSheet(int N, int K) { return (N - 1) / K + 1; }
int SheetOfPage(int N, int K) { return (N - 1) % K + 1; }

// The scratch picture gives the canvas something to record into between documents, so text can be
// measured there too.
TPrinterPreview::TPrinterPreview(TAmbPreviewBox* Box) : FBox(Box), FNumberFont(QStringLiteral("Arial"), 8) {
  OpenCanvas(&FScratch);
}

// Ends the painter before the pictures it may be recording into are destroyed.
TPrinterPreview::~TPrinterPreview() { CloseCanvas(); }

int TPrinterPreview::FontResolution() {
  const TPrinterGeometry g = Geometry();
  // The smaller resolution decides where the two axes differ.
  return qMin(g.DpiX, g.DpiY);
}

void TPrinterPreview::CloseCanvas() {
  if (FCanvas.isActive())
    FCanvas.end();
  FTarget = nullptr;
}

void TPrinterPreview::OpenCanvas(QPicture* Target) {
  // A painter has to end on one picture before it can begin on another. Target must then stay at
  // its address until CloseCanvas.
  CloseCanvas();
  *Target = QPicture();
  FTarget = Target;
  FCanvas.begin(Target);
  // Beginning on a picture resets the painter's font, so the default is set for every page.
  FCanvas.setFont(PrinterFont(QFont(QStringLiteral("Arial"), 10), FontResolution()));
}

void TPrinterPreview::SyncBox() {
  if (FBox)
    FBox->PageCount = PageCount();
}

bool TPrinterPreview::GetAborted() { return FDirectMode ? TVirtualPrinter::GetAborted() : FAborted; }

QPainter* TPrinterPreview::GetCanvas() { return FDirectMode ? TVirtualPrinter::GetCanvas() : &FCanvas; }

QPageLayout::Orientation TPrinterPreview::GetOrientation() { return TVirtualPrinter::GetOrientation(); }

void TPrinterPreview::SetOrientation(QPageLayout::Orientation Value) { TVirtualPrinter::SetOrientation(Value); }

int TPrinterPreview::GetPageHeight() { return TVirtualPrinter::GetPageHeight(); }

int TPrinterPreview::GetPageWidth() { return TVirtualPrinter::GetPageWidth(); }

int TPrinterPreview::GetPageNumber() { return FDirectMode ? TVirtualPrinter::GetPageNumber() : FPageNumber; }

bool TPrinterPreview::GetPrinting() { return FDirectMode ? TVirtualPrinter::GetPrinting() : FPrinting; }

void TPrinterPreview::Abort() {
  if (FDirectMode) {
    TVirtualPrinter::Abort();
    return;
  }
  // Nothing is sent anywhere. With the batch level at 0 and FAborted set, an EndBatch still to
  // come does not end the document.
  FAborted = true;
  FBatchLevel = 0;
}

void TPrinterPreview::BeginDoc() {
  // Inside a batch, a BeginDoc on an open document only starts another page, so several documents
  // end up in one job.
  const bool newJob = !(FBatchLevel > 0 && GetPrinting());
  if (newJob)
    SystemPrinter().BeginJobTitle();
  if (FDirectMode) {
    TVirtualPrinter::BeginDoc();
    return;
  }
  if (!newJob) {
    NewPage();
    return;
  }
  // The canvas may still be recording into a picture of the list, so it lets go before the list is
  // cleared.
  CloseCanvas();
  FBatchTail = -1;
  FPages.clear();
  FPageOrientations.clear();
  // NewPage counts up from here, and DrawPageNumbers takes 0 to mean that there is no page to
  // number yet.
  FPageNumber = 0;
  NewPage();
  FAborted = false;
  FPrinting = true;
  if (FBox) {
    FBox->PageCount = 1;
    FBox->CurrentPage = 1;
    FBox->CurrentSheet = 1;
  }
}

void TPrinterPreview::NewPage() {
  if (FDirectMode) {
    TVirtualPrinter::NewPage();
    return;
  }
  // Numbers the page being left, while its canvas is still open.
  DrawPageNumbers();
  // The list may move its pictures: the canvas lets go of the last one first.
  CloseCanvas();
  FPages.append(QPicture());
  // Kept in step with FPages: the same index gives a page's picture and its orientation.
  FPageOrientations.append(GetOrientation());
  OpenCanvas(&FPages.last());
  ++FPageNumber;
  SyncBox();
}

void TPrinterPreview::EndDoc() {
  if (FDirectMode) {
    TVirtualPrinter::EndDoc();
    return;
  }
  DrawPageNumbers();
  // Within a batch the document stays open; the EndBatch that brings the level to 0 calls here
  // again to put it out.
  if (FBatchLevel > 0)
    return;
  // Moving the canvas away completes the last page's picture, which must happen before it is
  // replayed.
  OpenCanvas(&FScratch);
  SyncBox();
  FPageNumber = -1;
  FPrinting = false;
  // A PDF file name wins over the preview, and printing is what remains.
  if (!PdfFileName.isEmpty())
    WritePdf(PdfFileName);
  else if (PreviewMode)
    ShowPreview();
  else
    PrintAllPages();
}

void TPrinterPreview::BeginBatch() { ++FBatchLevel; }

void TPrinterPreview::EndBatch() {
  if (FBatchLevel > 0)
    --FBatchLevel;
  if (FBatchLevel == 0 && !FAborted)
    EndDoc();
}

void TPrinterPreview::SetDirectMode(bool Value) {
  if (Value == FDirectMode)
    return;
  // The two modes keep their job state in different places, so a switch in mid-document would lose
  // track of the open one.
  if (GetPrinting())
    throw EPrinter(QStringLiteral("Печать не закончена"));
  FDirectMode = Value;
}

void TPrinterPreview::SetPagination(const TPaginationOptions* Value) {
  if (Value)
    FPagination.Assign(*Value);
}

void TPrinterPreview::SetNumberFont(const QFont* Value) {
  if (Value)
    FNumberFont = *Value;
}

void TPrinterPreview::EndCutMode() {
  CutMode = false;
  LeftMargin = TopMargin = RightMargin = BottomMargin = 0;
  VirtualWidth = GetPageWidth();
  FPagination.Enabled = false;
}

int TPrinterPreview::PrintableSheetWidth() {
  return CutMode ? GetPageWidth() - LeftMargin - RightMargin : GetPageWidth();
}

int TPrinterPreview::SheetsPerPage() {
  if (!CutMode)
    return 1;
  const int width = PrintableSheetWidth();
  if (width <= 0 || VirtualWidth <= 0)
    return 1;
  // Division rounded up. With 4476 usable pixels a sheet, a width of 8952 gives 2 sheets and 9000
  // gives 3. The guard above avoids dividing by zero.
  return (VirtualWidth - 1) / width + 1;
}

int TPrinterPreview::SheetCount() { return PageCount() * SheetsPerPage(); }

QPageLayout::Orientation TPrinterPreview::PageOrientation(int Index) const {
  return Index >= 0 && Index < FPageOrientations.size() ? FPageOrientations.at(Index) : SystemPrinter().Orientation();
}

TPrinterGeometry TPrinterPreview::PageGeometry(int Index) {
  if (Index < 0 || Index >= FPageOrientations.size())
    return Geometry();
  return SystemPrinter().Geometry(FPageOrientations.at(Index));
}

QPageLayout::Orientation TPrinterPreview::SheetOrientation(int SheetNo) {
  if (PageCount() == 0)
    return GetOrientation();
  // A sheet number outside the document takes the nearest page. With 2 pages of 3 sheets, sheet 4
  // gives index 1, and so does sheet 9.
  return PageOrientation(qBound(1, PageOfSheet(SheetNo, SheetsPerPage()), PageCount()) - 1);
}

int TPrinterPreview::NumberHeight() {
  if (!CutMode || !FPagination.Enabled)
    return 0;
  return QFontMetrics(PrinterFont(FNumberFont, FontResolution())).height();
}

int TPrinterPreview::EffectiveTopMargin() {
  if (!CutMode)
    return 0;
  // Position 0 puts the numbers at the top, where they take a line away from the page's content.
  return TopMargin + (FPagination.Enabled && FPagination.Position == 0 ? NumberHeight() : 0);
}

int TPrinterPreview::EffectiveBottomMargin() {
  if (!CutMode)
    return 0;
  return BottomMargin + (FPagination.Enabled && FPagination.Position == 1 ? NumberHeight() : 0);
}

int TPrinterPreview::PrintableHeight() {
  if (!CutMode)
    return GetPageHeight();
  return GetPageHeight() - EffectiveTopMargin() - EffectiveBottomMargin();
}

void TPrinterPreview::DrawPage(QPainter* Canvas, int SheetNo) {
  if (!CutMode) {
    if (SheetNo >= 1 && SheetNo <= PageCount())
      ReplayPicture(Canvas, FPages[SheetNo - 1], 0, 0);
    return;
  }
  const int perPage = SheetsPerPage();
  const int page = PageOfSheet(SheetNo, perPage);
  const int sheet = SheetOfPage(SheetNo, perPage);
  if (page < 1 || page > PageCount())
    return;
  const QSize area = PageGeometry(page - 1).PagePixels;
  // Each sheet shifts the picture left by the strips before it: with a left margin of 100 and
  // strips of 4476, sheet 2 is drawn at -4376, so column 4476 lands on the margin. The clip starts
  // at TopMargin, not at the effective margin, so that page numbers recorded above the content
  // stay visible.
  ReplayPictureClipped(Canvas, FPages[page - 1], LeftMargin - PrintableSheetWidth() * (sheet - 1), EffectiveTopMargin(),
                       QRect(QPoint(LeftMargin, TopMargin), QPoint(area.width() - RightMargin, area.height() - BottomMargin)));
}

void TPrinterPreview::DrawPageNumbers() {
  if (!FPagination.Enabled || FPageNumber == 0 || !FCanvas.isActive())
    return;
  const int perPage = SheetsPerPage();
  const int width = PrintableSheetWidth();
  const QFont font = PrinterFont(FNumberFont, FontResolution());
  const QFontMetrics metrics(font);
  FCanvas.save();
  FCanvas.setFont(font);
  for (int i = 0; i < perPage; ++i) {
    // The very first sheet carries no number, though it is counted.
    if (FPageNumber == 1 && i == 0)
      continue;
    // Numbers run over sheets, not pages: with 3 sheets a page, page 2 starts at 4.
    const QString text = QString::number((FPageNumber - 1) * perPage + i + 1);
    const int x = AlignOffset(FPagination.Alignment, width, metrics.horizontalAdvance(text)) + i * width;
    // In page coordinates, which DrawPage later moves down by the effective top margin. Numbers at
    // the top therefore lie above zero, and those at the bottom end at the bottom margin.
    const int y = FPagination.Position == 1 ? GetPageHeight() - TopMargin - BottomMargin - NumberHeight()
                                            : -NumberHeight();
    // The number's top stands at y: its base line lies an ascent lower.
    FCanvas.drawText(x, y + metrics.ascent(), text);
  }
  FCanvas.restore();
}

int TPrinterPreview::ShowPreview() {
  if (!FBox)
    return 0;
  if (FBox->OnBeforeOpenPreview)
    FBox->OnBeforeOpenPreview();
  return FBox->ShowOwnerModal ? FBox->ShowOwnerModal() : 0;
}

void TPrinterPreview::PrintAllPages() {
  if (PageCount() == 0)
    return;
  TSystemPrinter& printer = SystemPrinter();
  // BeginDoc already opens the first sheet, so NewPage is called only from the second on.
  printer.BeginDoc(SheetOrientation(1));
  const int sheets = SheetCount();
  for (int i = 1; i <= sheets; ++i) {
    if (i > 1)
      printer.NewPage(SheetOrientation(i));
    DrawPage(printer.Canvas(), i);
  }
  printer.EndDoc();
  if (FBox && FBox->CloseOwner)
    FBox->CloseOwner();
}

void TPrinterPreview::WritePdf(const QString& FileName) {
  if (PageCount() == 0)
    return;
  TSystemPrinter& printer = SystemPrinter();
  TPrintJobSettings settings = printer.Settings();
  settings.Title = GetTitle();
  // The paper comes from the printer's settings, but title and orientation are the document's own.
  settings.Orientation = SheetOrientation(1);
  std::unique_ptr<TPrintJob> job = StartPdfJob(FileName, settings, printer.Geometry(settings.Orientation));
  try {
    const int sheets = SheetCount();
    for (int i = 1; i <= sheets; ++i) {
      if (i > 1) {
        const QPageLayout::Orientation orientation = SheetOrientation(i);
        // Has to precede NewPage, since it applies to the sheet that NewPage begins.
        job->SetNextPageOrientation(orientation, printer.Geometry(orientation));
        job->NewPage();
      }
      DrawPage(job->Painter(), i);
    }
  } catch (...) {
    // Discards the unfinished file; the error then goes on to the caller.
    job->Abort();
    throw;
  }
  // Outside the try block, so a file that cannot be committed raises straight from End.
  job->End();
}

QImage TPrinterPreview::PageImage(int Index, int Resolution) {
  const TPrinterGeometry g = PageGeometry(Index);
  int width = g.PagePixels.width();
  // In cut mode the image shows the whole page before it is cut, however many sheets it covers.
  if (CutMode)
    width = qMax(width, VirtualWidth);
  QImage image(QSize(qRound(double(width) * Resolution / g.DpiX), qRound(double(g.PagePixels.height()) * Resolution / g.DpiY)),
               QImage::Format_ARGB32_Premultiplied);
  // ReplayPicture reads the image's resolution to cancel Qt's scaling, so it must be set before
  // painting. 96 dpi are 3780 dots per metre.
  image.setDotsPerMeterX(qRound(Resolution / 0.0254));
  image.setDotsPerMeterY(qRound(Resolution / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // ReplayPicture keeps printer pixels whatever the image's resolution; this maps them onto it.
  painter.scale(double(Resolution) / g.DpiX, double(Resolution) / g.DpiY);
  ReplayPicture(&painter, GetPagePicture(Index), 0, 0);
  return image;
}
