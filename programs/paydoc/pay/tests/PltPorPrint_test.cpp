// The payment order on form 0401060 through the print engine, read back from the PDF.
#include "FakePrinterBackend.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "CbSettings.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FormPltPorCfg.h"
#include "FormRows.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PltPorForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrintFormFixture.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Prints two seeded payment orders into PDF files and checks the text read back, the rows in which
// values are drawn, and the storing and editing of the form's settings. The fixture seeds the
// database, and its Print runs one order through PltPorCfg() and returns the text that pdftotext
// finds. The money settings CbSeparator, CbZero and CbRequired are global, so TearDown restores
// them, while tests that change the configuration object put its fields back themselves.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class PltPorPrintTest : public amb::test::PrintFormTest {
protected:
  void SetUp() override {
    // The fixed keys are cleared first so that every test can insert them again. Order 1 has a
    // whole sum, a purpose code in BCCFix, the treasury number T-7 and no execution date; order 2
    // has kopecks, an empty BCCFix and no treasury number. Firm 501 has an empty Kabank, which the
    // test of the rows fills in for itself.
    OpenPdfEnvironment(U(
        "TRUNCATE plp, PlpOsnovanie; DELETE FROM Firm WHERE code IN (501, 601);"
        "INSERT INTO Firm (code, shifr, name, Inn, KPP, Account, NameBank, MFO, Kabank) VALUES"
        " (501, 'P1', 'МБОУ Школа № 1', '7300000011', '730001001', '40201810000000000001', 'Отделение Ульяновск', '047308001', ''),"
        " (601, 'R1', 'ООО \"Связь\"', '7325000000', '732501001', '40702810000000000009', 'ПАО Банк', '047308602', '30101810000000000602');"
        "INSERT INTO plp (keyplp, NumDoc, DateReg, CodePay, CodeRec, SumDoc, Fix, FixText, UseNDS, DopFix, BCCFix, Post,"
        " TurnPay, OperPay, SenderStatus, BClasCode, MOBCode, PayOsn, TaxPeriod, TrbNum, TrbDate, PayType, NumSed, DateExec) VALUES"
        " (1, 12, '2024-03-05', 501, 601, 1500, 'Оплата услуг связи', 'Оплата услуг связи за март', 1, 'в т.ч. НДС 250-00',"
        "  '07530000000000000244', 'электронно', '5', '01', '02', '18210102010011000110', '73701000', 'ТП', 'МС.03.2024', '0', '0', '', 'T-7', NULL),"
        " (2, 13, '2024-03-06', 501, 601, 1500.50, 'Аванс', 'Аванс', 0, NULL, '', 'почтой', '5', '01', NULL, NULL, NULL, NULL, NULL,"
        "  NULL, NULL, NULL, NULL, NULL);"));
    // Taken before a test can change them. TearDown reads the tuple by position, so this order
    // must match std::get<0> to std::get<2>.
    Saved = {CbSeparator, CbZero, CbRequired};
  }
  // Also runs after a failed ASSERT in the test body, so changed money settings do not reach the
  // next test.
  void TearDown() override {
    amb::test::ForgetPrintHooks();
    CbSeparator = std::get<0>(Saved);
    CbZero = std::get<1>(Saved);
    CbRequired = std::get<2>(Saved);
    ReplacePreviewPrinter(FPrevious);
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // The text of the order printed to PDF.
  QString Print(int Key, bool KeepPng = false) {
    TPltPorRepCfg* cfg = PltPorCfg();
    // Set before printing, because the order is written under this name and pdftotext opens the
    // same path below.
    Box.Printer()->PdfFileName = Temp.filePath(QStringLiteral("plp.pdf"));
    EXPECT_TRUE(cfg->PrintReport(TPrTitleFormClass(), Key, true, true));
    if (KeepPng) {
      const QImage page = Box.Printer()->PageImage(0, 110);
      EXPECT_TRUE(page.save(amb::test::screensFolder() + QStringLiteral("/paydoc_payment_order_0401060.png")));
    }
    QProcess p;
    // "-layout" keeps pieces of one printed row on one line, and the final "-" sends the text to
    // standard output. The program must be installed and on the path, or the wait below fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Box.Printer()->PdfFileName, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    // Removed so that a later Print in the same test cannot read the file of an earlier one. The
    // process has ended by now and its output is held by QProcess, so reading it afterwards still
    // works.
    QFile::remove(Box.Printer()->PdfFileName);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  std::tuple<QChar, QString, bool> Saved;
  amb::test::ScriptedPrompter Prompter;
};

TEST_F(PltPorPrintTest, FormSumsPurposeAndNumbers) {
  // With these marks 1500 prints as "1500=" and 1500.50 as "1500-50".
  CbSeparator = QLatin1Char('-');
  CbZero = QStringLiteral("=");
  CbRequired = false;
  // Print fetches the configuration by its own call of PltPorCfg(), so changes made through this
  // pointer reach it because both calls give the same object.
  TPltPorRepCfg* cfg = PltPorCfg();
  ASSERT_TRUE(cfg);
  // The %s takes BCCFix, and the result stands before FixText. For order 1 the text must end in
  // "за март", which is in FixText but not in Fix.
  cfg->BCCFixFormat = U("КБК %s");
  cfg->KaznaNum = false;
  const QString first = Print(1, true);
  // simplified() folds the padding and line breaks left by "-layout" into single blanks, so a
  // phrase still matches when it is spread out or broken over lines.
  for (const char* s : {"0401060", "ПЛАТЕЖНОЕ ПОРУЧЕНИЕ N 12", "05.03.2024", "1500=", "Одна тысяча пятьсот рублей",
                        "КБК 07530000000000000244 Оплата услуг связи за март", "в т.ч. НДС 250-00", "МБОУ Школа № 1",
                        "Сумма прописью", "Назначение платежа", "Отметки банка", "18210102010011000110"})
    EXPECT_TRUE(first.simplified().contains(U(s))) << s << "\n" << first.toStdString();
  // A whole sum names no kopecks unless asked; an empty purpose CBC leaves the purpose alone.
  EXPECT_FALSE(first.contains(U("00 копеек")));
  const QString second = Print(2);
  EXPECT_TRUE(second.contains(QStringLiteral("1500-50"))) << second.toStdString();
  EXPECT_TRUE(second.contains(U("Аванс")));
  // The format is still set here. Filling it with an empty code would give "КБК " and then a blank
  // before the purpose, hence the two blanks searched for in the text, which is not simplified.
  EXPECT_FALSE(second.contains(U("КБК  Аванс")));
  // The treasury number: with no execution date the date box stays empty.
  cfg->KaznaNum = true;
  // Order 1 now shows T-7 in place of 12, and its registration date must not stand in for the
  // missing execution date.
  const QString kazna = Print(1);
  EXPECT_TRUE(kazna.simplified().contains(U("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ N T-7"))) << kazna.toStdString();
  EXPECT_FALSE(kazna.contains(QStringLiteral("05.03.2024")));
  cfg->KaznaNum = false;
  cfg->BCCFixFormat.clear();
}

// Every value of form 0401060 stands in the row of its caption: the sum beside the payer's ИНН,
// each БИК beside its bank, each bank's account beside its caption, the receiver's account
// beside its ИНН, the codes beside the receiver's name.
TEST_F(PltPorPrintTest, ValuesStandInTheRowsOfTheirCaptions) {
  // Without an account for the payer's bank there would be no value to look for beside "Банк
  // плательщика".
  Admin->Exec(QStringLiteral("UPDATE Firm SET Kabank = '30101810000000000501' WHERE code = 501"));
  CbSeparator = QLatin1Char('-');
  CbZero = QStringLiteral("=");
  Print(1);
  // The text returned by Print is not used here: the drawn page still in the box gives the
  // positions that the row checks compare.
  const QList<prtest::TDrawn> page = prtest::Walk(Box.Printer()->GetPagePicture(0));
  using prtest::RowBetween;
  using prtest::SameRow;
  EXPECT_TRUE(SameRow(page, QStringLiteral("1500="), QStringLiteral("7300000011")));
  EXPECT_TRUE(RowBetween(page, QStringLiteral("40201810000000000001"), U("МБОУ Школа № 1"), U("Плательщик")));
  EXPECT_TRUE(SameRow(page, QStringLiteral("047308001"), U("Отделение Ульяновск")));
  EXPECT_TRUE(SameRow(page, QStringLiteral("30101810000000000501"), U("Банк плательщика")));
  EXPECT_TRUE(SameRow(page, QStringLiteral("047308602"), U("ПАО Банк")));
  EXPECT_TRUE(SameRow(page, QStringLiteral("30101810000000000602"), U("Банк получателя")));
  EXPECT_TRUE(SameRow(page, QStringLiteral("40702810000000000009"), QStringLiteral("7325000000")));
  EXPECT_TRUE(RowBetween(page, U("Вид оп."), U("ООО \"Связь\""), U("Получатель")));
  EXPECT_TRUE(SameRow(page, U("Код"), U("Получатель")));
}

// With no printer on the machine (and "Нет принтеров" told before), the order goes to the PDF
// file the clerk names.
TEST_F(PltPorPrintTest, WithoutPrintersTheOrderGoesToTheFileTheClerkNames) {
  TFakePrinterBackend none;
  SystemPrinter().SelectPrinter(-1);
  // Takes the box's printer out of use, so the order has to find another way out.
  ReplacePreviewPrinter(FPrevious);
  const QString file = Temp.filePath(QStringLiteral("order.pdf"));
  // Queued before printing, because the question for a file comes up inside PrintReport.
  Prompter.AnswerFile(file);
  EXPECT_TRUE(PltPorCfg()->PrintReport(TPrTitleFormClass(), 1, false, true));
  // Put back before the first ASSERT, which would leave the test at once on failure.
  ReplacePreviewPrinter(Box.Printer());
  // Exactly one question is allowed, so a further message about missing printers would fail here.
  // It is an ASSERT because the next lines read element 0.
  ASSERT_EQ(Prompter.Asked().size(), 1);
  EXPECT_EQ(Prompter.Asked()[0].Kind, QStringLiteral("file"));
  EXPECT_EQ(Prompter.Asked()[0].Text, U("Сохранить в файл PDF"));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).simplified().contains(U("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ N 12")));
}

