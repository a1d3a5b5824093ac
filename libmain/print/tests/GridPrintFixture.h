#pragma once
// Fixtures shared by the tests of a list's print: a case with a preview box of its own, and a
// small list window over an in-memory table.
#include "AmbDBGrid.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "GridMTable.h"
#include "MTable.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "SystemPrinter.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace prtest {

// A case with its own settings store and the printers PrinterList, the default one chosen in
// portrait; previews go to Box's printer and are counted in Previews.
class PreviewBoxTest : public ::testing::Test {
protected:
  explicit PreviewBoxTest(QList<TFakePrinterBackend::TPrinter> PrinterList) : Printers(std::move(PrinterList)) {}
  void SetUp() override {
    SystemPrinter().SelectPrinter(-1);
    SystemPrinter().SetOrientation(QPageLayout::Portrait);
    ASSERT_TRUE(OpenSettingsStore(Temp.path()));
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    Box.OnBeforeOpenPreview = [this] { ++Previews; };
  }
  void TearDown() override {
    ReplacePreviewPrinter(FPrevious);
    FreeSettingsStore();
  }
  QTemporaryDir Temp;
  TFakePrinterBackend Printers;
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
  int Previews = 0;
};

// A list window over an in-memory table of goods, two rows with their quantities.
class TGoodsList : public TGridMTable {
public:
  TGoodsList() {
    setObjectName(QStringLiteral("GoodsList"));
    Table.CreateField(QStringLiteral("Name"), ftString, 30)->SetDisplayLabel(QStringLiteral("Наименование"));
    Table.CreateField(QStringLiteral("Qty"), ftInteger)->SetDisplayLabel(QStringLiteral("Кол-во"));
    Table.Open();
    Table.AppendRecord({Variant(QStringLiteral("Гвозди")), Variant(3)});
    Table.AppendRecord({Variant(QStringLiteral("Шурупы")), Variant(4)});
    Table.First();
    SetDataSet(&Table);
  }
  ~TGoodsList() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  void PrepareQuery() override {}
  TMTable Table;
};

}  // namespace prtest
