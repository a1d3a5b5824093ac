/*
 * Shows one printed sheet at a time in a scroll area, lets the user zoom, drag and page through
 * it, and prints a range of sheets. The scale mode drives the layout: LayoutPage() turns it into a
 * panel size, and the panel then paints the sheet through the same DrawPage() that printing uses.
 * The panel passes its mouse events back to the box, which scrolls or switches the zoom.
 * CurrentPage and CurrentSheet, both counted from 1, together select the sheet.
 */
#include "AmbPreviewBox.h"
#include "PrinterPreview.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

namespace {

// Percentages for scale modes 0 to 7, the mode being the index. Modes 8 and 9 fit the window and
// have no entry.
constexpr int ZoomTable[] = {500, 200, 150, 100, 75, 50, 25, 10};

}  // namespace

// The parent is the scrolled surface, so the box must have called setWidget() before it creates
// this panel.
TDrawPanel::TDrawPanel(TAmbPreviewBox* Box) : QFrame(Box->widget()), FBox(Box) {
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setAutoFillBackground(false);
  // Qt does not erase the background then, so paintEvent() has to fill the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(TAmbPreviewBox::MagnifierCursor());
  move(8, 8);
}

void TDrawPanel::paintEvent(QPaintEvent* Event) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  TPrinterPreview* printer = FBox->Printer();
  if (FBox->PageCount > 0 && printer->PageCount() > 0) {
    const TPrinterGeometry g = FBox->SheetGeometry();
    const int pageW = g.PagePixels.width();
    const int pageH = g.PagePixels.height();
    // The whole physical sheet is mapped on the panel; the printable area starts at the offsets.
    const qreal windowW = pageW + 2.0 * g.OffsetPixels.x();
    const qreal windowH = pageH + 2.0 * g.OffsetPixels.y();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The shift is in panel pixels and so comes before the scaling. With 2000 printable pixels and
    // offsets of 100, the sheet is 2200 wide; on a panel of 1100 the shift is 50 and the scale
    // 0.5.
    painter.translate(int(g.OffsetPixels.x() * width() / windowW), int(g.OffsetPixels.y() * height() / windowH));
    painter.scale(width() / windowW, height() / windowH);
    printer->DrawPage(&painter, FBox->CurrentSheetNo());
  }
  // The frame opens a painter of its own on this widget, and only one can be active at a time.
  painter.end();
  QFrame::paintEvent(Event);
}

void TDrawPanel::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton)
    return;
  FDragged = false;
  FBox->setFocus();
  FBox->SheetMouseDown(Event->position().toPoint());
}

void TDrawPanel::mouseMoveEvent(QMouseEvent* Event) {
  if (!(Event->buttons() & Qt::LeftButton))
    return;
  const QPoint at = Event->position().toPoint();
  // A move event at the very point of the press does not turn a click into a drag. Once dragging,
  // every move counts, even one back to that point.
  if (!FDragged && at == QPoint(X, Y))
    return;
  FDragged = true;
  FBox->SheetMouseMove(at);
}

void TDrawPanel::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton)
    return;
  FBox->SheetMouseUp(Event->position().toPoint(), FDragged);
  FDragged = false;
}

TAmbPreviewBox::TAmbPreviewBox(QWidget* Parent) : QScrollArea(Parent) {
  setObjectName(QStringLiteral("PreviewBox"));
  setFocusPolicy(Qt::StrongFocus);
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Dark);
  FSurface = new QWidget;
  setWidget(FSurface);
  FShadowPanel = new QFrame(FSurface);
  FShadowPanel->setObjectName(QStringLiteral("ShadowPanel"));
  FShadowPanel->setAutoFillBackground(true);
  QPalette shadow = FShadowPanel->palette();
  // Sets the colour for all states, so the shadow keeps it although the panel is disabled below.
  shadow.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));  // 4210752
  FShadowPanel->setPalette(shadow);
  FShadowPanel->setEnabled(false);
  FDrawPanel = new TDrawPanel(this);
  FDrawPanel->setObjectName(QStringLiteral("DrawPanel"));
  FDrawPanel->raise();
  FPrinter = std::make_unique<TPrinterPreview>(this);
}

