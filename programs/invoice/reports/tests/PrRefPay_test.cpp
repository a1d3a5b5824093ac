// The reconciliation act on the real test cluster: the working table and opening saldo built
// from invoices and payments of one correspondent, the printed act read back from its PDF.
#include "StatementFixture.h"

#include "AmbPreviewBox.h"
#include "DateUtils.h"
#include "PrnGridStruct.h"
#include "QueryUtils.h"
#include "ActSver.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "DateAndKorrForm.h"
#include "DateEdit.h"
#include "StrUtils.h"
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>
#include "ScriptedPrompter.h"
#include "FormRefPay.h"
#include "PrRefPayForm.h"
#include "PreviewForm.h"
#include "SystemPrinter.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

using namespace prtest;

QString PdfText(const QString& Pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.waitForFinished(60000));
  return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

bool Has(const std::string& Text, const char* Part) { return Text.find(Part) != std::string::npos; }

class PrRefPayTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    Previous = ReplacePreviewPrinter(Box.Printer());
    Choice.DateBeg = DateFromYearMonthDay(2024, 3, 1);
    Choice.DateEnd = DateFromYearMonthDay(2024, 3, 31);
    Choice.SprNum = 1;
    Choice.Code = 11;
  }
  void TearDown() override {
    ReplacePreviewPrinter(Previous);
    StatementTest::TearDown();
  }
  // Builds the table and the saldo as the window does, prints the act, answers its text.
  std::string Print(bool ClientVisible) {
    TprRefPayForm form;
    TAmbQuery q;
    q.SetDatabaseName(form.DetailQR->DatabaseName());
    q.SetParamCheck(false);
    RefPayOpeningSaldo(&q, Choice, form.DebBeg, form.CreBeg);
    BuildRefPayTable(&q, Choice);
    form.ClientVisible = ClientVisible;
    const QString pdf = Temp.filePath(QStringLiteral("act%1.pdf").arg(++Count));
    Box.Printer()->PdfFileName = pdf;
    EXPECT_TRUE(form.Print());
    Box.Printer()->PdfFileName.clear();
    DropTableQuiet(&q, RefPayTable());
    return PdfText(pdf).toStdString();
  }
  TRefPayChoice Choice;
  TFakePrinterBackend Office{{Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* Previous = nullptr;
  QTemporaryDir Temp;
  int Count = 0;
};

// Correspondent 11 pays: invoice 100 and payment 40 in March; a zero invoice and another
// correspondent's invoice in March; an earlier invoice of 30 and one of 5 without a date.
const char* kFixture =
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SprPay, CodePay, SumPrc) VALUES"
    " (1, 0, '7', '2024-03-05', 1, 11, 100), (2, 0, '8', '2024-03-06', 1, 11, 0), (3, 0, '9', '2024-03-07', 1, 12, 77),"
    " (4, 0, '3', '2024-02-10', 1, 11, 30), (5, 0, '4', NULL, 1, 11, 5);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SprPay, CodePay, SumPrc) VALUES"
    " (1, 0, 0, '12', '2024-03-10', 1, 11, 40);";

TEST_F(PrRefPayTest, OutgoingInvoiceAndPaymentFallOnBothSides) {
  Sql(kFixture);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  Currency deb, cre;
  // The undated invoice counts in the opening saldo with the earlier one.
  RefPayOpeningSaldo(&q, Choice, deb, cre);
  EXPECT_EQ(deb, Currency::FromInt(35));
  EXPECT_TRUE(cre.IsZero());
  BuildRefPayTable(&q, Choice);
  RunQueryLines(&q, true, {QStringLiteral("SELECT NumReg,SumDebRec,SumCreRec,SumDebPay,SumCrePay FROM ") + RefPayTable() + QStringLiteral(" ORDER BY DateReg")});
  struct Row {
    const char* Num;
    const char* Sums[4];
  };
  // Zero sums and other correspondents are left out; numbers stand right-aligned to 10.
  const Row rows[] = {{"         7", {"100", "", "", "100"}}, {"        12", {"", "40", "40", ""}}};
  ASSERT_EQ(q.RecordCount(), 2);
  for (const Row& r : rows) {
    EXPECT_EQ(q.Fields(0)->AsString().toStdString(), r.Num);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q.Fields(i + 1)->IsNull() ? std::string() : q.Fields(i + 1)->AsString().toStdString(), r.Sums[i]) << r.Num << " " << i;
    q.Next();
  }
  q.Close();
  DropTableQuiet(&q, RefPayTable());
}

TEST_F(PrRefPayTest, PrintedActNetsTheSaldo) {
  Sql(kFixture);
  // Opening debit 35, invoice 100, payment 40: closing debit 95.
  const std::string text = Print(true);
  for (const char* p : {"АКТ СВЕРКИ РАСЧЕТОВ", "05.03.2024 7 100,00 100,00", "10.03.2024 12 40,00 40,00", "Кредит 35,00 0,00 35,00 0,00 05.03.2024", "Итого: 100,00 40,00 40,00 100,00",
                        "95,00 0,00 95,00 0,00", "Итого по дебету: Сорок рублей 00 копеек", "Итого по кредиту: Сто рублей 00 копеек"})
    EXPECT_TRUE(Has(text, p)) << p << " in " << text;
  EXPECT_FALSE(Has(text, "77,00")) << text;
}

