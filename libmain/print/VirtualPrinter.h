#pragma once
#include "SystemPrinter.h"

#include <QtCore/QStringList>
#include <QtGui/QPageLayout>

class QPainter;

// Page numbers of a print job.
class TPaginationOptions {
public:
  bool Enabled = false;
  // 0 at the top of the printable area, 1 at the bottom.
  quint8 Position = 0;
  // 0 left, 1 right, 2 centre.
  quint8 Alignment = 0;

  void Assign(const TPaginationOptions& Source) {
    Enabled = Source.Enabled;
    Position = Source.Position;
    Alignment = Source.Alignment;
  }
};

// The printer as the printing code sees it; by default every operation goes straight to the
// program's printer object.
class TVirtualPrinter {
public:
  virtual ~TVirtualPrinter() = default;

  virtual bool GetAborted();
  // The painter of the page being drawn, in printer pixels.
  virtual QPainter* GetCanvas();
  virtual int GetNumCopies();
  virtual QPageLayout::Orientation GetOrientation();
  virtual int GetPageHeight();
  virtual int GetPageNumber();
  virtual int GetPageWidth();
  virtual int GetPrinterIndex();
  virtual QStringList GetPrinters();
  virtual bool GetPrinting();
  virtual QString GetTitle();
  virtual void SetNumCopies(int Value);
  virtual void SetOrientation(QPageLayout::Orientation Value);
  virtual void SetPrinterIndex(int Value);
  virtual void SetTitle(const QString& Value);
  virtual void Abort();
  virtual void BeginDoc();
  virtual void EndDoc();
  virtual void NewPage();
  // -1 selects the default printer; an index outside the list raises "Printer index out of range".
  virtual void SelectPrinter(int Index);
  virtual void Refresh();

  // Of the selected printer; the default geometry without printers.
  TPrinterGeometry Geometry();
};
