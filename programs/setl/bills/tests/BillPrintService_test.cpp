// setl's bill print service on fixture bills: the title rows the database derives (tax rate,
// payments, advances), the texts composed on the client, the account with its payment-order
// sample, and printing from a list window: marked rows, interruption, advances, mail.
#include "SetlPrintFixture.h"

#include "AmbDBGrid.h"
#include "BilPlace.h"
#include "BillListPrint.h"
#include "BillPrintService.h"
#include "BillTitle.h"
#include "GridTools.h"
#include "Image.h"
#include "MessageForm.h"
#include "PSFStdForm.h"
#include "PSFFullVForm.h"
#include "PSFStdVForm.h"
#include "PSchPlpForm.h"
#include "PltTrbForms.h"
#include "RepCfgSchV.h"
#include "SchSfPrForm.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

using namespace setlprint;

namespace {

// Contract 71 (VAT 18 %); bill 31 of 1200 with tax 183.05 and payments 5, 12, a later one and
// a zero one; bills 32-38 for the tax-rate rules; bill 34 totals 0 and has an advance.
const char* const kBills =
    "DELETE FROM listtax; DELETE FROM listpay; DELETE FROM pay; DELETE FROM agrhdr WHERE agrkey = 71;"
    "UPDATE Firm SET Okato = '73401000000', Oktmo = '73701000' WHERE code = 501;"
    "INSERT INTO agrhdr (agrkey, agrnum, taxrate, agrname) VALUES (71, 'Д-7', 18, 'договору');"
    "INSERT INTO bill (keybill, NumReg, DateReg, NumTrb, DateTrb, SprRec, CodeRec, SprPay, CodePay, NumDem, DateDem,"
    " SumPrc, KeyCnt, Comm) VALUES"
    " (31, '31', '2014-03-31', 'Т-31', '2014-03-01', 1, 501, 1, 601, 'Д-7', '2014-01-10', 1200, 71, E'первая\\nвторая'),"
    " (32, '32', '2014-03-31', 'Т-32', '2014-03-01', 1, 501, 1, 601, NULL, NULL, 1180, 71, NULL),"
    " (33, '33', '2014-03-31', 'Т-33', '2014-03-01', 1, 501, 1, 601, NULL, NULL, 1179.80, 71, NULL),"
    " (34, '34', '2014-03-31', 'Т-34', '2014-03-01', 1, 501, 1, 601, NULL, NULL, 0, 71, NULL),"
    " (35, '35', '2014-03-31', NULL, NULL, 1, 501, 1, 601, NULL, NULL, 1200, 71, NULL),"
    " (36, '36', '2014-03-31', NULL, NULL, 1, 501, 1, 601, NULL, NULL, 1180, 71, NULL),"
    " (37, '37', '2014-03-31', NULL, NULL, 1, 501, 1, 601, NULL, NULL, 1200, 71, NULL),"
    " (38, '38', '2014-03-31', NULL, NULL, 1, 501, 1, 601, NULL, NULL, 1150, 71, NULL);"
    "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES"
    " (311, 31, 1200, 1016.95, 183.05), (321, 32, 1180, 1000, 180), (331, 33, 1179.80, 1000, 179.80), (341, 34, 0, 0, 0),"
    " (351, 35, 600, 500, 100), (352, 35, 600, 500, 100), (361, 36, 1180, 1000, 180), (371, 37, 1200, 1000, 200),"
    " (381, 38, 550, 500, 50), (382, 38, 600, 500, 100);"
    "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument) VALUES"
    " (1, 35, 351, '%', 20), (2, 35, 352, '%', 20), (3, 36, 361, '%', 20), (4, 36, 361, '%', 20), (5, 37, 371, '=', 20),"
    " (6, 38, 381, '%', 10), (7, 38, 382, '%', 20);"
    "INSERT INTO pay (keypay, NumReg, DateReg, SumPrc) VALUES (41, '5', '2014-03-10', 300), (42, '12', '2014-03-20', 100),"
    " (43, '7', '2014-04-05', 100), (44, '8', '2014-03-15', 0), (45, '9', '2014-03-12', 50);"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, SumPay) VALUES (401, 31, 41, 300), (402, 31, 42, 100), (403, 31, 43, 100),"
    " (404, 31, 44, 0), (405, 34, 45, 50);"
    "DELETE FROM listnom WHERE keybill IN (31, 32) OR keylsn IN (3101, 3201);"
    "INSERT INTO listnom (keylsn, keybill, keyblc, Quantity, Cost, SumAll, ObjCode) VALUES (3101, 31, 311, 2, 600, 1200, 7101),"
    " (3201, 32, 321, 1, 1180, 1180, NULL);"
    "DELETE FROM AgrObj WHERE ObjKey = 7101;"
    "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName, BldNum, AprNum) VALUES (7101, 71, 'Квартира', '12а', '34');"
    "DELETE FROM Employee WHERE keyemp = 91;"
    "INSERT INTO Employee (keyemp, family, Name, Patronymic) VALUES (91, 'Иванов', 'Иван', 'Иванович');"
    "UPDATE bill SET EmpCode = 91 WHERE keybill = 31;"
    "UPDATE bill SET AcceptDay = 5, NumDem = 'Д-7', DateDem = '2014-01-10' WHERE keybill = 32;";

