#pragma once
// The environment a print form test runs in: the test database current, a settings store of
// the test's own, the scripted prompter, the library's and the print layer's hooks, the first
// fake printer chosen, and the preview printing into a box of the test's own.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "FakePrinterBackend.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace amb::test {

class PrintFormTest : public ::testing::Test {
protected:
  // A failure here fails the case; SetUp then stops.
  void OpenPrintEnvironment() { OpenOnPrinter(0, false); }
  // The same after Seed, run on a superuser connection the test keeps in Admin.
  void OpenPrintEnvironment(const char* Seed) {
    RunSeed(QString::fromUtf8(Seed));
    OpenPrintEnvironment();
  }
  // For the windows that print: after Seed, on a machine that has no printer and has been told
  // so (the PDF file is the output), with the list of forms the windows open through.
  void OpenPdfEnvironment(const QString& Seed) {
    RunSeed(Seed);
    OpenOnPrinter(-1, true);
  }
  void ClosePrintEnvironment() {
    ForgetPrintHooks();
    ReplacePreviewPrinter(FPrevious);
    FreeSettingsStore();
    FreeCurrentDatabase();
  }

  TPrinterPreview& P() { return *Box.Printer(); }

  QTemporaryDir Temp;
  TAmbPreviewBox Box;
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TPrinterPreview* FPrevious = nullptr;

private:
  void RunSeed(const QString& Seed) {
    Admin = std::make_unique<amb::pg::PgConnection>(TestDatabase::Instance().ConnInfo());
    Admin->Exec(Seed);
  }
  void OpenOnPrinter(int Printer, bool Windows) {
    amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    if (Windows) {
      SettingsStore()->WriteInteger(QStringLiteral("Printer"), QStringLiteral("NoPrinterMessaged"), 1);
      if (!FormList()) CreateFormList();
    }
    InstallPrompterHooks();
    InstallLibMainHooks();
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(Printer);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
  }
};

}  // namespace amb::test
