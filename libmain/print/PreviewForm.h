#pragma once
#include "AmbPreviewBox.h"
#include "PrinterPreview.h"

#include <QtWidgets/QDialog>
#include <functional>

class QAction;
class QActionGroup;
class QStatusBar;
class QToolBar;
class QToolButton;

// The preview window: the preview box under a toolbar, the sheet number in the status bar.
class TPreviewForm : public QDialog {
  Q_OBJECT
public:
  explicit TPreviewForm(QWidget* Parent = nullptr);
  ~TPreviewForm() override;

  TAmbPreviewBox* PreviewBox;
  QStatusBar* Status;
  QToolBar* ToolBar;
  QAction* BtnPrint;
  QToolButton* BtnScale;
  QAction* mni500;
  QAction* mni200;
  QAction* mni150;
  QAction* mni100;
  QAction* mni75;
  QAction* mni50;
  QAction* mni25;
  QAction* mni10;
  QAction* mniWidth;
  QAction* mniFull;
  QAction* BtnFirst;
  QAction* BtnPrior;
  QAction* BtnNext;
  QAction* BtnLast;
  QAction* BtnPrnSet;
  QAction* NToClipboard;
  QAction* NToWord;
  QAction* BtnStop;
  QAction* BtnClose;

  // The status text and the navigation buttons after a move.
  void UpdateStatus();
  // The buttons, zoom item and caption just before the window opens.
  void BeforeOpenPreview();
  // The zoom item of a mode 0..9.
  QAction* ZoomItem(int Mode) const;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  void SetPrintingButtons(bool Printing);
  void CopyToClipboard();
  void ExportToWord();
  int ShowModal();
  void Finish();
  QActionGroup* FZoomGroup;
};

// The program's printer object: on first use (and after its window was closed) a new preview
// window is made and its box's printer answered.
TPrinterPreview* PreviewPrinter();
// Puts Printer in place of the global printer object; answers the previous one.
TPrinterPreview* ReplacePreviewPrinter(TPrinterPreview* Printer);
// The preview window that owns the global printer object; null when none is open.
TPreviewForm* CurrentPreviewForm();

// True when printing must stop: a printer that cannot be opened ("Неправильно определен
// принтер"); never in preview mode nor while the printer writes a PDF file. A machine without
// printers prints to a PDF file without a word.
// A print job's name as the spooler lists it: the program's file name, " - " and the document's
// first line.
QString PrintJobTitle(const QString& DocumentTitle);
// The document's part of a job name, what the preview's caption shows a clerk.
QString PrintJobDocument(const QString& JobTitle);

bool PrinterUnavailable();
// Called before printer settings are applied.
void PrinterNoOp();
// The paper size code (the platform's numbers, 9 = A4) of the current printer; -1 without printers.
int GetPrinterPaperSize();
// -1 changes nothing; else the current printer takes the paper of Code.
void SetPrinterPaperSize(int Code);

// Rounded Value * Numerator / Denominator.
int MulDiv(int Value, int Numerator, int Denominator);
int ScreenPixelsPerInch();
int PrinterPixelsPerInchX();
int PrinterPixelsPerInchY();
int PrinterToScreenX(int Value);
int PrinterToScreenY(int Value);
int ScreenToPrinterX(int Value);
int ScreenToPrinterY(int Value);
// Layout units are 1/2500 inch.
int LayoutUnitsToPrinterX(int Value);
int LayoutUnitsToPrinterY(int Value);
int LayoutUnitsToScreen(int Value);
// Below mid-page: the gap of the tear-off line between two copies on one sheet.
int CutLineGapY();

// Whether grid prints offer report templates, and their folder.
extern bool PrnReportTemplates;
extern QString PrnReportTemplatesDir;

// Word is the office layer's; InstallPrintHooks fills these at start-up. ExportPages gets
// every recorded page in order and lays them into a new A4 document in the printer's
// orientation, top and bottom margins LayoutUnitsToScreen(1000) points, left and right 0.
// The preview offers "В Word" only when both are set and WordAvailable answers True.
struct TPreviewWordHooks {
  std::function<bool()> WordAvailable;
  std::function<void(TPrinterPreview& Printer)> ExportPages;
};
TPreviewWordHooks& PreviewWordHooks();

namespace amb::print {
// Forgets the remembered printer message flag, as a new program run does.
void ForgetPrinterMessaged();
}  // namespace amb::print