// Any list window of bills: here one over an in-memory table of keys.
class TBillList : public TGridTools {
public:
  // The rows are appended in the order of Keys, which is the list order the print runs follow, and
  // the cursor starts on the first. KeyFields names the column that identifies a bill.
  explicit TBillList(const QList<int>& Keys) {
    Table.CreateField(QStringLiteral("KeyBill"), ftInteger);
    Table.Open();
    for (int k : Keys) Table.AppendRecord({Variant(k)});
    Table.First();
    SetDataSet(&Table);
    KeyFields = QStringLiteral("KeyBill");
  }
  // Table is a member of this class and is destroyed before the base with its Grid. Detaching both
  // links first keeps the base from reaching a table that no longer exists.
  ~TBillList() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  // The table is filled in memory, so there is no query to prepare.
  void PrepareQuery() override {}
  // Row counts from 0 while SetRecNo counts from 1: Mark(2) goes to record 3. The cursor stays on
  // the marked row, which matters to cases that check the current bill.
  void Mark(int Row) {
    Table.SetRecNo(Row + 1);
    Grid->SelectedRows().Insert(Table.GetBookmark());
  }
  TMTable Table;
};

// Loads the fixture bills and puts the shared print settings into a known state for each case.
// Configurations, hooks and seal images are global, so whatever a case changes beyond what is
// reset here it must put back itself.
class BillPrintServiceTest : public SetlPrintTest {
protected:
  // Gives null when the configuration is missing or of another type, so it is usable only after
  // SetUp has registered the configurations.
  static TRepCfgSchV* SchetCfg() { return dynamic_cast<TRepCfgSchV*>(RepCfgList().FindCfg(U("Schet"))); }
  void SetUp() override {
    SetlPrintTest::SetUp();
    Admin->Exec(U(kBills));
    RegisterRepCfgSchV();
    RegisterSFPrintConfigs();
    // One copy and no question about copies, so that the page counts in the cases follow from the
    // number of documents.
    for (int i = 0; i < RepCfgList().Count(); ++i) {
      RepCfgList().Items(i)->CountFromUser = false;
      RepCfgList().Items(i)->DocCount = 1;
    }
    // Without the hook no branch is supplied; cases that need one install their own.
    SetlBranch = nullptr;
    P().PreviewMode = false;
    PrnDefaultShowPreview = nullptr;
  }
  // The rows go again, so that a later suite of the same process starts from an empty table.
  void TearDown() override {
    SetlBranch = nullptr;
    // Signatures set by one case would otherwise be drawn on the documents of the next.
    TypeSealImages() = TSealImages();
    Admin->Exec(U("DELETE FROM listtax; DELETE FROM listpay; DELETE FROM pay; DELETE FROM listblc; DELETE FROM bill;"
                  " DELETE FROM listnom WHERE keylsn IN (3101, 3201); DELETE FROM agrhdr WHERE agrkey = 71;"
                  " DELETE FROM AgrObj WHERE ObjKey = 7101; DELETE FROM Firm WHERE code IN (501, 601, 603); DELETE FROM Employee WHERE keyemp = 91;"));
    SetlPrintTest::TearDown();
  }
  // Asks the database function directly, without a form in between. Column goes into the SQL as
  // text and must therefore be a plain column name from the case; only the key is passed as a
  // parameter.
  QString Title(const QString& Column, int Key) {
    return Admin->Scalar(QStringLiteral("SELECT ") + Column + QStringLiteral(" FROM SetlInvoiceTitle($1::int, 0, NULL)"),
                         {QString::number(Key)});
  }
  // The bill numbers printed, page by page, of the account's "СЧЕТ №" line.
  QStringList PrintedNumbers() {
    // Whole texts are compared, so "31/А" of an advance invoice does not count as "31". Only the
    // three numbers used by the list cases are recognised; a case with other bills has to extend
    // the comparison.
    QStringList out;
    for (int page = 0; page < P().PageCount(); ++page)
      for (const QString& t : PageTexts(page))
        if (t == U("31") || t == U("32") || t == U("33")) out << t;
    return out;
  }
  int Pixmaps(int Page) {
    // Each comparison adds 1 or 0, so the sum is the number of images drawn on the page.
    int n = 0;
    for (const TDrawn& d : Walk(P().GetPagePicture(Page))) n += d.Kind == QLatin1String("pixmap");
    return n;
  }
};

