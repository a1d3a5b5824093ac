// The book of incomes and expenses on the real test cluster, read back from the printed PDF:
// section I by quarter with its allocation rows and reference block, section III by quarters.
#include "StatementFixture.h"

#include "AmbPreviewBox.h"
#include "FltForm.h"
#include "FltNumeric.h"
#include "PrPayIncome.h"
#include "Firm.h"
#include "PrnGridStruct.h"
#include "PreviewForm.h"
#include "SystemPrinter.h"

#include <QtCore/QDate>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>

namespace {

using namespace prtest;

// 2024. Incomes: П5 10.00 (January), П1 500.00 (April), П3 50.00 (August). Expenses: П4 40.00 of
// February allocated in February; П2 300.00 of May allocated 100.00 in May and 120.00 + 30.00
// in August.
const char* kFixture =
    "DELETE FROM reference WHERE code = 391;"
    "INSERT INTO reference (code, type, shifr, name) VALUES (391, 'платежи', 'ПП', 'Платежка');"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, NumRec, DateRec, CodeType, SumPrc) VALUES"
    " (61, 0, 0, '1', '2024-04-10', 'П1', '2024-04-10', 391, 500), (62, 0, 1, '2', '2024-05-05', 'П2', '2024-05-05', 391, 300),"
    " (63, 0, 0, '3', '2024-08-10', 'П3', '2024-08-10', 391, 50), (64, 0, 1, '4', '2024-02-01', 'П4', '2024-02-01', 391, 40),"
    " (65, 0, 0, '5', '2024-01-15', 'П5', '2024-01-15', 391, 10);"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (51, 1, 62, '2024-05-20', 100), (52, 1, 62, '2024-08-01', 120),"
    " (53, 2, 62, '2024-08-15', 30), (54, 3, 64, '2024-02-02', 40);";