TEST_F(PltPorPrintTest, SettingsAreStoredUnlessDefault) {
  TPltPorRepCfg* cfg = PltPorCfg();
  cfg->Delitel = QStringLiteral("-");
  cfg->CBCEmpty = true;
  cfg->Save();
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("PltPor"), QStringLiteral("Delitel"), QString()), QStringLiteral("-"));
  // This setting was not changed from its default, so Save leaves no key for it.
  EXPECT_FALSE(SettingsStore()->ValueExists(QStringLiteral("PltPor"), QStringLiteral("NonNDSString")));
  // Going back to the default must delete the key written by the first Save; otherwise Load would
  // bring "-" back.
  cfg->Delitel = QStringLiteral(",");
  cfg->CBCEmpty = false;
  cfg->Save();
  EXPECT_FALSE(SettingsStore()->ValueExists(QStringLiteral("PltPor"), QStringLiteral("Delitel")));
  cfg->Load();
  EXPECT_EQ(cfg->Delitel, QStringLiteral(","));
}

TEST_F(PltPorPrintTest, SettingsWindowEditsTheOwnKeys) {
  TPltPorRepCfg* cfg = PltPorCfg();
  cfg->Delitel = QStringLiteral(",");
  cfg->NumDocFormat.clear();
  // Registered before Setup, which shows the window modally and returns only when it closes; the
  // click on BtnOk at the end of the handler closes it.
  amb::test::onModal([](QWidget* w) {
    auto* form = dynamic_cast<TFormPltPorCfg*>(w);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->EDelitel->text(), QStringLiteral(","));
    EXPECT_EQ(form->ENonNDSString->text(), U("без НДС"));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/paydoc_pltpor_settings.png")));
    form->EDelitel->setText(QStringLiteral("-"));
    // The blanks on both sides are deliberate: " 00# " must arrive as "00#" in the configuration
    // and in the store.
    form->ENumDocFormat->setText(QStringLiteral(" 00# "));
    form->ECBCEmpty->setChecked(true);
    form->BtnOk->click();
  });
  EXPECT_TRUE(cfg->Setup());
  EXPECT_EQ(cfg->Delitel, QStringLiteral("-"));
  EXPECT_EQ(cfg->NumDocFormat, QStringLiteral("00#"));
  EXPECT_TRUE(cfg->CBCEmpty);
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("PltPor"), QStringLiteral("NumDocFormat"), QString()), QStringLiteral("00#"));
  // Puts back the object and then the store, so that the values typed in the window do not reach
  // other tests.
  cfg->Delitel = QStringLiteral(",");
  cfg->NumDocFormat.clear();
  cfg->CBCEmpty = false;
  cfg->Save();
}

}  // namespace