TEST_F(BillPrintServiceTest, TaxRateFromLinesOrContract) {
  const struct {
    // The rate is sought in two steps. The bill's lines decide when each has exactly one
    // percentage tax and all agree; otherwise the contract's 18 is taken if the bill's tax divided
    // by its base matches it within 0.01 points. Bill 33 gives 179.80 / 1000 = 17.98, which is
    // 0.02 away and so has no rate, while bill 31 misses 18 by about 0.0001.
    int Key;
    const char* Rate;
    const char* Case;
  } cases[] = {
      {35, "20", "every line one 20 % tax wins over the contract's 18"},
      {32, "18", "no line tax: tax 180 of 1000 matches the contract"},
      {33, "", "tax 179.80 of 1000 is 17.98 %: no rate"},
      {34, "", "base 0: no rate"},
      {36, "18", "a line with two taxes: the contract's rule"},
      {37, "", "a single non-percentage tax: the lines give none, 20 % is not 18"},
      {38, "", "two different percentages: none, 15 % is not 18"},
      {31, "18", "1016.95 and 183.05 match within 0.01 points"},
  };
  for (const auto& c : cases) EXPECT_EQ(Title(QStringLiteral("TaxRate"), c.Key), U(c.Rate)) << c.Case;
}

// Later means after the bill's DateReg of 31.03.2014, not after its DateTrb of 01.03.2014, which
// both listed payments are past. Each entry begins with a space, so the whole list does too.
TEST_F(BillPrintServiceTest, PaymentListInTextOrder) {
  // The later payment 7 and the zero payment 8 stay out; "12" sorts before "5" as text.
  EXPECT_EQ(Title(QStringLiteral("StrNumPay"), 31), U(" № 12 от 20.03.2014, № 5 от 10.03.2014"));
  // A bill without payments gives an empty text, not a lone number sign.
  EXPECT_EQ(Title(QStringLiteral("StrNumPay"), 32), QString());
}

TEST_F(BillPrintServiceTest, AdvanceInvoiceSharesTheBill) {
  TPSFStdVForm form;
  // The configuration name has to be set before Prepare, which runs for this form once and serves
  // the later fillings as well.
  form.RepCfgName = U("AvSchFac");
  ASSERT_TRUE(form.Prepare());
  // The first three arguments are alternative forms, of which one is given. Allocation 401 puts
  // 300 of payment 41 on bill 31 and turns the invoice into an advance invoice.
  FillInvoiceTitle(&form, nullptr, nullptr, 401, 31);
  TMTable* t = form.MTitle.get();
  // The advance takes its share of the bill's tax: 183.05 * 300 / 1200 = 45.7625. The base follows
  // in the same way, 1016.95 / 4 = 254.2375, and the two add up to 300 exactly because four
  // decimals are kept.
  EXPECT_EQ(t->FieldByName(U("TaxSum"))->AsCurrency(), M("45.7625"));
  EXPECT_EQ(t->FieldByName(U("BaseSum"))->AsCurrency(), M("254.2375"));
  EXPECT_EQ(t->FieldByName(U("AllSum"))->AsCurrency(), M("300"));
  // The number is the bill's with a suffix, but the date is that of the payment, 10.03.2014, and
  // only this payment is listed.
  EXPECT_EQ(t->FieldByName(U("NumReg"))->AsString(), U("31/А"));
  EXPECT_EQ(t->FieldByName(U("DateReg"))->AsDateTime(), TDateTime::EncodeDate(2014, 3, 10));
  EXPECT_EQ(t->FieldByName(U("StrNumPay"))->AsString(), U(" № 5 от 10.03.2014"));
  EXPECT_EQ(t->FieldByName(U("EmpName"))->AsString(), U("Иванов Иван Иванович"));
  const QStringList texts = PageTexts(0);
  // Rounding to two decimals happens on the printed page alone; the table keeps the four.
  EXPECT_TRUE(texts.contains(U("45,76"))) << texts.join(U("|")).toStdString();
  EXPECT_TRUE(texts.contains(U("31/А")));
  // A bill that totals 0 gives an advance invoice of zero sums instead of a division error.
  EXPECT_NO_THROW(FillInvoiceTitle(&form, nullptr, nullptr, 405, 34));
  // Bill 34 has an allocation of 50 but a total of 0, so there is no share to compute and even
  // AllSum is zero rather than 50.
  EXPECT_EQ(t->FieldByName(U("TaxSum"))->AsCurrency(), Currency());
  EXPECT_EQ(t->FieldByName(U("AllSum"))->AsCurrency(), Currency());
  // The same session prints again: nothing of an earlier run is left in its way.
  EXPECT_NO_THROW(FillInvoiceTitle(&form, nullptr, nullptr, 0, 31));
  // Allocation key 0 means the ordinary invoice: the suffix left in the same table by the earlier
  // runs is gone.
  EXPECT_EQ(t->FieldByName(U("NumReg"))->AsString(), U("31"));
  // With no form to fill the call raises an error instead of doing nothing.
  EXPECT_THROW(FillInvoiceTitle(nullptr, nullptr, nullptr, 0, 31), EAmbError);
}

