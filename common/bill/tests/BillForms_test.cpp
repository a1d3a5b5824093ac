// The invoice for payment and the payment demands 0401061 and 0401064 of fixture bills, read
// back from the recorded pages.
#include "BillPrintFixture.h"
#include "CbSettings.h"
#include "CustomArm.h"
#include "GuiTest.h"
#include "PltTrebForm.h"
#include "PrSchetForm.h"
#include "PrSchetPPForm.h"
#include "PreviewForm.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace billprint;

namespace {

// Bill 5: supplier 501, buyer 601, consignor the supplier itself, one line of goods with weight
// and a tax line; bill 6 the same without weights and dated 2014.
const char* kBills =
    "UPDATE Firm SET Okato = '73401000000', Oktmo = '73701000', City = 'Ульяновск' WHERE code = 501;"
    "INSERT INTO bill (keybill, NumReg, DateReg, NumTrb, DateTrb, DateRec, SprRec, CodeRec, SprPay, CodePay, SprSrc, CodeSrc,"
    " SprDst, CodeDst, NumDem, DateDem, DostCond, SumPrc, Comm, PayCond, OperPay, TurnPay) VALUES"
    " (5, '31', '2013-12-31', '12', '2013-12-31', '2014-01-10', 1, 501, 1, 601, 1, 501, 1, 602, 'Д-5', '2010-01-10',"
    "  'Самовывоз', 1234.5, 'Оплата бумаги', 'По договору', '02', '5'),"
    " (6, '32', '2014-01-01', '13', '2014-01-01', NULL, 1, 501, 1, 601, 1, 602, 0, 0, NULL, NULL, NULL, NULL, 'Аванс',"
    "  NULL, '02', '5');"
    "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (51, 5, 1234.5, 1046.19, 188.31),"
    " (61, 6, 100, 100, 0);"
    "INSERT INTO listnom (keylsn, keybill, keyblc, CodeNom, EdIzm, Quantity, QntBrt, Cost, SumAll) VALUES"
    " (501, 5, 51, 1, 12, 10.5, 12.25, 99.637, 1046.19), (601, 6, 61, 3, NULL, 1, NULL, 100, 100);"
    "DELETE FROM Tax WHERE keytax = 1; INSERT INTO Tax (keytax, shifr, name, Operation, Argument) VALUES (1, '1', 'НДС', '%', 18);"
    "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall) VALUES (51, 5, 51, 1, '%', 18, 188.31);"
    "DELETE FROM Fee WHERE keyfee = 1; INSERT INTO Fee (keyfee, shifr, name, Operation, Argument) VALUES (1, 'F1', 'Наценка', '%', 20);"
    "DELETE FROM listfee; INSERT INTO listfee (keylsf, keybill, keyblc, codefee, operation, argument, sumall) VALUES"
    " (51, 5, 51, 1, '%', 20, 50);";

// The tests run with fixed values of three global print settings, which are saved on entry and put
// back on exit, so a value set here does not reach tests that run later in the same program.
class BillFormsTest : public BillPrintTest {
protected:
  void SetUp() override {
    BillPrintTest::SetUp();
    RegisterDemandPrintConfigs();
    SchetConfig();
    Bill(kBills);
    // The old values must be taken before the assignments that follow. TearDown reads them back by
    // position, 0 for the separator, 1 for the zero text and 2 for the flag, so the order here and
    // there has to stay the same.
    Saved = {CbSeparator, CbZero, CbRequired};
    // The expected texts of the payment demands rest on these two values: with the dash 1234.5
    // prints as "1234-50", and with "=" a sum of zero prints as "0=".
    CbSeparator = QLatin1Char('-');
    CbZero = QStringLiteral("=");
    CbRequired = false;
  }
  void TearDown() override {
    CbSeparator = std::get<0>(Saved);
    CbZero = std::get<1>(Saved);
    CbRequired = std::get<2>(Saved);
    BillPrintTest::TearDown();
  }
  // Finds the form's configuration by name, prints it for the bill with this keybill and returns
  // the recorded texts. Google Test allows ASSERT macros only in functions that return void, so a
  // missing configuration is reported by EXPECT_TRUE and then left through an explicit return. The
  // caller gets an empty list and its own text checks fail as well.
  QStringList Print(const char* Name, int Key) {
    TRepCfg* cfg = RepCfgList().FindCfg(QString::fromLatin1(Name));
    EXPECT_TRUE(cfg) << Name;
    if (!cfg) return {};
    EXPECT_TRUE(cfg->PrintReport(TPrTitleFormClass(), Key, true, true));
    return Printed();
  }
  std::tuple<QChar, QString, bool> Saved;
};

TEST_F(BillFormsTest, InvoiceForPayment) {
  // Bill 5 is dated 31 December 2013, the last day on which the old territory code is expected;
  // bill 6 is dated 1 January 2014, the first day of the new one. Together they pin both sides of
  // the change.
  const QStringList first = Print("Schet", 5);
  const QString joined = first.join(QLatin1Char('|'));
  // Before 2014 the territory is the old code, its caption all Cyrillic.
  EXPECT_TRUE(first.contains(U("ОКАТО"))) << joined.toStdString();
  // A text passes as a whole printed item or as part of a longer one. The number in the title is
  // NumTrb, 12, and not NumReg, 31; the price 99.637 is rounded to "99,64"; "Он же" appears
  // because consignor and supplier are both firm 501; "20%" and "50,00" are the fee's rate and
  // sum.
  for (const char* s : {"Он же", "73401000000", "Брутто", "12,25", "Счет № 12 от 31 декабря 2013г.",
                        "Итого:", "1234,50", "ООО Продавец", "10,5", "18", "99,64", "НДС",
                        "Наценка", "20%", "50,00"})
    EXPECT_TRUE(first.contains(U(s)) || joined.contains(U(s))) << s << "\n" << joined.toStdString();
  // Absence is checked on the joined text, so the caption is also caught inside a longer item,
  // which a search for a whole item would miss.
  EXPECT_FALSE(joined.contains(U("ОКТМО")));

  // From 2014 the territory is the new code; without weights no gross-weight column.
  const QStringList second = Print("Schet", 6);
  const QString joined2 = second.join(QLatin1Char('|'));
  // Here both texts must be whole items: the caption and the code are printed separately, and the
  // code is the Oktmo value given to supplier 501 in the fixture.
  EXPECT_TRUE(second.contains(U("ОКТМО")) && second.contains(QStringLiteral("73701000"))) << joined2.toStdString();
  EXPECT_FALSE(joined2.contains(U("Брутто")));
  // Bill 6 has consignor 602 and supplier 501, so the words for "the same firm" must be gone and
  // the consignor's own name and city must stand in their place.
  EXPECT_FALSE(joined2.contains(U("Он же")));
  EXPECT_TRUE(joined2.contains(U("ООО Склад г. Димитровград")));
}

TEST_F(BillFormsTest, InvoiceForPaymentWidensInLandscape) {
  TRepCfg* cfg = SchetConfig();
  // Prints bill 5 in the given orientation and returns the horizontal position of the "Сумма"
  // caption on the first page. A caption that is not found is reported by EXPECT_TRUE and gives
  // 0.0, since a lambda with a result cannot use ASSERT_TRUE.
  auto sumX = [&](quint8 Orientation) {
    cfg->Orientation = Orientation;
    cfg->PrintReport(TPrTitleFormClass(), 5, true, true);
    const auto at = FindText(Walk(P().GetPagePicture(0)), U("Сумма"));
    EXPECT_TRUE(at);
    return at ? at->At.x() : 0.0;
  };
  // The two prints run in the order written, because the declarators of one declaration are
  // evaluated one after the other. That matters: both calls change the same configuration and read
  // the page recorded last.
  const double portrait = sumX(1), landscape = sumX(2);
  // Both prints are done, so the orientation goes back to 0 and later prints with this
  // configuration are not affected.
  cfg->Orientation = 0;
  // The columns right of the name move by 200 form units.
  EXPECT_NEAR(landscape - portrait, ScreenToPrinterX(200), 3);
}

TEST_F(BillFormsTest, InvoiceForPaymentCommentKeepsItsLines) {
  TRepCfgSchet* cfg = SchetConfig();
  ASSERT_TRUE(cfg);
  // The line break is the point of the test: in the settings it is stored as "$$", so the comment
  // fits one value, and loading has to turn it back into a line break.
  cfg->Comm = U("Оплата в течение 5 дней\nСчет действителен до конца месяца");
  cfg->Save();
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Schet"), QStringLiteral("Comm"), QString()),
            U("Оплата в течение 5 дней$$Счет действителен до конца месяца"));
  // The field is emptied first, so the text compared after Load can only have come from the
  // settings and not from what was left in memory.
  cfg->Comm.clear();
  cfg->Load();
  EXPECT_EQ(cfg->Comm, U("Оплата в течение 5 дней\nСчет действителен до конца месяца"));
  // On paper the comment is split again: the two checks look for whole items, so each line has to
  // be printed as an item of its own, without the "$$".
  const QStringList texts = Print("Schet", 6);
  EXPECT_TRUE(texts.contains(U("Оплата в течение 5 дней"))) << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(texts.contains(U("Счет действителен до конца месяца")));
  // A hook that handles the comment keeps it from the store; an empty comment removes the key.
  cfg->OnWriteValue = [](TRepCfg*, const QString& Name, bool& Handled) { Handled = Name == QLatin1String("Comm"); };
  cfg->Comm.clear();
  cfg->Save();
  // Comm is empty at this Save, which would remove the key; it is still there only because the
  // hook reported the value as handled.
  EXPECT_TRUE(SettingsStore()->ValueExists(QStringLiteral("Schet"), QStringLiteral("Comm")));
  cfg->OnWriteValue = nullptr;
  cfg->Save();
  // The same empty comment, saved without the hook, now removes the key. The pair of checks shows
  // that the hook alone made the difference.
  EXPECT_FALSE(SettingsStore()->ValueExists(QStringLiteral("Schet"), QStringLiteral("Comm")));

