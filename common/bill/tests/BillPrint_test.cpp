// The VAT invoice's data and form over fixture bills on the test cluster, read back from the
// recorded pages.
#include "AmbError.h"
#include "AmbQuery.h"
#include "BillPrintFixture.h"
#include "FormAvansSFChoice.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormRepCfgSF.h"
#include "GuiTest.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

using namespace billprint;

namespace {

// A bill of 01.02.2010 .. 08.02.2010 with one block of base 1000 and tax 180 (one tax, 18 %),
// lines 600 and 400; a second block of base 500 with tax 90 of two taxes and one line of 500.
const char* kTaxBill =
    "INSERT INTO bill (keybill, NumReg, DateReg, NumTrb, DateTrb, SprRec, CodeRec, SprPay, CodePay, SprSrc, CodeSrc,"
    " SprDst, CodeDst, NumDem, DateDem, Comm, TaxPayRate, TaxPaySum) VALUES"
    " (1, '15', '2010-02-08', '3', '2010-02-01', 1, 501, 1, 601, 1, 602, 1, 601, 'Д-5', '2010-01-10', 'Поставка\nбумаги', 0, 0);"
    "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (11, 1, 1180, 1000, 180), (12, 1, 590, 500, 90);"
    "INSERT INTO listnom (keylsn, keybill, keyblc, CodeNom, EdIzm, Quantity, Cost, SumAll) VALUES"
    " (101, 1, 11, 1, 11, 6, 100, 600), (102, 1, 11, 2, 11, 40, 10, 400), (103, 1, 12, 3, 12, 1, 500, 500);"
    "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall) VALUES"
    " (1, 1, 11, 1, '%', 18, 180), (2, 1, 12, 1, '%', 10, 50), (3, 1, 12, 2, '%', 8, 40);"
    "INSERT INTO pay (keypay, NumReg, DateReg, SumPrc) VALUES (1, '12', '2010-02-01', 500), (2, '15', '2010-02-05', 500),"
    " (3, '17', '2010-02-10', 500), (4, '12', '2010-02-01', 100), (5, '19', '2010-02-03', 0);"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (1, 1, 1, '2010-02-01', 500),"
    " (2, 1, 2, '2010-02-05', 500), (3, 1, 3, '2010-02-10', 500), (4, 1, 4, '2010-02-01', 100), (5, 1, 5, '2010-02-03', 10);";

// The cases fix three rules. Every part is trimmed, an empty part takes its separator with it, and
// the account gets the к/с label when something stands before it: alone it is printed bare, as in
// the second case, while after a bank code it becomes "БИК 044525225, к/с 301".
TEST_F(BillPrintTest, BankRequisitesLeaveOutEmptyParts) {
  struct Case {
    const char *Bic, *Bank, *Account, *Text;
  } cases[] = {{" 044525225 ", " ПАО Банк ", " 30101810400000000225 ", "БИК 044525225, ПАО Банк, к/с 30101810400000000225"},
               {"", "", "30101810400000000225", "30101810400000000225"},
               {"", "ПАО Банк", "", "ПАО Банк"},
               {"044525225", "", "301", "БИК 044525225, к/с 301"},
               {"", "", "", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(BankRequisitesFromValues(U(c.Bic), U(c.Bank), U(c.Account)), U(c.Text)) << c.Text;
}

// One query object is reopened for each correspondent, so every step also shows that a new call
// replaces the previous result. Kind 1 reads a legal entity and kind 2 an individual.
TEST_F(BillPrintTest, CorrespondentsByKind) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  OpenCorrespondentQuery(&q, 1, 501);
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name"))->AsString(), U("ООО Продавец"));
  // These two columns must exist in the result even though the fixture's entities are inserted
  // without them.
  EXPECT_TRUE(q.FindField(QStringLiteral("Oktmo")) && q.FindField(QStringLiteral("BankManager")));
  EXPECT_EQ(BankRequisitesText(&q, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank")),
            U("БИК 047308602, ПАО Банк, к/с 30101810000000000602"));
  // Paying through a correspondent entity: its name, account and tax numbers, the entity's rest.
  OpenCorrespondentQuery(&q, 1, 603);
  ASSERT_TRUE(q.Active());
  // Entity 603 has CorFirm 601. The name comes from 601, and the brackets keep 603's own tax
  // number and name, so the real payer can still be told from the text. The address below stays
  // 603's.
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name"))->AsString(), U("МБОУ Школа № 1 (7327000000 ООО Клиент)"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Account"))->AsString(), QStringLiteral("40201810000000000009"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Inn"))->AsString(), QStringLiteral("7325000000"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Address"))->AsString(), U("Клиентская, 3"));
  OpenCorrespondentQuery(&q, 2, 7);
  ASSERT_TRUE(q.Active());
  EXPECT_EQ(q.FieldByName(QStringLiteral("Name"))->AsString(), U("Иванов Иван Иванович"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Passport"))->AsString(), U("7300 123456"));
  // The query is still open on the individual when the loop starts, so the first pair shows that a
  // zero code closes it. The unknown kinds 4 and 0 must then leave it closed although code 501
  // exists.
  for (auto [kind, code] : {std::pair{1, 0}, std::pair{4, 501}, std::pair{0, 501}}) {
    OpenCorrespondentQuery(&q, kind, code);
    EXPECT_FALSE(q.Active()) << kind << " " << code;
  }
  // QString() compares equal to any empty text, so the refusals below accept a null or an empty
  // result alike. What matters is that a missing row, a zero code or an unknown kind does not
  // throw.
  EXPECT_EQ(PassportText(2, 7), U("7300 123456"));
  EXPECT_EQ(PassportText(2, 8), QString()) << "no such row";
  EXPECT_EQ(PassportText(2, 0), QString());
  EXPECT_EQ(PassportText(9999, 7), QString()) << "no such reference";
  EXPECT_EQ(PassportText(1, 501), QString()) << "legal entities have no passport";
}

// Five payments are tied to the bill of 08.02.2010 and two reach the invoice. № 17 is dated 10.02,
// after the bill. № 19 has a SumPrc of 0 and drops out although its listpay row holds 10. Payment
// 4 repeats the number and date of payment 1, so № 12 is listed once.
TEST_F(BillPrintTest, FullInvoiceCarriesPaymentsSidesAndTaxShares) {
  Bill(kTaxBill);
  TPSFStdForm form;
  PrintFull(form, 1);
  // Only payments with a sum, registered on or before the bill's date, each once, in order.
  EXPECT_EQ(Head(form, "StrNumPay"), U(" № 12 от 01.02.2010, № 15 от 05.02.2010"));
  // The seller has a full name, so the short one follows in brackets. The buyer's full name is an
  // empty string, and its short name then stands alone without brackets.
  EXPECT_EQ(Head(form, "NameRec"), U("Общество с ограниченной ответственностью Продавец (ООО Продавец)"));
  EXPECT_EQ(Head(form, "NamePay"), U("МБОУ Школа № 1"));
  EXPECT_EQ(Head(form, "NameSrc"), U("ООО Склад г. Димитровград"));
  // The line break inside the bill's comment becomes a space, which keeps the basis on one line.
  EXPECT_EQ(Head(form, "Fix"), U("По договору № Д-5  от 10.01.2010 г. Поставка бумаги"));
  EXPECT_EQ(Head(form, "NumPay"), QStringLiteral("3"));
  // 600 of 1000 takes 108 of 180; the line equal to its block takes its whole tax.
  EXPECT_EQ(LineSums(form, "TaxSum"), (std::vector<Currency>{M("108"), M("72"), M("90")}));
  // Each total is the line's sum plus its share of tax: 600 + 108, 400 + 72 and 500 + 90.
  EXPECT_EQ(LineSums(form, "AllSum"), (std::vector<Currency>{M("708"), M("472"), M("590")}));
  std::vector<double> rates;
  // A field is read from the active row of the table, so each row has to be made active before its
  // value is taken.
  for (int row = 0; row < form.MLines->RowCount(); ++row) {
    TActiveRowScope scope(*form.MLines, row);
    rates.push_back(form.MLines->FieldByName(QStringLiteral("TaxRate"))->AsFloat());
  }
  // The second block's taxes of 10 % and 8 % add up to 18, yet the field holds 0, because the rate
  // is taken from a block's single tax and not from a sum of rates.
  EXPECT_EQ(rates, (std::vector<double>{18, 18, 0})) << "a block of two taxes gives no rate";

  // contains() on the list compares whole elements, so each string below must be drawn as one
  // complete text. The total 1770,00 is the base 1000 + 500 plus the tax 180 + 90.
  const QStringList texts = Printed();
  for (const char* s : {"№ 12 от 01.02.2010, № 15 от 05.02.2010", "СЧЕТ-ФАКТУРА № 15 от \"08\" февраля 2010г.",
                        "Бумага офисная", "108,00", "18%", "без акциза", "ИНН/КПП продавца:", "7300000011 / 730001001",
                        "Российский рубль, 643", "Всего к оплате", "1770,00", "Номенклатурный код: 2112"})
    EXPECT_TRUE(texts.contains(U(s))) << s << "\n" << texts.join(QLatin1Char('|')).toStdString();
  // This mark belongs to bills without tax; ServicesWithoutTaxNeedNoConsignor checks that it does
  // appear there.
  EXPECT_FALSE(texts.contains(U("(НДС не облагается)")));
}

// The unit columns: the code in column 2, the recorded symbol in 2а, the name where a unit
// has no symbol; never the unit's full name beside a symbol.
TEST_F(BillPrintTest, UnitColumnsTakeTheCodeAndTheSymbol) {
  // Unit 12 loses its symbol and gets a short name, so the кг expected on the third line can come
  // from nowhere but the name. The update must precede the print, which reads the units while
  // filling the form.
  Admin->Exec(U("UPDATE reference SET name = 'кг', StdName = NULL WHERE code = 12;"));
  Bill(kTaxBill);
  TPSFStdForm form;
  PrintFull(form, 1);
  QStringList units;
  for (int row = 0; row < form.MLines->RowCount(); ++row) {
    TActiveRowScope scope(*form.MLines, row);
    // Trimming keeps padding in either column from deciding the comparison.
    units << form.MLines->FieldByName(QStringLiteral("EdIzmShifr"))->AsString().trimmed() + QLatin1Char('/') +
                 form.MLines->FieldByName(QStringLiteral("EdIzm"))->AsString().trimmed();
  }
  EXPECT_EQ(units, (QStringList{U("796/шт"), U("796/шт"), U("166/кг")}));
  const QStringList texts = Printed();
  for (const char* s : {"796", "шт", "166", "кг"}) EXPECT_TRUE(texts.contains(U(s))) << s;
  // Unit 11 has both a name and a symbol, and its name must not appear as a text of its own.
  EXPECT_FALSE(texts.contains(U("Штука")));
}

// Twenty more payments pass the date and sum rules, which makes the full list about 580 characters
// long, well over the column's 255.
TEST_F(BillPrintTest, PaymentListIsCutToItsColumn) {
  Bill(kTaxBill);
  Admin->Exec(U("INSERT INTO pay (keypay, NumReg, DateReg, SumPrc) SELECT 100 + i, 'ПЛ-' || lpad(i::text, 6, '0'),"
                " '2010-02-02', 10 FROM generate_series(1, 20) i;"
                "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) SELECT 100 + i, 1, 100 + i, '2010-02-02', 10"
                " FROM generate_series(1, 20) i;"));
  TPSFStdForm form;
  PrintFull(form, 1);
  const QString list = Head(form, "StrNumPay");
  // The first two payments take 39 characters and each added one 27 with its comma, so 39 + 8 * 27
  // = 255 and the list ends after ПЛ-000008.
  EXPECT_EQ(list.size(), 255);
  // The list is not sorted by date: № 15 of 05.02 stands before the added payments of 02.02.
  EXPECT_TRUE(list.startsWith(U(" № 12 от 01.02.2010, № 15 от 05.02.2010, № ПЛ-000001 от 02.02.2010"))) << list.toStdString();
}

// The row height is measured as the distance between the names of the first two goods on the first
// page. Comparing the two layouts as a ratio, 3 lines to 2, keeps the test independent of the
// actual line height.
TEST_F(BillPrintTest, TwoLineRowsAreShorter) {
  Bill(kTaxBill);
  auto rowGap = [&](bool Three) {
    TPSFStdForm form;
    // The row layout has to be chosen before PrintFull, which prepares and prints the form.
    SetThreeLineRows(&form, Three);
    PrintFull(form, 1);
    const QList<TDrawn> items = Walk(P().GetPagePicture(0));
    const auto first = FindText(items, U("Бумага офисная"));
    const auto second = FindText(items, U("Ручка шариковая"));
    // ASSERT macros need a void function and this lambda returns a number, so a missing text is
    // recorded here and the return below avoids reading an empty result.
    EXPECT_TRUE(first && second);
    return first && second ? second->At.y() - first->At.y() : 0.0;
  };
  const double three = rowGap(true), two = rowGap(false);
  EXPECT_NEAR(three / two, 1.5, 0.05) << three << " " << two;
}

// The bill's sales tax of 10 is spread over three lines of 100 in two blocks. Each share is 10 *
// 100 / 300 = 3.33, and the last line takes the remaining 3.34, so that the shares add up to 10
// across the whole bill and not per block.
TEST_F(BillPrintTest, SalesTaxSharesAddUpOverSeveralBlocks) {
  Bill("INSERT INTO bill (keybill, NumReg, DateReg, SprRec, CodeRec, SprPay, CodePay, TaxPayRate, TaxPaySum) VALUES"
       " (2, '20', '2010-03-01', 1, 501, 1, 601, 0, 10);"
       "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (21, 2, 200, 200, 0), (22, 2, 100, 100, 0);"
       "INSERT INTO listnom (keylsn, keybill, keyblc, CodeNom, Quantity, Cost, SumAll) VALUES"
       " (201, 2, 21, 1, 1, 100, 100), (202, 2, 21, 2, 1, 100, 100), (203, 2, 22, 3, 1, 100, 100);");
  TPSFStdForm form;
  PrintFull(form, 2);
  const std::vector<Currency> shares = LineSums(form, "TaxPaySum");
  EXPECT_EQ(shares, (std::vector<Currency>{M("3.33"), M("3.33"), M("3.34")}));
  // With a rate every line gets its own share of base and tax.
  Admin->Exec(U("UPDATE bill SET TaxPayRate = 5 WHERE keybill = 2"));
  // A second form is filled after the update. The rate now takes precedence over the stored sum: 5
  // % of each line's 100 gives 5, and the three shares make 15 although TaxPaySum still holds 10.
  TPSFStdForm rated;
  PrintFull(rated, 2);
  EXPECT_EQ(LineSums(rated, "TaxPaySum"), (std::vector<Currency>{M("5"), M("5"), M("5")}));
}

// The bill totals 300 and the one advance is 100, so each line of 100 is scaled to a third, 33.33,
// and the last takes 33.34 to reach the payment exactly. The invoice gets the bill's number with
// /А and the payment's date.
TEST_F(BillPrintTest, AdvanceInvoiceScalesTheLinesToThePayment) {
  Bill("INSERT INTO bill (keybill, NumReg, DateReg, NumTrb, DateTrb, SprRec, CodeRec, SprPay, CodePay) VALUES"
       " (3, '7', '2010-03-20', '2', '2010-03-01', 1, 501, 1, 601);"
       "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (31, 3, 300, 300, 0);"
       "INSERT INTO listnom (keylsn, keybill, keyblc, CodeNom, Quantity, Cost, SumAll) VALUES"
       " (301, 3, 31, 1, 1, 100, 100), (302, 3, 31, 2, 1, 100, 100), (303, 3, 31, 3, 1, 100, 100);"
       "INSERT INTO pay (keypay, NumReg, DateReg, SumPrc) VALUES (31, '40', '2010-03-01', 50), (32, '41', '2010-03-10', 100),"
       " (33, '42', '2010-03-20', 50);"
       "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (31, 3, 31, '2010-03-01', 50),"
       " (32, 3, 32, '2010-03-10', 100), (33, 3, 33, '2010-03-20', 50);");
  // Payments on the bill for payment's date and on the invoice's own date are no advances.
  TFormAvansSFChoice choice;
  // The key must be set before the payments are listed or the choice is run, since both work on
  // this bill.
  choice.BillKey = 3;
  QList<int> keys;
  choice.ListAdvancePayments(keys);
  EXPECT_EQ(keys, QList<int>{32});

  // The only advance is taken without the dialog.
  ASSERT_TRUE(PrintAdvanceInvoices(3, true, false, true));
  const QStringList texts = Printed();
  // The payment's text starts with a space and may be drawn within a longer text, so a trimmed
  // match inside the joined page texts is accepted as well.
  for (const char* s : {"СЧЕТ-ФАКТУРА № 7/А от \"10\" марта 2010г.", "33,33", "33,34", "100,00", " № 41 от 10.03.2010"})
    EXPECT_TRUE(texts.contains(U(s)) || texts.join(QLatin1Char('|')).contains(U(s).trimmed()))
        << s << "\n" << texts.join(QLatin1Char('|')).toStdString();
  // Two lines of 33,33 and the last of 33,34, each in the base and the total column.
  EXPECT_EQ(texts.count(QStringLiteral("33,33")), 4);
  EXPECT_EQ(texts.count(QStringLiteral("33,34")), 2);

  // A bill whose blocks total nothing has no advances.
  Admin->Exec(U("UPDATE listblc SET SumAll = 0 WHERE keybill = 3"));
  // The list still holds key 32 from the first call, so an empty result also shows that the call
  // discards what it was given.
  choice.ListAdvancePayments(keys);
  EXPECT_TRUE(keys.isEmpty());
  // With nothing to print the call reports false instead of raising an error.
  EXPECT_FALSE(PrintAdvanceInvoices(3, true, false, true));
}

// With no rate given it is worked out as tax / base and matched to 18 %: 17.5 and 18.5 still count
// as 18 %, while 17 gives an empty text. A zero tax or a zero base also gives an empty text, so
// nothing is divided by zero. A rate given with the % operation is printed as it is.
TEST_F(BillPrintTest, RateColumnTakesTheEffectiveRate) {
  struct Case {
    double Rate;
    const char* Operation;
    const char *Tax, *Base, *Text;
  } cases[] = {{0, "", "180", "1000", "18%"},  {0, "", "170", "1000", ""},   {0, "", "175", "1000", "18%"},
               {0, "", "185", "1000", "18%"},  {0, "", "0", "1000", ""},     {0, "", "180", "0", ""},
               {10, "%", "100", "1000", "10%"}, {18, "%", "180", "1000", "18%"}};
  for (const Case& c : cases)
    EXPECT_EQ(SFRateText(c.Rate, U(c.Operation), M(c.Tax), M(c.Base)), U(c.Text)) << c.Tax << " of " << c.Base;
}

// The bill does name a consignor, 602, but its block has no tax and its one line is a repair. The
// consignor is therefore dashed out unless the form asks for it.
TEST_F(BillPrintTest, ServicesWithoutTaxNeedNoConsignor) {
  Bill("INSERT INTO bill (keybill, NumReg, DateReg, SprRec, CodeRec, SprPay, CodePay, SprSrc, CodeSrc) VALUES"
       " (4, '9', '2010-04-01', 1, 501, 1, 601, 1, 602);"
       "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (41, 4, 1000, 1000, 0);"
       "INSERT INTO listnom (keylsn, keybill, keyblc, CodeNom, Quantity, Cost, SumAll) VALUES (401, 4, 41, 3, 1, 1000, 1000);");
  {
    TPSFStdForm form;
    PrintFull(form, 4);
    const QStringList texts = Printed();
    EXPECT_TRUE(texts.contains(U("без НДС")));
    EXPECT_TRUE(texts.contains(U("(НДС не облагается)")));
    EXPECT_FALSE(texts.contains(U("ООО Склад г. Димитровград")));
    // At least two, because other empty cells of the form may be dashed too.
    EXPECT_GE(texts.count(QStringLiteral("--")), 2) << "consignor and consignee dashed";
  }
  TPSFStdForm form;
  // The configuration's switch of the same name stays off from SetUp, so the form's own flag is
  // what brings the consignor back. It must be set before the form is filled.
  form.PrintSrcUsl = true;
  PrintFull(form, 4);
  EXPECT_TRUE(Printed().contains(U("ООО Склад г. Димитровград")));
}

// Both refusals must come from the preparation, before any invoice data is read, and carry a
// message a clerk can understand.
TEST_F(BillPrintTest, PreparationNamesMissingReportAndBusyPrinter) {
  TPSFStdForm form;
  form.CfgName = QStringLiteral("NoSuchInvoice");
  try {
    PrepareSFPrint(&form, false);
    FAIL() << "no exception";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Отчет NoSuchInvoice не найден"));
  }
  TFakePrinterBackend busy{{Printer("Busy", 600, false)}};
  // The selection is renewed after the backend is replaced, so that the preparation below meets
  // the busy printer.
  SystemPrinter().SelectPrinter(0);
  form.CfgName = QStringLiteral("SchFac");
  try {
    PrepareSFPrint(&form, false);
    FAIL() << "no exception";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Принтер занят"));
  }
  // A print that fails leaves the preview flag as it was.
  P().PreviewMode = true;
  // The busy printer is still in place here, so this print cannot go through.
  EXPECT_THROW(PrintBillSchFac(1, false, false), EAmbError);
  EXPECT_TRUE(P().PreviewMode);
}

// The preview flag is on beforehand, yet the job must reach the printer named in the
// configuration. Afterwards the flag and the selected printer must be back as they were.
TEST_F(BillPrintTest, PrintingRestoresPreviewAndPrinter) {
  Bill(kTaxBill);
  TFakePrinterBackend two{{Printer("Office"), Printer("Accounts")}};
  SystemPrinter().SelectPrinter(0);
  SFConfig()->PrinterName = QStringLiteral("Accounts");
  P().PreviewMode = true;
  ASSERT_TRUE(PrintBillSchFac(1, false, false));
  // The configuration is shared between tests and SetUp sets back just its switches, so the name
  // is cleared here, before a failed assertion below could end the test.
  SFConfig()->PrinterName.clear();
  ASSERT_EQ(two.Jobs.size(), 1);
  EXPECT_EQ(two.Jobs[0].Settings.PrinterName, QStringLiteral("Accounts")) << "the configuration's printer";
  EXPECT_TRUE(P().PreviewMode);
  EXPECT_EQ(SystemPrinter().PrinterName(), QStringLiteral("Office"));
}

// Both payments fall between the bill for payment of 01.03 and the invoice of 20.03, so both are
// advances and the dialog has to ask.
TEST_F(BillPrintTest, AdvanceChoiceAsksAmongSeveral) {
  Bill("INSERT INTO bill (keybill, NumReg, DateReg, NumTrb, DateTrb, SprRec, CodeRec, SprPay, CodePay) VALUES"
       " (3, '7', '2010-03-20', '2', '2010-03-01', 1, 501, 1, 601);"
       "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (31, 3, 300, 300, 0);"
       "INSERT INTO listnom (keylsn, keybill, keyblc, CodeNom, Quantity, Cost, SumAll) VALUES (301, 3, 31, 1, 3, 100, 300);"
       "INSERT INTO pay (keypay, NumReg, DateReg, SumPrc) VALUES (32, '41', '2010-03-10', 100), (34, '43', '2010-03-15', 50);"
       "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (32, 3, 32, '2010-03-10', 100),"
       " (34, 3, 34, '2010-03-15', 50);");
  TFormAvansSFChoice choice;
  choice.BillKey = 3;
  // The handler is set before Choose, which does not return until the dialog closes. A failed
  // ASSERT inside it leaves just the handler, not the test.
  amb::test::onModal([](QWidget* w) {
    auto* form = dynamic_cast<TFormAvansSFChoice*>(w);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), U("Выбор авансового платежа"));
    EXPECT_EQ(form->Grid->rowCount(), 2);
    EXPECT_EQ(form->Grid->currentRow(), 1) << "the latest payment preselected";
    EXPECT_EQ(form->EDate->text(), QStringLiteral("15.03.2010"));
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/bill_advance_choice.png")));
    // The row that was not preselected is taken, so key 32 below proves that the answer follows
    // the grid and not the default, which would give 34.
    form->Grid->setCurrentCell(0, 0);
    form->BtnOk->click();
  });
  ASSERT_TRUE(choice.Choose());
  EXPECT_EQ(choice.ChosenKey(), 32);
  choice.Rec->First();
  EXPECT_EQ(choice.Rec->FieldByName(QStringLiteral("PayNumReg"))->AsString(), QStringLiteral("41"));
  EXPECT_EQ(choice.Rec->FieldByName(QStringLiteral("SumPay"))->AsCurrency(), M("100"));
  // The second run of the dialog needs a handler of its own, this time one that cancels.
  amb::test::onModal([](QWidget* w) { dynamic_cast<TFormAvansSFChoice*>(w)->BtnCancel->click(); });
  EXPECT_FALSE(choice.Choose());
}