TEST_F(BillPrintServiceTest, ComposedTexts) {
  const QString purpose = U("за охрану по договору № Д-7 от 10.01.2014 за март 2014 г.");
  // The content text replaces everything in the purpose before the number sign, and the contract
  // number, date and period are kept.
  EXPECT_EQ(ContractContentText(U("Услуги пульта"), purpose), U("Услуги пульта № Д-7 от 10.01.2014 за март 2014 г."));
  // Without a number sign there is no place to cut, so the whole purpose follows the content text.
  EXPECT_EQ(ContractContentText(U("Услуги пульта"), U("за охрану")), U("Услуги пульта за охрану"));
  for (const char* comment : {"первая\nвторая", "первая\r\nвторая"})
    EXPECT_EQ(BillFixText(QString(), TDateTime(), U(comment)), U("первая вторая")) << comment;
  // The double space after the number and the space at the end belong to the expected text;
  // trimming either would break the comparison.
  EXPECT_EQ(BillFixText(U("Д-7"), TDateTime::EncodeDate(2014, 1, 10), QString()), U("По договору № Д-7  от 10.01.2014 г. "));
  // The short name goes in brackets after the full one and loses its outer spaces. With no full
  // name it stands alone, without brackets.
  EXPECT_EQ(SellerFullName(U("Общество Охрана"), U("ООО Охрана ")), U("Общество Охрана (ООО Охрана)"));
  EXPECT_EQ(SellerFullName(QString(), U("ООО Охрана")), U("ООО Охрана"));
  // The wording changes between branches 20 and 21, so both sides of the boundary are checked.
  // One-digit numbers are padded to two, 0 included.
  const struct {
    int Branch;
    const char* Text;
  } branches[] = {{7, "цоу-07"}, {20, "цоу-20"}, {21, "филиал-21"}, {0, "цоу-00"}};
  for (const auto& b : branches) EXPECT_EQ(BranchPurposeText(b.Branch), U(b.Text)) << b.Branch;
  const TDateTime d = TDateTime::EncodeDate(2014, 3, 31);
  // With an income code and a source, both go in front of the branch. The last argument says
  // whether the sum contains tax; true adds no remark.
  EXPECT_EQ(SchPlpPurpose(U("18211301990010000130"), U("18"), 7, U("Оплата охраны"), U("31"), d, M("1180"), true),
            U("Код дохода 18211301990010000130, источник дохода 18, цоу-07, Оплата охраны, по счету 31 от 31.03.2014г."
              " Сумма 1180,00"));
  // Empty codes drop their part together with its comma. The sum 500.005 is rounded up to 500,01,
  // and the missing tax is stated at the end.
  EXPECT_EQ(SchPlpPurpose(QString(), QString(), 21, U("Оплата"), U("32"), d, M("500.005"), false),
            U("филиал-21, Оплата, по счету 32 от 31.03.2014г. Сумма 500,01 без налога (НДС)"));
  // An empty date removes the word before it as well, so the number is followed directly by the
  // sum.
  EXPECT_EQ(SchPlpPurpose(QString(), QString(), 7, U("Оплата"), U("33"), TDateTime(), M("10"), true),
            U("цоу-07, Оплата, по счету 33 Сумма 10,00"));
}

TEST_F(BillPrintServiceTest, AccountWithSample) {
  // The hook supplies the branch number that appears as "цоу-07" in the sample's purpose. It needs
  // no clean-up here because TearDown clears it.
  SetlBranch = [] { return 7; };
  // The same bill is printed twice and only the document date differs. The year decides which
  // territory code is shown: the asked date of 31.12.2013 selects the older code although the bill
  // itself is of 2014.
  const struct {
    bool AskDate;
    TDateTime DocDate;
    const char* Territory;
    const char* Case;
  } cases[] = {
      {false, TDateTime(), "73701000", "bill of 2014: OKTMO"},
      {true, TDateTime::EncodeDate(2013, 12, 31), "73401000000", "asked date in 2013: OKATO"},
  };
  for (const auto& c : cases) {
    TPSchPlpForm form;
    form.RepCfgName = U("Schet");
    form.AskDateDoc = c.AskDate;
    form.DocDate = c.DocDate;
    ASSERT_TRUE(form.Prepare());
    // Copies is set after Prepare and before filling, and gives three pages from one call.
    form.Copies = 3;
    ASSERT_TRUE(FillAccountTitle(&form, 32)) << c.Case;
    EXPECT_EQ(form.lMOBCode->Caption(), U(c.Territory)) << c.Case;
    EXPECT_EQ(P().PageCount(), 3) << "one account a page: " << c.Case;
    EXPECT_TRUE(form.LFixPP->Caption().startsWith(U("цоу-07, Оплата "))) << form.LFixPP->Caption().toStdString();
    EXPECT_TRUE(form.LFixPP->Caption().endsWith(U(" Сумма 1180,00"))) << form.LFixPP->Caption().toStdString();
    // The tax period follows the bill's March 2014 in both cases, so an asked date in December
    // 2013 must not move it.
    EXPECT_EQ(form.lTaxPeriod->Caption(), U("МС.03.2014")) << c.Case;
    EXPECT_EQ(form.lNumReg->Caption(), U("32")) << c.Case;
  }
  TPSchPlpForm untaxed;
  untaxed.RepCfgName = U("Schet");
  ASSERT_TRUE(untaxed.Prepare());
  // Bill 34 has no tax in its lines, which is what brings the remark about the missing tax into
  // the sample.
  ASSERT_TRUE(FillAccountTitle(&untaxed, 34));
  EXPECT_TRUE(untaxed.LFixPP->Caption().endsWith(U(" без налога (НДС)"))) << untaxed.LFixPP->Caption().toStdString();
}

