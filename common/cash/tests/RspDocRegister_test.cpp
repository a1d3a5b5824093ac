// The register print of the advance documents list, read back from the recorded pages.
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

// "Реестр": the number, name, purpose, attachment and sums the grid shows, with totals of the
// two sums only, under its own title; the window's title comes back after.
TEST(RspDocRegister, ColumnsAndSumTotals) {
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(U("TRUNCATE RSPDOC, Employee; DELETE FROM reference WHERE type='KasNazn';"
               "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (1,'11','Иванов','Иван','Иванович');"
               "INSERT INTO reference (code, type, shifr, name, del) VALUES (901,'KasNazn','01','Выдача',0), (902,'KasNazn','02','Возврат',0);"
               "INSERT INTO RSPDOC (Code, NumDoc, DateReg, SumDoc, FlgDir, CodeEmp, BudCode, Reg, Table_Id, CodeDoc, RspMis, CodeType, Comm) VALUES"
               " (10,1,'2026-03-02',1000,0,1,5,7,'rspdoc',10,1,901,'Аванс'), (11,2,'2026-03-03',300,1,1,5,7,'korder',55,1,902,'Остаток')"));
  amb::test::OpenCurrentOnTest();
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  auto arm = std::make_unique<TCustomArm>();
  arm->SetAsCurrent();
  static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 7;
  arm->AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP"));
  TFakePrinterBackend office{{Printer("Office")}};
  // The print hooks go with this case.
  struct TForgetPrintHooks {
    ~TForgetPrintHooks() { amb::test::ForgetPrintHooks(); }
  } forgetPrintHooks;
  InstallPrintHooks();
  SystemPrinter().SelectPrinter(0);
  TAmbPreviewBox box;
  TPrinterPreview* previous = ReplacePreviewPrinter(box.Printer());
  {
    TGridRspDoc list;
    auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
    ASSERT_NE(parms, nullptr);
    EXPECT_EQ(parms->DrawingType, 3);
    EXPECT_TRUE(parms->Totals.Enabled);
    parms->IsShowPreview = false;
    parms->Title = U("Документы");
    list.FltDateReg->SetIsOn(false);
    list.AskFilter = false;
    list.NonModal = true;
    list.resize(1200, 300);
    list.Execute();
    QApplication::processEvents();
    ASSERT_EQ(list.GetRecordCount(), 2);
    list.PrintRegister();
    QStringList texts;
    for (int i = 0; i < box.Printer()->PageCount(); ++i) texts << Texts(Walk(box.Printer()->GetPagePicture(i)));
    for (const char* shown : {"Реестр", "Рег.№", "Ф.И.О.", "Назначение", "Приложение", "Приход", "Расход", "Иванов Иван Иванович", "Остаток"})
      EXPECT_TRUE(texts.contains(U(shown))) << shown << ": " << texts.join('|').toStdString();
    for (const char* hidden : {"Дата", "Источник", "Бюджет", "Касса", "3"})
      EXPECT_FALSE(texts.contains(U(hidden))) << hidden << ": " << texts.join('|').toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("300")).size(), 2) << "the return and its total: " << texts.join('|').toStdString();
    EXPECT_EQ(parms->Title, U("Документы"));
    EXPECT_FALSE(list.PrintingRegister);
    list.close();
  }
  ReplacePreviewPrinter(previous);
  arm.reset();
  FreeCurrentDatabase();
}

}  // namespace
