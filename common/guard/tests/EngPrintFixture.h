#pragma once
// Technical tests whose prints go to a PDF: the preview prints on the fake printer "Office" into
// a file of the test's own, read back page by page.
#include "EngFixture.h"
#include "PdfPrint.h"
#include "PdfText.h"

using prtest::PdfPages;

class EngPrintTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    Out.Start();
  }
  void TearDown() override {
    Out.Stop();
    EngDbTest::TearDown();
  }
  QString Pdf() const { return Out.File(); }

  prtest::TPdfPreviewFile Out;
};