TEST_F(BillPrintServiceTest, ContractWordAndContentText) {
  // The content text is stored in the contract, so it can reach the account only through the
  // contract of bill 32.
  Admin->Exec(U("UPDATE agrhdr SET ContSchF = 'Услуги пульта' WHERE agrkey = 71"));
  // Phrases from the window win over the content text, even when the content columns are present.
  // A second phrase of nothing but spaces counts as not given, and the standard contract word
  // stays.
  const struct {
    bool Content;
    bool Take;
    const char* Second;
    const char* Begins;
    const char* Holds;
  } cases[] = {
      {false, false, "контракту", "", "по договору № Д-7"},
      {false, true, "контракту", "", "по контракту № Д-7"},
      {false, true, "  ", "", "по договору № Д-7"},
      {true, false, "", "Услуги пульта № Д-7", ""},
      {true, true, "контракту", "", "по контракту № Д-7"},
  };
  for (const auto& c : cases) {
    // This switch is global, so it is set for each case before the form is made and turned off
    // after the loop.
    ContentColumnsPresent = c.Content;
    TPSchVForm form;
    form.RepCfgName = U("Schet");
    form.TakeFromHere = c.Take;
    form.SecondPhrase = U(c.Second);
    ASSERT_TRUE(form.Prepare());
    ASSERT_TRUE(FillAccountTitle(&form, 32));
    const QString nom = form.MTitle->FieldByName(U("NomName"))->AsString();
    // An empty expectation passes here and in the next check, since a text begins with and
    // contains the empty string. The last check closes that gap by requiring the content text
    // exactly when it should be used.
    EXPECT_TRUE(nom.startsWith(U(c.Begins))) << nom.toStdString();
    EXPECT_TRUE(nom.contains(U(c.Holds))) << nom.toStdString();
    EXPECT_EQ(nom.startsWith(U("Услуги пульта")), c.Content && !c.Take) << nom.toStdString();
  }
  ContentColumnsPresent = false;
}

// The bill and its act on one sheet: the account in the upper half, the act below the middle
// of the same page.
TEST_F(BillPrintServiceTest, BillAndActOnOneSheet) {
  TBillList list({31});
  list.show();
  // Three copies are configured to show that the joint sheet ignores the setting: one page comes
  // out, and the 3 must still be there afterwards.
  SchetCfg()->DocCount = 3;
  P().BeginBatch();
  PrintBillAndAct(&list);
  P().EndBatch();
  EXPECT_EQ(SchetCfg()->DocCount, 3);
  ASSERT_EQ(P().PageCount(), 1);
  const double half = P().GetPageHeight() / 2.0;
  // Only the first match of each heading is taken. The -1 start values make a missing heading fail
  // the position checks below.
  double act = -1, account = -1;
  for (const TDrawn& d : Walk(P().GetPagePicture(0))) {
    if (d.Kind != QLatin1String("text")) continue;
    if (d.Text == U("АКТ") && act < 0) act = d.At.y();
    if (d.Text.startsWith(U("СЧЕТ")) && account < 0) account = d.At.y();
  }
  EXPECT_GT(account, 0);
  EXPECT_LT(account, half);
  // The account must lie wholly by its heading in the upper half and the act in the lower one,
  // measured from the top of the page.
  EXPECT_GT(act, half);
  const QString pdf = Temp.path() + QStringLiteral("/billact.pdf");
  // The second run repeats the printing into a file. The name is set before the batch and cleared
  // after it, since it would otherwise apply to later printing too.
  P().PdfFileName = pdf;
  P().BeginBatch();
  PrintBillAndAct(&list);
  P().EndBatch();
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("BillAndAct"), {U("АКТ")});
}

TEST_F(BillPrintServiceTest, MarkedRowsInListOrder) {
  TBillList list({31, 32, 33});
  list.show();
  TDateTime date;
  // Marked in another order than the list's.
  list.Mark(2);
  // The marks are set in the order 33, 31, 32, which leaves the cursor on 32 before the run.
  list.Mark(0);
  list.Mark(1);
  P().BeginBatch();
  PrintGridAccounts(true, &list, date);
  P().EndBatch();
  EXPECT_EQ(PrintedNumbers(), (QStringList{U("31"), U("32"), U("33")}));
  // Each bill loses its mark once printed, so a complete run leaves none.
  EXPECT_EQ(list.Grid->SelectedRows().Count(), 0);
  // The cursor ends on the last bill printed, 33, and does not go back to 32 where it stood.
  EXPECT_EQ(list.Table.FieldByName(U("KeyBill"))->AsInteger(), 33);
}