TAmbPreviewBox::~TAmbPreviewBox() = default;

// Any mode outside the table gives 0; for the fitting modes LayoutPage() works out the real
// percentage afterwards.
int TAmbPreviewBox::ZoomOfMode(int Mode) { return Mode >= 0 && Mode < 8 ? ZoomTable[Mode] : 0; }

QCursor TAmbPreviewBox::MagnifierCursor() {
  // Drawn once, on the first call, which needs a running GUI application. The hot spot at 11, 11
  // is the centre of the lens.
  static const QCursor cursor = [] {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 17), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(11, 11), 8, 8);
    p.end();
    return QCursor(pixmap, 11, 11);
  }();
  return cursor;
}

QCursor TAmbPreviewBox::HandCursor() { return QCursor(Qt::ClosedHandCursor); }

void TAmbPreviewBox::SetScaleMode(int Mode) {
  if (Mode == FScaleMode)
    return;
  FScaleMode = Mode;
  // The layout comes first, so that the handler finds the new scale already worked out.
  LayoutPage();
  if (OnChangeScale)
    OnChangeScale();
}

// With 2 sheets per page, sheet 2 of page 3 is number 2 * (3 - 1) + 2 = 6.
int TAmbPreviewBox::CurrentSheetNo() { return FPrinter->SheetsPerPage() * (CurrentPage - 1) + CurrentSheet; }

TPrinterGeometry TAmbPreviewBox::SheetGeometry() {
  if (FPrinter->PageCount() == 0)
    return FPrinter->Geometry();
  // CurrentPage counts from 1 but the index from 0. Clamping keeps the index valid if the page
  // number is out of range.
  return FPrinter->PageGeometry(qBound(1, CurrentPage, FPrinter->PageCount()) - 1);
}

void TAmbPreviewBox::GoToSheet(int N) {
  const int count = FPrinter->SheetCount();
  // With no sheets the upper bound is still 1, so the range never turns upside down.
  N = qBound(1, N, qMax(1, count));
  if (N == CurrentSheetNo())
    return;
  const int perPage = FPrinter->SheetsPerPage();
  // Read before the current page and sheet are overwritten, as it describes the sheet being left.
  const QPageLayout::Orientation was = FPrinter->SheetOrientation(CurrentSheetNo());
  CurrentPage = PageOfSheet(N, perPage);
  CurrentSheet = SheetOfPage(N, perPage);
  // A sheet turned the other way needs the sheet laid out anew.
  if (FPrinter->SheetOrientation(N) != was)
    LayoutPage();
  else
    RepaintPage();
  emit SheetChanged();
}

void TAmbPreviewBox::RepaintPage() {
  viewport()->update();
  FDrawPanel->update();
}

void TAmbPreviewBox::LayoutPage() {
  FScale = ZoomOfMode(FScaleMode);
  const TPrinterGeometry g = SheetGeometry();
  const int resolution = g.DpiX;
  const double horz = g.PhysicalMm.width();
  const double vert = g.PhysicalMm.height();
  const int pageW = g.PagePixels.width();
  const int ppi = logicalDpiX();
  const int clientW = viewport()->width();
  const int clientH = viewport()->height();

  // At 100 %, 4800 printer pixels at 600 dpi become 768 on a 96 dpi screen. The fitting modes take
  // the window's width less a margin of 8 on either side.
  int w = FScaleMode >= 8 ? clientW - 16 : pageW * FScale * ppi / resolution / 100;
  int h = int(vert * w / horz);
  // Mode 9 shows the whole sheet, so the height decides if fitting the width makes it too tall.
  // For 210 x 297 mm in a window of 816 x 616, width 800 would need a height of 1131; it becomes
  // 600, and the width 424.
  if (FScaleMode == 9 && clientH - 16 < h) {
    h = clientH - 16;
    w = int(horz * h / vert);
  }
  // A window smaller than its margins would otherwise give a zero or negative size.
  w = qMax(w, 1);
  h = qMax(h, 1);
  if (FScaleMode >= 8) {
    // Gives the fitting modes a percentage as well, which the wheel step needs: 424 of 768 pixels
    // is 55.
    const int fullW = pageW * ppi / resolution;
    FScale = fullW > 0 ? w * 100 / fullW : 100;
  }

  QSize range(w + 16, h + 16);
  if (FScaleMode == 8)
    range.setWidth(clientW);
  if (FScaleMode == 9)
    range = QSize(clientW, clientH);
  // The surface is never smaller than the window, which leaves room to centre a small sheet.
  FSurface->resize(range.expandedTo(QSize(clientW, clientH)));
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);

  // Centred if there is room to spare, otherwise at the margin of 8: width 424 in a window of 816
  // starts at 196.
  const int left = w + 16 < clientW ? (clientW - w) / 2 : 8;
  const int top = clientH > h + 16 ? (clientH - h) / 2 : 8;
  FDrawPanel->update();
  FDrawPanel->setGeometry(left, top, w, h);
  FShadowPanel->setGeometry(left + 4, top + 4, w, h);
}