TEST_F(BillPrintTest, SettingsWindowsShareTheInvoiceOptions) {
  // Both sections are emptied first, so values saved by an earlier run can neither satisfy nor
  // spoil the checks of the store below.
  SettingsStore()->EraseSection(QStringLiteral("SchFac"));
  SettingsStore()->EraseSection(QStringLiteral("AvSchFac"));
  TRepCfg* advance = RepCfgList().FindCfg(QStringLiteral("AvSchFac"));
  ASSERT_TRUE(advance);
  amb::test::onModal([](QWidget* w) {
    auto* form = dynamic_cast<TFormRepCfgSF*>(w);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->EOrientation->isEnabled());
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/bill_vat_invoice_settings.png")));
    form->EPrintPril->setChecked(true);
    form->EPrintSrcUsl->setChecked(true);
    form->BtnOk->click();
  });
  ASSERT_TRUE(advance->Setup());
  // The options are the full invoice's, whichever window set them.
  EXPECT_TRUE(SFConfig()->PrintPril);
  // Both switches stay on in the shared configuration after this test; the fixture's SetUp turns
  // them off for the next one.
  EXPECT_TRUE(SFConfig()->PrintSrcUsl);
  EXPECT_TRUE(SettingsStore()->ReadBool(QStringLiteral("SchFac"), QStringLiteral("PrintPril"), false));
  // The window was opened from the advance invoice, so a copy under its section would mean that
  // the two invoices could drift apart.
  EXPECT_FALSE(SettingsStore()->ValueExists(QStringLiteral("AvSchFac"), QStringLiteral("PrintPril")));

  amb::test::onModal([](QWidget* w) {
    auto* form = dynamic_cast<TFormRepCfgShortSF*>(w);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->EAskShortPrintNom->isChecked());
    form->EAskShortPrintNom->setChecked(false);
    form->EShortPrintNom->setText(U("Канцелярские товары"));
    form->BtnOk->click();
  });
  ASSERT_TRUE(SFShortConfig()->Setup());
  // One option is checked in the live configuration and the other in the store, since the OK
  // button has to update both.
  EXPECT_FALSE(SFShortConfig()->AskShortPrintNom);
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("SFShort"), QStringLiteral("ShortPrintNom"), QString()),
            U("Канцелярские товары"));
}