TEST_F(PrRefPayTest, CreditClosingWithoutClientColumnsInWords) {
  // A payment of 200 over an invoice of 100 leaves the correspondent in credit.
  Sql("INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SprPay, CodePay, SumPrc) VALUES (1, 0, '7', '2024-03-05', 1, 11, 100);"
      "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, SprPay, CodePay, SumPrc) VALUES (1, 0, 0, '12', '2024-03-10', 1, 11, 200);");
  const std::string text = Print(false);
  for (const char* p : {"Сальдо: Минус сто рублей 00 копеек", "Итого: 100,00 200,00"}) EXPECT_TRUE(Has(text, p)) << p << " in " << text;
  EXPECT_FALSE(Has(text, "Итого по дебету")) << text;
}

TEST_F(PrRefPayTest, PrimaryDocumentsWindowListsTotalsAndPrints) {
  Sql(kFixture);
  Sql("UPDATE bill SET SumPay = 30, SumStr = 10 WHERE keybill = 1;");
  TFormRefPay form(Choice);
  form.show();
  QApplication::processEvents();
  // The zero invoice is listed though the act leaves it out.
  EXPECT_EQ(form.QBill()->RecordCount(), 2);
  EXPECT_EQ(form.QPay()->RecordCount(), 1);
  const std::pair<const char*, const char*> labels[] = {{"LBillPrc", "100,00"}, {"LBillStr", "10,00"}, {"LBillPay", "30,00"}, {"LBillOst", "60,00"},
                                                        {"LPayPrc", "40,00"},   {"LPayOst", "40,00"},  {"LOstItog", "20,00"}, {"lFactItog", "60,00"},
                                                        {"LDeb", "35,00"},      {"LCre", "0,00"}};
  for (const auto& [name, text] : labels) {
    auto* l = form.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(l, nullptr) << name;
    EXPECT_EQ(l->text().toStdString(), text) << name;
  }
  // A box switched off is the card's setting too; back to its default, the key goes.
  ForgetActSverSettings();
  form.EClientVisible->click();
  EXPECT_FALSE(ActSverClientVisible());
  const QString pdf = Temp.filePath(QStringLiteral("window.pdf"));
  // The workstation's note for the act and the correspondent's requisites by its code.
  ActSverCommentHook = [] { return stmt::U("Расхождений не выявлено"); };
  Box.Printer()->PdfFileName = pdf;
  form.BtnPrint->click();
  Box.Printer()->PdfFileName.clear();
  ActSverCommentHook = nullptr;
  const std::string text = PdfText(pdf).toStdString();
  for (const char* p : {"05.03.2024 7 100,00", "Сальдо: Девяносто пять рублей 00 копеек", "Примечание: Расхождений не выявлено"})
    EXPECT_TRUE(Has(text, p)) << p << " in " << text;
  EXPECT_FALSE(SessionHas(RefPayTable()));
  form.EClientVisible->click();
  EXPECT_TRUE(ActSverClientVisible());
  form.BtnCancel->click();
}

// The command: the dialog chosen as the clerk would, the window with the correspondent's
// name and period, then the dialog again with the choice kept, left by "Выход".
TEST_F(PrRefPayTest, CommandAsksThenShowsTheWindowAndAsksAgain) {
  Sql(kFixture);
  Sql("DELETE FROM Firm WHERE code = 11; INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0);");
  ResetReconciliationChoice();
  amb::test::ScriptedPrompter prompter;
  std::string name, period, again;
  int refRows = -1;
  amb::test::onModal([&](QWidget* W) {
    auto* f = qobject_cast<TDateAndKorrForm*>(W);
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    f->ECodeRec->setFocus();
    amb::test::typeText(f->ECodeRec, QStringLiteral("11"));
    QTest::keyClick(f->ECodeRec, Qt::Key_Tab);
    QApplication::processEvents();
    // A reversed period keeps the dialog open.
    f->eDateBeg->SetDate(DateFromYearMonthDay(2024, 3, 31));
    f->eDateEnd->SetDate(DateFromYearMonthDay(2024, 3, 1));
    prompter.Answer(IDOK);
    f->BtnOk->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Начальная дата больше конечной!")});
    prompter.Clear();
    f->eDateBeg->SetDate(DateFromYearMonthDay(2024, 3, 1));
    f->eDateEnd->SetDate(DateFromYearMonthDay(2024, 3, 31));
  amb::test::onModal([&](QWidget* R) {
    auto* r = qobject_cast<TFormRefPay*>(R);
    ASSERT_NE(r, nullptr);
    name = r->lFirmName->text().toStdString();
    period = r->lDate->text().toStdString();
    refRows = r->QBill()->RecordCount();
    r->BtnCancel->click();
  });
  amb::test::onModal([&](QWidget* D) {
    auto* d = qobject_cast<TDateAndKorrForm*>(D);
    ASSERT_NE(d, nullptr);
    again = DateToStrDmy(d->eDateBeg->Date()).toStdString() + " " + d->ECodeRecName->text().trimmed().toStdString();
    d->BtnCancel->click();
  });
    f->BtnOk->click();
  });
  RunCorReconciliation();
  EXPECT_EQ(name, "Вектор");
  EXPECT_FALSE(period.empty());
  EXPECT_EQ(refRows, 2);
  EXPECT_EQ(again, "01.03.2024 Вектор");
  EXPECT_TRUE(prompter.Asked().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