void TAmbPreviewBox::PrintPages() {
  TSystemPrinter& system = SystemPrinter();
  const int count = FPrinter->SheetCount();
  int from = 1;
  int to = count;
  // Only in preview mode is the user asked for settings and a range; otherwise all sheets go out
  // with the current settings.
  if (FPrinter->PreviewMode) {
    TPrintJobSettings settings = system.Settings();
    if (!PrinterBackend()->PrintDialog(this, settings, 1, qMax(1, count), from, to))
      return;
    system.ApplySettings(settings);
  }
  if (FPrinter->PageCount() == 0)
    return;
  from = qMax(1, from);
  to = qMin(count, to);
  try {
    // Comes before OnBeginPrinting, so a job given up here raises neither the begin nor the end
    // event.
    system.BeginDoc(FPrinter->SheetOrientation(from));
  } catch (const EAbort&) {
    return;  // the PDF file's name was not given
  }
  if (OnBeginPrinting)
    OnBeginPrinting();
  try {
    // Asked again before each sheet, so a job stopped midway draws nothing more.
    for (int i = from; i <= to && system.Printing(); ++i) {
      FPrinter->DrawPage(system.Canvas(), i);
      // A page break only between sheets, or a blank page would follow the last one. It takes the
      // orientation of the sheet to come.
      if (i < to)
        system.NewPage(FPrinter->SheetOrientation(i + 1));
    }
    if (system.Printing())
      system.EndDoc();
  } catch (...) {
    // The end event is raised here too, so that each begin has its end, and the caller still gets
    // the exception.
    system.Abort();
    if (OnEndPrinting)
      OnEndPrinting();
    throw;
  }
  if (OnEndPrinting)
    OnEndPrinting();
}

void TAmbPreviewBox::PrinterSetup() {
  if (OnPrinterSetupDialog) {
    // A handler replaces the built-in dialog entirely, including the new layout after it.
    OnPrinterSetupDialog();
    return;
  }
  TPrintJobSettings settings = SystemPrinter().Settings();
  if (PrinterBackend()->SetupDialog(this, settings)) {
    SystemPrinter().ApplySettings(settings);
    // New printer settings can change the paper, and with it the size of the sheet.
    LayoutPage();
  }
}

void TAmbPreviewBox::SheetMouseDown(QPoint At) {
  FDrawPanel->X = At.x();
  FDrawPanel->Y = At.y();
}

void TAmbPreviewBox::SheetMouseMove(QPoint At) {
  FDrawPanel->setCursor(HandCursor());
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  const int oldV = v->value();
  const int oldH = h->value();
  // Scrolling moves the panel along with the mouse, so the anchor stays valid. Pressed at 100 and
  // moved to 90, the view scrolls by 10 and the mouse is over 100 of the panel again.
  v->setValue(oldV + FDrawPanel->Y - At.y());
  h->setValue(oldH + FDrawPanel->X - At.x());
  // On an axis that could not scroll further the drag starts again from the mouse.
  if (v->value() == oldV)
    FDrawPanel->Y = At.y();
  if (h->value() == oldH)
    FDrawPanel->X = At.x();
}