TEST_F(BillPrintServiceTest, FailedAccountStopsTheRunAndSaysWhy) {
  TBillList list({31, 32, 33});
  list.show();
  for (int row : {0, 1, 2}) list.Mark(row);
  // The second account's page cannot be made.
  Prompter.Answer(IDOK);
  // The hook is called while an account is being made, which gives the case a way to fail in the
  // middle of a run. The first account passes with one page; once the second has begun its page
  // the count is 2 and the error is raised.
  ManualServiceName = [this]() -> QString {
    if (P().PageCount() >= 2) throw EAmbError(U("Нет бумаги"));
    return QString();
  };
  TDateTime date;
  P().BeginBatch();
  PrintGridAccountsWithSample(true, &list, date, false);
  P().EndBatch();
  // The hook holds a pointer to this fixture, so it is removed before the case ends.
  ManualServiceName = nullptr;
  // Only the first account was finished and unmarked. The failed bill keeps its mark along with
  // the one after it, so the clerk can repeat the run for the rest.
  EXPECT_EQ(list.Grid->SelectedRows().Count(), 2);
  EXPECT_TRUE(Prompter.Texts().contains(U("Нет бумаги"))) << Prompter.Texts().join(U("|")).toStdString();
}

TEST_F(BillPrintServiceTest, InterruptedRunKeepsTheRestMarked) {
  TBillList list({31, 32, 33});
  list.show();
  for (int row : {0, 1, 2}) list.Mark(row);
  // The clerk interrupts as soon as the first bill is out.
  QTimer interrupt;
  // The message window appears only during the run, so it is searched for among the visible
  // top-level windows each time the timer fires. Before the first page exists the click is held
  // back, as it would stop the run with nothing printed.
  QObject::connect(&interrupt, &QTimer::timeout, [&] {
    if (P().PageCount() < 1) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<TMessageForm*>(w); m && m->isVisible()) QTest::mouseClick(m->BtnBreak, Qt::LeftButton);
  });
  // An interval of 0 fires on each pass of the event loop, so the click can arrive only when the
  // print run lets events be processed between bills.
  interrupt.start(0);
  P().BeginBatch();
  PrintGridInvoices(true, &list, false);
  P().EndBatch();
  // Stopped before the checks, so that it cannot press the button in another message window.
  interrupt.stop();
  EXPECT_EQ(P().PageCount(), 1);
  // Bill 31 is out and unmarked; 32 and 33 were not reached and stay marked for a later run.
  EXPECT_EQ(list.Grid->SelectedRows().Count(), 2);
}

TEST_F(BillPrintServiceTest, OneMarkPrintsTheCurrentRow) {
  TBillList list({31, 32, 33});
  list.show();
  list.Mark(0);
  // The mark is on bill 31 and the cursor on bill 32, so the two ways to choose a bill give
  // different numbers.
  list.Table.SetRecNo(2);
  // The hook answers that no preview is wanted, which has to prevail over the switch below for the
  // length of the run.
  PrnDefaultShowPreview = [] { return false; };
  P().PreviewMode = true;
  TDateTime date;
  PrintGridAccounts(true, &list, date);
  EXPECT_EQ(PrintedNumbers(), QStringList{U("32")});
  // A single mark does not count as a selection: it neither chooses the bill nor is removed by the
  // printing.
  EXPECT_EQ(list.Grid->SelectedRows().Count(), 1);
  EXPECT_TRUE(P().PreviewMode) << "the preview switch is back";
}

TEST_F(BillPrintServiceTest, AdvanceAllocationsOfMarkedBills) {
  TBillList list({31, 32});
  list.show();
  list.Mark(0);
  list.Mark(1);
  P().BeginBatch();
  PrintGridAdvanceInvoices(true, &list);
  P().EndBatch();
  // Bill 31 has three advance allocations, bill 32 none.
  int invoices = 0;
  // The marked number is counted on all pages rather than the pages themselves, so the check does
  // not depend on how many pages an invoice takes.
  for (int page = 0; page < P().PageCount(); ++page) invoices += int(PageTexts(page).count(U("31/А")));
  // Of the four allocations of bill 31 the one of payment 43 is no advance, because that payment
  // is dated 05.04.2014, after the bill. The zero allocation 404 does count, which makes 401, 402
  // and 404.
  EXPECT_EQ(invoices, 3);
  // Bill 32 loses its mark as well, although it had nothing to print.
  EXPECT_EQ(list.Grid->SelectedRows().Count(), 0);
}