  // The settings window edits the comment as text of several lines.
  amb::test::onModal([](QWidget* w) {
    // This code runs while the Setup call below is waiting in its window, so it has to be
    // registered before that call. A failed ASSERT_TRUE leaves only the lambda, not the test.
    auto* form = dynamic_cast<TFormRepCfgSch*>(w);
    ASSERT_TRUE(form);
    form->EComm->setPlainText(U("Первая строка\nВторая строка"));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/bill_invoice_for_payment_settings.png")));
    form->BtnOk->click();
  });
  // No Save follows this call, so the check after it also proves that closing the window with OK
  // writes the new comment to the settings.
  ASSERT_TRUE(cfg->Setup());
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Schet"), QStringLiteral("Comm"), QString()),
            U("Первая строка$$Вторая строка"));
  // Saving an empty comment removes the key, as checked above, so the text typed in the window
  // does not stay in the settings.
  cfg->Comm.clear();
  cfg->Save();
}

TEST_F(BillFormsTest, PaymentDemands) {
  // Bill 6 is the case without a sum: the form must print "0=" in figures and "Ноль рублей" in
  // words instead of leaving the places empty.
  Admin->Exec(U("UPDATE bill SET SumPrc = NULL WHERE keybill = 6"));
  // The cases also settle the acceptance wording. PltTreb prints "Без акцепта" with the contract's
  // number and date for bill 5, which has NumDem and DateDem, and "С акцептом" for bill 6, which
  // has neither. PltTrebA prints "С акцептом" even for bill 5.
  struct Case {
    const char* Cfg;
    int Key;
    std::vector<const char*> Texts;
  } cases[] = {
      {"PltTreb", 5, {"ПЛАТЕЖНОЕ ТРЕБОВАНИЕ №", "12", "31.12.2013", "1234-50", "Без акцепта. Согласно договору №Д-5 от 10.01.2010г.",
                      "Оплата бумаги", "0401061"}},
      {"PltTrebA", 5, {"С акцептом"}},
      {"PltTreb", 6, {"0=", "Ноль рублей", "С акцептом"}},
      {"PltTrebPor", 5, {"ПЛАТЁЖНОЕ ТРЕБОВАНИЕ-ПОРУЧЕНИЕ  №", "0401064", "1234-50", "Одна тысяча двести тридцать четыре рубля 50 копеек"}},
  };
  for (const Case& c : cases) {
    const QStringList texts = Print(c.Cfg, c.Key);
    const QString joined = texts.join(QLatin1Char('|'));
    for (const char* s : c.Texts)
      EXPECT_TRUE(texts.contains(U(s)) || joined.contains(U(s))) << c.Cfg << " " << c.Key << ": " << s << "\n"
                                                                 << joined.toStdString();
  }
  // The month in words.
  Admin->Exec(U("UPDATE bill SET DateTrb = '2012-03-05' WHERE keybill = 5"));
  for (const char* name : {"PltTreb", "PltTrebPor"}) {
    // The date format is changed only for this one print and set back to 0 before the check, so
    // the configuration is as before for other prints. The day keeps its leading zero: 2012-03-05
    // gives "05 марта 2012г.".
    RepCfgList().FindCfg(QString::fromLatin1(name))->DateFmt = 1;
    const QStringList texts = Print(name, 5);
    RepCfgList().FindCfg(QString::fromLatin1(name))->DateFmt = 0;
    EXPECT_TRUE(texts.contains(U("05 марта 2012г."))) << name << "\n" << texts.join(QLatin1Char('|')).toStdString();
  }
  // Kopecks take two digits and roubles at least one: 1234.5 gives "1234-50" and 0.07 gives
  // "0-07", not "-7".
  EXPECT_EQ(DemandOrderSumText(M("1234.5")), QStringLiteral("1234-50"));
  EXPECT_EQ(DemandOrderSumText(M("0.07")), QStringLiteral("0-07"));
}