QString PdfText(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

class PrPayIncomeTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    Previous = ReplacePreviewPrinter(Box.Printer());
  }
  void TearDown() override {
    TFltForm::OnExecute = nullptr;
    ReplacePreviewPrinter(Previous);
    StatementTest::TearDown();
  }
  // Prints Form for Year and Quarter (and the number to start after), the filter window
  // confirmed as the clerk would; answers the PDF's text.
  std::string Print(TPrPayIncomeSection& Form, int Year, int Quarter, int After = -1) {
    TFltForm::OnExecute = [&](TFltForm*) {
      amb::test::onModal([&](QWidget* W) {
        auto* f = qobject_cast<TFltForm*>(W);
        ASSERT_NE(f, nullptr);
        Form.FltYear->SetValue(Year);
        Form.FltQuarter->SetValue(Quarter);
        if (After >= 0) {
          Form.FltFNN->SetValue(After);
          Form.FltFNN->SetIsOn(true);
        }
        f->ButOk->click();
      });
    };
    const QString pdf = Temp.filePath(QStringLiteral("book%1.pdf").arg(++Count));
    Box.Printer()->PdfFileName = pdf;
    EXPECT_TRUE(Form.Run());
    Box.Printer()->PdfFileName.clear();
    return PdfText(pdf).toStdString();
  }
  TFakePrinterBackend Office{{Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* Previous = nullptr;
  QTemporaryDir Temp;
  int Count = 0;
};

bool Has(const std::string& Text, const char* Part) { return Text.find(Part) != std::string::npos; }

TEST_F(PrPayIncomeTest, SectionOneByQuarter) {
  struct Case {
    int Quarter, After;
    std::vector<const char*> Present, Absent;
  };
  const Case cases[] = {
      // П2 of May is an allocation row of August with its 150.00; the rows start at 26.
      {3, 25,
       {"26 П2 от 05.05.2024 Платежка 150,00", "27 П3 от 10.08.2024 Платежка 50,00", "Итого за III квартал 50,00 150,00",
        "Итого за 9 месяцев 560,00 290,00", "560,00р.", "290,00р.", "0,00р.", "270,00р.", "-270,00р."},
       {"28 "}},
      // May lists П2 with the part allocated in May only.
      {2, -1, {"1 П1 от 10.04.2024 Платежка 500,00", "2 П2 от 05.05.2024 Платежка 100,00", "Итого за полугодие 510,00 140,00"}, {"150,00"}},
      // The first quarter has one total line; a loss prints 040 negative and 041 positive.
      {1, -1, {"Итого за I квартал 10,00 40,00", "-30,00р.", "30,00р."}, {"Итого за год", "Итого за полугодие"}},
  };
  for (const Case& c : cases) {
    TPrPayIncome1 form;
    const std::string text = Print(form, 2024, c.Quarter, c.After);
    for (const char* p : c.Present) EXPECT_TRUE(Has(text, p)) << c.Quarter << ": " << p << " in " << text;
    for (const char* p : c.Absent) EXPECT_FALSE(Has(text, p)) << c.Quarter << ": " << p << " in " << text;
    EXPECT_FALSE(SessionHas(TPrPayIncome1::WorkTable()));
  }
}

TEST_F(PrPayIncomeTest, CorrespondentsTakeTheFullSumOfTheQuarter) {
  Sql("DELETE FROM Firm WHERE code = 11; INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0);"
      "UPDATE pay SET SprPay = 1, CodePay = 11 WHERE keypay = 61;");
  TPrPayIncCorr form;
  const std::string text = Print(form, 2024, 2);
  for (const char* p : {"1 П1 от 10.04.2024 Платежка Вектор 500,00", "2 П2 от 05.05.2024 Платежка 300,00", "Итого за II квартал 500,00 300,00",
                        "Итого за полугодие 510,00 340,00", "I. Доходы и расходы", "Справка к разделу I:"})
    EXPECT_TRUE(Has(text, p)) << p << " in " << text;
}

TEST_F(PrPayIncomeTest, SectionThreeRunsByQuarterAndOutOfRangePeriodIsToday) {
  TPrPayIncome3 form;
  const std::string text = Print(form, 2024, 2);
  // I квартал: 10.00 against 40.00, a loss in 031; полугодие: 510.00 against 140.00; the rest blank.
  EXPECT_TRUE(Has(text, "010 10,00 510,00")) << text;
  EXPECT_TRUE(Has(text, "020 40,00 140,00")) << text;
  EXPECT_TRUE(Has(text, "370,00")) << text;
  EXPECT_TRUE(Has(text, "031 30,00")) << text;
  EXPECT_TRUE(Has(text, "за II квартал 2024 г.")) << text;

  // 1899 and quarter 7 print today's quarter and are remembered as such.
  TPrPayIncome3 old;
  old.FltYear->SetValue(1899);
  old.FltQuarter->SetValue(7);
  old.AcceptPeriod();
  const int year = QDate::currentDate().year();
  EXPECT_EQ(old.Year, year);
  EXPECT_EQ(TPrPayIncome3::RememberedPeriod().Year, year);
  EXPECT_EQ(old.Quarter, (QDate::currentDate().month() - 1) / 3 + 1);
  EXPECT_EQ(TPrPayIncome3().FltYear->Value(), year);
}

TEST_F(PrPayIncomeTest, TitlePageSpellsTheEntityCellByCell) {
  Sql("DELETE FROM Firm WHERE code = 15;"
      "INSERT INTO Firm (code, shifr, name, del, Inn, KPP, OKPO, address, Account, MFO, NameBank, Kabank) VALUES"
      " (15, '15', 'Заря', 0, '7701234567', '770101001', '01234567', 'Москва, Тверская 1', '40702810000000000001', '044525225', 'Сбербанк', '');");
  SetCurrentFirmCode(15);
  TPrPayIncome0 form;
  form.OKPD = QStringLiteral("доходы");
  TFltForm::OnExecute = [&](TFltForm*) {
    amb::test::onModal([&](QWidget* W) {
      form.FltYear->SetValue(1899);
      qobject_cast<TFltForm*>(W)->ButOk->click();
    });
  };
  const QString pdf = Temp.filePath(QStringLiteral("title.pdf"));
  Box.Printer()->PdfFileName = pdf;
  ASSERT_TRUE(form.Run());
  Box.Printer()->PdfFileName.clear();
  const std::string text = PdfText(pdf).toStdString();
  // The INN's ten characters fill ten of its twelve cells; the KPP follows the slash.
  const std::string year = "на " + std::to_string(QDate::currentDate().year()) + " год";
  for (const std::string& p : {year, std::string("7 7 0 1 2 3 4 5 6 7 / 7 7 0 1 0 1 0 0 1"), std::string("Заря"), std::string("01234567"),
                               std::string("Р/с 40702810000000000001 БИК 044525225, Сбербанк"), std::string("доходы"), std::string("Москва, Тверская 1")})
    EXPECT_TRUE(Has(text, p.c_str())) << p << " in " << text;
  SetCurrentFirmCode(0);
}

}  // namespace