TEST_F(BillPrintServiceTest, MailPrintsOneCopyWithSignatures) {
  TBillList list({31});
  list.show();
  QPixmap sign(40, 20);
  sign.fill(Qt::blue);
  TypeSealImages().Head = sign;
  TypeSealImages().ChiefAcc = sign;
  // Three copies are configured, yet printing for mail must give a single one.
  RepCfgList().CfgByName(U("SchFac"))->DocCount = 3;
  PrintGridInvoices(false, &list, true);
  EXPECT_EQ(P().PageCount(), 1);
  EXPECT_EQ(PageTexts(0).count(U("СЧЕТ-ФАКТУРА №")), 1);
  // One image for each of the two signatures set above; the other seal images are left empty and
  // draw nothing.
  EXPECT_EQ(Pixmaps(0), 2);
  TypeSealImages() = TSealImages();
  PrintGridInvoices(false, &list, false);
  // With the images cleared and the mail argument off, the invoice carries no picture.
  EXPECT_EQ(Pixmaps(0), 0);
}

TEST_F(BillPrintServiceTest, Requirements) {
  // Both kinds of requirement are filled from the same bill 32, so the differences come from the
  // accept argument alone.
  for (bool accept : {true, false}) {
    TPPltTrbForm form;
    form.ReportName = accept ? U("PltTrebA") : U("PltTreb");
    ASSERT_TRUE(form.PreparePrint());
    FillRequirementTitle(&form, 32, accept);
    TMTable* t = form.MTitle;
    // The bill has an acceptance term of 5 days, but it may appear only on the requirement with
    // acceptance; the other kind leaves the field empty.
    EXPECT_EQ(t->FieldByName(U("AcceptDay"))->AsString(), accept ? U("5") : QString()) << accept;
    EXPECT_EQ(t->FieldByName(U("SumDoc"))->AsCurrency(), M("1180")) << accept;
    EXPECT_EQ(t->FieldByName(U("NameRec"))->AsString(), U("ООО Охрана")) << accept;
    EXPECT_EQ(t->FieldByName(U("NamePay"))->AsString().trimmed(), U("МБОУ Школа № 1")) << accept;
    // The expected text comes from the same function that composes it, so this checks which
    // contract number, date and mode are passed on, not the wording.
    EXPECT_EQ(t->FieldByName(U("PayCond"))->AsString(), RequirementConditionText(U("Д-7"), accept, TDateTime::EncodeDate(2014, 1, 10)));
  }
  TBillList list({31, 32});
  list.show();
  list.Mark(0);
  list.Mark(1);
  TDateTime date;
  P().BeginBatch();
  PrintGridRequirements(true, &list, false, date);
  P().EndBatch();
  EXPECT_EQ(list.Grid->SelectedRows().Count(), 0);
  // A lower bound, because a requirement may take more than one page; what is certain is at least
  // one for each of the two bills.
  EXPECT_GE(P().PageCount(), 2);
}

TEST_F(BillPrintServiceTest, AccountByKeyTakesTheRunsDate) {
  // The configuration asks for the date, the caller does not: the date kept for the run stands.
  SchetCfg()->AskDateDoc = true;
  // Bill 32 is of 2014, so a date in 2013 and the older territory code on the page can come only
  // from this kept date.
  AccountDocDate = TDateTime::EncodeDate(2013, 12, 31);
  P().PreviewMode = true;
  PrintBillAccount(32, false, false);
  // The account is printed without preview here, and the switch set above must survive the call.
  EXPECT_TRUE(P().PreviewMode) << "the preview switch is back";
  const QStringList texts = PageTexts(0);
  EXPECT_TRUE(texts.contains(U("ОКАТО")) && texts.contains(U("73401000000"))) << texts.join(U("|")).toStdString();
  EXPECT_TRUE(texts.contains(U("\"31\" декабря 2013г."))) << texts.join(U("|")).toStdString();
  // SetUp does not touch this flag in the configuration, so the case turns it off itself.
  SchetCfg()->AskDateDoc = false;
}

TEST_F(BillPrintServiceTest, AccountWithInvoiceSheetTerritoryByRequirementYear) {
  // Only DateTrb of bill 33 moves to 2013 while DateReg stays in 2014, so a choice by the wrong
  // date would show the same code for both bills.
  Admin->Exec(U("UPDATE bill SET DateTrb = '2013-12-20' WHERE keybill = 33"));
  const struct {
    int Key;
    const char* Caption;  // all Cyrillic
    const char* Code;
  } cases[] = {{32, "ОКТМО", "73701000"}, {33, "ОКАТО", "73401000000"}};
  // One form serves both bills, so the second filling must replace the caption and the code of the
  // first.
  TSchSfPrForm form;
  ASSERT_TRUE(form.Prepare());
  for (const auto& c : cases) {
    // This form is the third of the alternative targets; allocation key 0 asks for the ordinary
    // invoice.
    FillInvoiceTitle(nullptr, nullptr, &form, 0, c.Key);
    EXPECT_EQ(form.LOkato->Caption(), U(c.Caption)) << c.Key;
    EXPECT_EQ(form.prOkato->Caption(), U(c.Code)) << c.Key;
    EXPECT_EQ(form.SellerName, U("ООО Охрана")) << c.Key;
  }
}