TEST_F(BillFormsTest, DemoFormsToPdf) {
  const struct {
    const char* Cfg;
    const char* Png;
    std::vector<const char*> Texts;
  } cases[] = {{"Schet", "bill_invoice_for_payment", {"Счет № 12 от 31 декабря 2013г.", "Наименование товара", "Он же"}},
               {"PltTreb", "bill_payment_demand_0401061", {"ПЛАТЕЖНОЕ ТРЕБОВАНИЕ № 12", "0401061", "1234-50"}}};
  for (const auto& c : cases) {
    const QString pdf = Temp.filePath(QStringLiteral("form.pdf"));
    // The file name sends the print to a PDF. It is cleared right after printing, so later prints
    // are not written there; both cases can therefore use the same temporary file in turn.
    P().PdfFileName = pdf;
    ASSERT_TRUE(RepCfgList().FindCfg(QString::fromLatin1(c.Cfg))->PrintReport(TPrTitleFormClass(), 5, true, true));
    P().PdfFileName.clear();
    QStringList expected;
    for (const char* s : c.Texts) expected << U(s);
    PdfTextAndPng(pdf, QString::fromLatin1(c.Png), expected);
  }
}

}  // namespace

namespace {

// "Счет + ПП": the invoice with the sample payment order below it, the service name asked once.
TEST_F(BillFormsTest, InvoiceWithPaymentOrderSample) {
  // SchetPPData returns an object shared beyond this test, so it is first reset to a fresh one;
  // otherwise values from an earlier print could appear in the sample order.
  SchetPPData() = TSchetPPData();
  SchetPPData().NomName = U("Охрана");
  SchetPPData().KodDohName = QStringLiteral("00011301990000000130");
  SchetPPData().IstDohName = QStringLiteral("18");
  SchetPPData().Branch = 4;
  const QStringList texts = Print("SchetPP", 5);
  const QString joined = texts.join(QLatin1Char('|'));
  // Bill 5 is dated 2013, yet the sample payment order must show the new territory code, "ОКТМО
  // 73701000". The switch by date tested in InvoiceForPayment therefore does not hold for this
  // part of the page.
  for (const char* s : {"Счет № 12 от 31 декабря 2013г.", "Образец заполнения платежного поручения", "МС.12.2013", "ОКТМО 73701000",
                        "Код 00011301990000000130"})
    EXPECT_TRUE(joined.contains(U(s))) << s << "\n" << joined.toStdString();
  // Branch 4 is printed with two digits, "04".
  EXPECT_TRUE(joined.contains(U("цоу-04"))) << joined.toStdString();
  // The sample order writes the sum with a point, 1234.50, while the plain invoice writes the same
  // sum with a comma.
  EXPECT_TRUE(joined.contains(U("Сумма 1234.50"))) << joined.toStdString();
}

}  // namespace
