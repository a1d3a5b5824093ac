/*
 * Forwards each operation of the printer interface to the object that SystemPrinter() returns. The
 * class keeps no state of its own: job, page number, copies and title live in that shared object,
 * so two TVirtualPrinter instances see and change the same print job. The printer is looked up
 * again on each call. A derived class can redirect single operations by overriding them.
 */
#include "VirtualPrinter.h"

bool TVirtualPrinter::GetAborted() { return SystemPrinter().Aborted(); }
QPainter* TVirtualPrinter::GetCanvas() { return SystemPrinter().Canvas(); }
int TVirtualPrinter::GetNumCopies() { return SystemPrinter().NumCopies(); }
QPageLayout::Orientation TVirtualPrinter::GetOrientation() { return SystemPrinter().Orientation(); }
int TVirtualPrinter::GetPageHeight() { return SystemPrinter().PageHeight(); }
int TVirtualPrinter::GetPageNumber() { return SystemPrinter().PageNumber(); }
int TVirtualPrinter::GetPageWidth() { return SystemPrinter().PageWidth(); }
int TVirtualPrinter::GetPrinterIndex() { return SystemPrinter().PrinterIndex(); }
QStringList TVirtualPrinter::GetPrinters() { return SystemPrinter().Printers(); }
bool TVirtualPrinter::GetPrinting() { return SystemPrinter().Printing(); }
QString TVirtualPrinter::GetTitle() { return SystemPrinter().Title(); }
void TVirtualPrinter::SetNumCopies(int Value) { SystemPrinter().SetNumCopies(Value); }
void TVirtualPrinter::SetOrientation(QPageLayout::Orientation Value) { SystemPrinter().SetOrientation(Value); }
void TVirtualPrinter::SetPrinterIndex(int Value) { SystemPrinter().SetPrinterIndex(Value); }
void TVirtualPrinter::SetTitle(const QString& Value) { SystemPrinter().SetTitle(Value); }
void TVirtualPrinter::Abort() { SystemPrinter().Abort(); }
void TVirtualPrinter::BeginDoc() { SystemPrinter().BeginDoc(); }
void TVirtualPrinter::EndDoc() { SystemPrinter().EndDoc(); }
void TVirtualPrinter::NewPage() { SystemPrinter().NewPage(); }
void TVirtualPrinter::SelectPrinter(int Index) { SystemPrinter().SelectPrinter(Index); }
void TVirtualPrinter::Refresh() { SystemPrinter().Refresh(); }
// Not virtual, unlike the operations above: a derived class that overrides the page size still
// reports the system printer's geometry when asked through this base.
TPrinterGeometry TVirtualPrinter::Geometry() { return SystemPrinter().Geometry(); }