TEST_F(BillPrintServiceTest, ActWindowPhrasesForOnePurposeOnly) {
  // The bill needs a place for the purpose to use that place's service caption, which is the text
  // the window's phrase has to replace.
  Admin->Exec(U("UPDATE bill SET Place = 'guard' WHERE keybill = 32"));
  PlaceList().Load();
  TBilPlace* guard = PlaceList().FindPlace(U("guard"));
  ASSERT_TRUE(guard);
  // The place is shared by the whole list, so its caption is kept for comparison: a phrase meant
  // for one document must not remain in it.
  const QString before = guard->ServiceCaption();
  TSchSfPrForm form;
  ASSERT_TRUE(form.Prepare());
  form.TakeFromHere = true;
  form.FirstPhrase = U("За пультовую охрану");
  form.SecondPhrase = U("контракту");
  FillInvoiceTitle(nullptr, nullptr, &form, 0, 32);
  const QString nom = form.SFTable->FieldByName(U("NomName"))->AsString();
  // The first phrase takes the place of the service words and the second that of the contract
  // word; the object word between them still comes from the place.
  EXPECT_TRUE(nom.startsWith(U("За пультовую охрану объектов по контракту № Д-7"))) << nom.toStdString();
  EXPECT_EQ(guard->ServiceCaption(), before);
  // Emptied again, since the loaded places would affect the purpose texts of later cases.
  PlaceList().Clear();
}

TEST_F(BillPrintServiceTest, FullDocuments) {
  // The same form class makes both documents, and SetInvoiceMode has to agree with the report name
  // and with the last argument of the filling.
  for (bool invoice : {true, false}) {
    TPSFFullVForm form;
    form.SetInvoiceMode(invoice);
    form.ReportName = invoice ? U("SchFac") : U("Schet");
    ASSERT_TRUE(form.Prepare());
    ASSERT_TRUE(FillFullDocTitle(&form, 31, invoice));
    // The full account carries the requirement's number and date.
    EXPECT_EQ(form.MTitle->FieldByName(U("NumReg"))->AsString(), invoice ? U("31") : U("Т-31"));
    // Bill 31 has one row in listnom, and the detail query must return it once in spite of the
    // joins to the contract object.
    EXPECT_EQ(form.DetailQR->RecordCount(), 1);
    EXPECT_EQ(form.DetailQR->FieldByName(U("SumAll"))->AsCurrency(), M("1200"));
    // House and flat come from the contract object, so the address line names them.
    EXPECT_EQ(form.DetailQR->FieldByName(U("BldNum"))->AsString() + U("-") + form.DetailQR->FieldByName(U("AprNum"))->AsString(), U("12а-34"));
    // A key without a bill gives false and no error, which is what the list run below uses to
    // stop.
    EXPECT_FALSE(FillFullDocTitle(&form, 999, invoice));
  }
  // A bill gone from the database ends the run and keeps its mark and the rest.
  TBillList list({31, 999, 32});
  list.show();
  // The missing bill stands between two good ones, so the case shows both what happens before it
  // and what happens after.
  for (int row : {0, 1, 2}) list.Mark(row);
  P().BeginBatch();
  PrintGridFullDocs(true, &list, true, false);
  P().EndBatch();
  // Bill 31 was printed and unmarked; 999 and 32 keep their marks, since the run does not skip
  // ahead.
  EXPECT_EQ(list.Grid->SelectedRows().Count(), 2);
}

TEST_F(BillPrintServiceTest, PdfsOfTheThreeDocuments) {
  TBillList list({31});
  list.show();
  // The order of the entries matters: the last one deletes allocations, and the first still
  // expects payment 12 of allocation 402 in its list.
  const struct {
    const char* File;
    std::function<void()> Print;
    QStringList Expected;
  } docs[] = {
      {"setl_service_invoice", [&] { PrintGridInvoices(false, &list, false); },
       {U("СЧЕТ-ФАКТУРА №"), U("ООО Охрана"), U("№ 12 от 20.03.2014, № 5 от 10.03.2014")}},
      {"setl_account_with_sample",
       [&] {
         TDateTime date;
         PrintGridAccountsWithSample(false, &list, date, false);
       },
       {U("СЧЕТ №"), U("Образец заполнения платежного поручения"), U("МС.03.2014"), U("73701000")}},
      // With one advance allocation left the choice asks nothing.
      {"setl_advance_invoice",
       [&] {
         // Allocations 401 and 403 remain, but 403 belongs to the payment made after the bill and
         // is no advance. So 401 is the only choice, and its tax share of 45.7625 prints as 45,76.
         Admin->Exec(U("DELETE FROM listpay WHERE keylsp IN (402, 404)"));
         PrintBillAdvanceInvoice(31, false);
       }, {U("СЧЕТ-ФАКТУРА №"), U("31/А"), U("45,76")}},
  };
  for (const auto& d : docs) {
    const QString pdf = Temp.filePath(QString::fromLatin1(d.File) + U(".pdf"));
    // The file name is set for one document at a time and cleared right after printing, before the
    // file is read back for its texts.
    P().PdfFileName = pdf;
    d.Print();
    P().PdfFileName.clear();
    PdfTextAndPng(pdf, QString::fromLatin1(d.File), d.Expected);
  }
}

}  // namespace
