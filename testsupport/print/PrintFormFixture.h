#pragma once
// The environment a print form test runs in: the test database current, a settings store of
// the test's own, the scripted prompter, the library's and the print layer's hooks, the first
// fake printer chosen, and the preview printing into a box of the test's own.
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "FakePrinterBackend.h"
#include "LibMainHooks.h"
#include "PreviewForm.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace amb::test {

class PrintFormTest : public ::testing::Test {
protected:
  // A failure here fails the case; SetUp then stops.
  void OpenPrintEnvironment() {
    amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    InstallPrompterHooks();
    InstallLibMainHooks();
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
  }
  void ClosePrintEnvironment() {
    ForgetPrintHooks();
    ReplacePreviewPrinter(FPrevious);
    FreeSettingsStore();
    FreeCurrentDatabase();
  }

  QTemporaryDir Temp;
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
};

}  // namespace amb::test