void TAmbPreviewBox::SheetMouseUp(QPoint At, bool Dragged) {
  FDrawPanel->setCursor(MagnifierCursor());
  if (Dragged)
    return;
  // A plain click switches to the whole sheet from any other mode, and from there to 100 % around
  // the clicked point.
  if (FScaleMode != 9) {
    SetScaleMode(9);
    return;
  }
  const QRect old = FDrawPanel->geometry();
  // Resets both scroll bars to 0, so they can only be set after it.
  SetScaleMode(3);
  const QRect now = FDrawPanel->geometry();
  // Scales the clicked point to the new size and takes off its distance from the window's top, so
  // it stays roughly under the mouse. A click at 300 on a sheet 600 high with its top at 8,
  // enlarged to 1086, gives 543 - 8 - 300 + 16 = 251.
  if (old.height() > 0)
    verticalScrollBar()->setValue(At.y() * now.height() / old.height() - old.top() - At.y() + 16);
  if (old.width() > 0)
    horizontalScrollBar()->setValue(At.x() * now.width() / old.width() - old.left() - At.x() + 16);
}

void TAmbPreviewBox::resizeEvent(QResizeEvent* Event) {
  QScrollArea::resizeEvent(Event);
  const QRect panel = FDrawPanel->geometry();
  // At a fixed zoom, a sheet that fills the window both ways needs no new layout, and skipping it
  // keeps the scroll position that LayoutPage() would reset.
  if (FScaleMode <= 7 && panel.width() + 16 >= viewport()->width() && panel.height() + 16 >= viewport()->height())
    return;
  LayoutPage();
}

void TAmbPreviewBox::wheelEvent(QWheelEvent* Event) {
  const int delta = Event->angleDelta().y();
  if (delta == 0)
    return;
  QScrollBar* v = verticalScrollBar();
  // When the sheet fits in height there is nothing to scroll, so the wheel turns to the next or
  // previous sheet. GoToSheet() stops it at either end.
  if (widget()->height() <= viewport()->height()) {
    GoToSheet(CurrentSheetNo() + (delta < 0 ? 1 : -1));
  } else {
    // The step grows with the zoom: a single step of 20, 3 wheel lines and 200 % give 120 pixels.
    const int step = v->singleStep() * QApplication::wheelScrollLines() * FScale / 100;
    v->setValue(v->value() + (delta < 0 ? step : -step));
  }
  Event->accept();
}

void TAmbPreviewBox::keyPressEvent(QKeyEvent* Event) {
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  const bool ctrl = Event->modifiers() & Qt::ControlModifier;
  // One step less than the window, so that a strip of the previous view stays visible after
  // paging.
  const int pageV = viewport()->height() - v->singleStep();
  const int pageH = viewport()->width() - h->singleStep();
  switch (Event->key()) {
    case Qt::Key_PageUp:
      v->setValue(ctrl ? v->minimum() : v->value() - pageV);
      break;
    case Qt::Key_PageDown:
      v->setValue(ctrl ? v->maximum() : v->value() + pageV);
      break;
    case Qt::Key_Home:
      h->setValue(h->minimum());
      if (ctrl)
        v->setValue(v->minimum());
      break;
    case Qt::Key_End:
      h->setValue(h->maximum());
      if (ctrl)
        v->setValue(v->maximum());
      break;
    case Qt::Key_Left:
      h->setValue(h->value() - (ctrl ? pageH : h->singleStep()));
      break;
    case Qt::Key_Right:
      h->setValue(h->value() + (ctrl ? pageH : h->singleStep()));
      break;
    case Qt::Key_Up:
      v->setValue(v->value() - (ctrl ? pageV : v->singleStep()));
      break;
    case Qt::Key_Down:
      v->setValue(v->value() + (ctrl ? pageV : v->singleStep()));
      break;
    // Keys not handled here go to the base class, which also decides whether the event is
    // accepted.
    default:
      QScrollArea::keyPressEvent(Event);
      return;
  }
  Event->accept();
}

void TAmbPreviewBox::mousePressEvent(QMouseEvent* Event) {
  // A click beside the sheet must also bring the keys here; the panel does the same for clicks on
  // the sheet.
  setFocus();
  QScrollArea::mousePressEvent(Event);
}
