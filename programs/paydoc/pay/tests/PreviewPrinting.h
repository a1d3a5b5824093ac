#pragma once
// What a test prints lands in the preview box Box on the fake printer "Office"; the preview's
// printer and the print hooks are put back when it goes.
#include "AmbPreviewBox.h"
#include "FakePrinterBackend.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "SystemPrinter.h"

class TPreviewPrinting {
public:
  TPreviewPrinting() {
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
  }
  ~TPreviewPrinting() { ReplacePreviewPrinter(FPrevious); }
  TPreviewPrinting(const TPreviewPrinting&) = delete;
  TPreviewPrinting& operator=(const TPreviewPrinting&) = delete;

private:
  struct TForgetPrintHooks {
    ~TForgetPrintHooks() { amb::test::ForgetPrintHooks(); }
  };
  TFakePrinterBackend FOffice{{prtest::Printer("Office")}};
  TForgetPrintHooks FForget;

public:
  TAmbPreviewBox Box;

private:
  TPrinterPreview* FPrevious = nullptr;
};
