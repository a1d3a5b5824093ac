// The advance documents list printed: its register read back from the recorded pages, its table
// print from the PDF file.
#include "FakePrinterBackend.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FltNumeric.h"
#include "GridPrintParms.h"
#include "GridRspDoc.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PdfPrint.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "RspSection.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

using namespace prtest;

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Two advance documents of one employee, the workstation's sections and the fake office printer
// through the preview box.
class RspDocPrint : public ::testing::Test {
protected:
  void SetUp() override {
    amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
    admin.Exec(U("TRUNCATE RSPDOC, Employee; DELETE FROM reference WHERE type='KasNazn';"
                 "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (1,'11','Иванов','Иван','Иванович');"
                 "INSERT INTO reference (code, type, shifr, name, del) VALUES (901,'KasNazn','01','Выдача',0), (902,'KasNazn','02','Возврат',0);"
                 "INSERT INTO RSPDOC (Code, NumDoc, DateReg, SumDoc, FlgDir, CodeEmp, BudCode, Reg, Table_Id, CodeDoc, RspMis, CodeType, Comm) VALUES"
                 " (10,1,'2026-03-02',1000,0,1,5,7,'rspdoc',10,1,901,'Аванс'), (11,2,'2026-03-03',300,1,1,5,7,'korder',55,1,902,'Остаток')"));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 7;
    Arm->AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP"));
    Print = std::make_unique<TPdfPrint>();
  }
  void TearDown() override {
    Print.reset();
    Arm.reset();
    FreeCurrentDatabase();
  }
  void Open(TGridRspDoc& List) {
    List.FltDateReg->SetIsOn(false);
    List.AskFilter = false;
    List.NonModal = true;
    List.resize(1200, 300);
    List.Execute();
    QApplication::processEvents();
  }
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TPdfPrint> Print;
};

// "Реестр": the number, name, purpose, attachment and sums the grid shows, with totals of the
// two sums only, under its own title; the window's title comes back after.
TEST_F(RspDocPrint, RegisterColumnsAndSumTotals) {
  TPrinterPreview* box = Print->Printer();
  {
    TGridRspDoc list;
    auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
    ASSERT_NE(parms, nullptr);
    EXPECT_EQ(parms->DrawingType, 3);
    EXPECT_TRUE(parms->Totals.Enabled);
    parms->IsShowPreview = false;
    parms->Title = U("Документы");
    Open(list);
    ASSERT_EQ(list.GetRecordCount(), 2);
    list.PrintRegister();
    QStringList texts;
    for (int i = 0; i < box->PageCount(); ++i) texts << Texts(Walk(box->GetPagePicture(i)));
    for (const char* shown : {"Реестр", "Рег.№", "Ф.И.О.", "Назначение", "Приложение", "Приход", "Расход", "Иванов Иван Иванович", "Остаток"})
      EXPECT_TRUE(texts.contains(U(shown))) << shown << ": " << texts.join('|').toStdString();
    for (const char* hidden : {"Дата", "Источник", "Бюджет", "Касса", "3"})
      EXPECT_FALSE(texts.contains(U(hidden))) << hidden << ": " << texts.join('|').toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("300")).size(), 2) << "the return and its total: " << texts.join('|').toStdString();
    EXPECT_EQ(parms->Title, U("Документы"));
    EXPECT_FALSE(list.PrintingRegister);
    list.close();
  }
}

// The list printed as a table, as "Печать" prints it: every page it takes names its rows by their
// date and number, so no page holds columns alone that say nothing of which document is which.
TEST_F(RspDocPrint, TablePrintNamesItsRowsOnEveryPage) {
  TGridRspDoc list;
  auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
  ASSERT_NE(parms, nullptr);
  parms->IsShowPreview = false;
  Open(list);
  ASSERT_EQ(list.GetRecordCount(), 2);
  const QList<TPdfPageWords> pages = Print->Pages([&] { list.PrintGrid(1); });
  ASSERT_FALSE(pages.isEmpty());
  for (int i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const QStringList words = WordTexts(pages.at(i));
    for (const char* key : {"Дата", "Рег.№", "02.03.2026", "03.03.2026"})
      EXPECT_TRUE(words.contains(U(key))) << key << ": " << words.join(QLatin1Char(' ')).toStdString();
  }
  list.close();
}

}  // namespace