TEST_F(BillPrintTest, ShortPrintIsOneSummaryLine) {
  Bill(kTaxBill);
  // Both values are set here because the settings test may have left others in the shared
  // configuration.
  SFShortConfig()->AskShortPrintNom = true;
  SFShortConfig()->ShortPrintNom = U("Товары");
  // Asked first, preset to the configuration's text; cancel prints nothing.
  QString caption, shown;
  // The handler captures locals by reference, which works because it runs inside the print call
  // below, while they still exist.
  amb::test::onModal([&](QWidget* w) {
    caption = w->windowTitle();
    if (auto* edit = w->findChild<QLineEdit*>()) shown = edit->text();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  EXPECT_FALSE(PrintBillSFShort(1, true, true));
  EXPECT_EQ(caption, U("Номенклатура"));
  EXPECT_EQ(shown, U("Товары"));
  // Without asking, the text of the previous short print: one summary line.
  EXPECT_TRUE(PrintBillSFShort(1, true, false));
  // The line sums both blocks: base 1000 + 500, tax 180 + 90. Its rate is worked out from these
  // totals, 270 / 1500 = 18 %, although the second block carries two taxes.
  const QStringList texts = Printed();
  for (const char* s : {"Товары", "1500,00", "270,00", "1770,00", "18%"})
    EXPECT_TRUE(texts.contains(U(s))) << s << "\n" << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(texts.contains(U("Бумага офисная")));
}

TEST_F(BillPrintTest, DemoInvoiceToPdf) {
  Bill(kTaxBill);
  // The appendix is switched on because its heading is among the texts looked for in the PDF.
  SFConfig()->PrintPril = true;
  P().PdfFileName = Temp.filePath(QStringLiteral("sf.pdf"));
  ASSERT_TRUE(PrintBillSchFac(1, true, false));
  // The file name is cleared once the print is done, so that later prints do not go to the same
  // file.
  P().PdfFileName.clear();
  PdfTextAndPng(Temp.filePath(QStringLiteral("sf.pdf")), QStringLiteral("bill_vat_invoice"),
                {U("СЧЕТ-ФАКТУРА № 15"), U("Приложение № 1"), U("Общество с ограниченной ответственностью Продавец"),
                 U("Всего к оплате"), U("Примечание. Первый экземпляр - покупателю, второй продавцу."),
                 // The line marks of the title, the correction line among them.
                 U("(1)"), U("ИСПРАВЛЕНИЕ № -- от --"), U("(1а)"), U("(2)")});
  SFConfig()->PrintPril = false;
}

}  // namespace
