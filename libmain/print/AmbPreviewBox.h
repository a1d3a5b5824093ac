#pragma once
#include "PrinterBackend.h"

#include <QtCore/QPoint>
#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollArea>
#include <functional>
#include <memory>

class TAmbPreviewBox;
class TPrinterPreview;

// The white sheet inside the preview box; it paints the current sheet scaled to its size.
class TDrawPanel : public QFrame {
  Q_OBJECT
public:
  explicit TDrawPanel(TAmbPreviewBox* Box);
  // Where the left button went down.
  int X = 0;
  int Y = 0;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  TAmbPreviewBox* FBox;
  bool FDragged = false;
};

// The scrolling view of the recorded pages: one sheet at a time, zoomed by ScaleMode.
class TAmbPreviewBox : public QScrollArea {
  Q_OBJECT
public:
  explicit TAmbPreviewBox(QWidget* Parent = nullptr);
  ~TAmbPreviewBox() override;

  TDrawPanel* DrawPanel() const { return FDrawPanel; }
  QWidget* ShadowPanel() const { return FShadowPanel; }
  TPrinterPreview* Printer() const { return FPrinter.get(); }

  int PageCount = 0;
  int CurrentPage = 1;
  int CurrentSheet = 1;
  int ScaleMode() const { return FScaleMode; }
  void SetScaleMode(int Mode);
  int Scale() const { return FScale; }

  std::function<void()> OnPrinterSetupDialog;
  std::function<void()> OnBeforeOpenPreview;
  std::function<void()> OnChangeScale;
  std::function<void()> OnBeginPrinting;
  std::function<void()> OnEndPrinting;
  // Filled by the window that hosts the box: show it modally, and close it.
  std::function<int()> ShowOwnerModal;
  std::function<void()> CloseOwner;

  void PrintPages();
  void PrinterSetup();
  void GoToSheet(int N);
  int CurrentSheetNo();
  // Of the page shown, in the orientation it was recorded in.
  TPrinterGeometry SheetGeometry();
  void LayoutPage();
  void RepaintPage();

  // The zoom in percent of a mode 0..7; 0 for the fitted modes 8 and 9.
  static int ZoomOfMode(int Mode);
  // The magnifier and the hand shown while the sheet is dragged.
  static QCursor MagnifierCursor();
  static QCursor HandCursor();

  // Mouse on the sheet, in panel coordinates (the panel forwards its events here).
  void SheetMouseDown(QPoint At);
  void SheetMouseMove(QPoint At);
  // Dragged: the drag ends; else the click toggles whole page and 100 %.
  void SheetMouseUp(QPoint At, bool Dragged);

signals:
  // Another sheet is shown (buttons, wheel): the window updates its status.
  void SheetChanged();

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

private:
  TDrawPanel* FDrawPanel;
  QFrame* FShadowPanel;
  QWidget* FSurface;
  std::unique_ptr<TPrinterPreview> FPrinter;
  int FScaleMode = 9;
  int FScale = 100;
};
