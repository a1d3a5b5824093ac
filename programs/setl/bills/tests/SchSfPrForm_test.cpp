// The account and invoice on one sheet: the account's own rules, the batch starting each sheet
// from the design, untaxed notes, and the PDF.
#include "SetlPrintFixture.h"

#include "MoneyWords.h"
#include "SchSfPrForm.h"

using namespace setlprint;

namespace {

// Both tests fill the form's title row and labels by hand, so the expected texts depend on the
// values given here and not on the bills the fixture seeds.
class SchSfPrFormTest : public SetlPrintTest {
protected:
  // Loads one account into the form. All and Tax are plain number texts and the base is their
  // difference: "1180" and "180" give a BaseSum of 1000. FillRow removes the row before, so the
  // same form can be filled again for the next sheet.
  static void Fill(TSchSfPrForm& F, const QString& Buyer, const char* All, const char* Tax, const QString& Country) {
    FillRow(F.SFTable.get(), {{"NumReg", Variant(U("31"))},
                              {"DateReg", Variant(TDateTime::EncodeDate(2014, 3, 31))},
                              {"NameRec", Variant(U("ООО Охрана"))},
                              {"NamePay", Variant(Buyer)},
                              {"NameSrc", Variant(U("ООО Охрана"))},
                              {"AddressPay", Variant(U("г. Ульяновск, ул. Ленина, 5"))},
                              {"InnPay", Variant(U("7325000000"))},
                              {"BaseSum", Variant(M(All) - M(Tax))},
                              {"TaxSum", Variant(M(Tax))},
                              {"AllSum", Variant(M(All))},
                              {"TaxRate", Variant(0.0)},
                              {"NomName", Variant(U("Охрана объектов"))},
                              {"ExtCode", Variant(U("КОД-7"))},
                              {"Country", Variant(Country)},
                              {"GlBuh", Variant(U("Петрова"))}});
    F.SellerName = U("Общество с ограниченной ответственностью Охрана");
    F.lsNumReg->SetCaption(U("31"));
    F.lsDateReg->SetCaption(U("31.03.2014"));
    F.LAccount->SetCaption(U("40702810000000000001"));
    F.LOkato->SetCaption(U("ОКТМО"));
    F.prOkato->SetCaption(U("73701000"));
    // Whether the sheet is taxed follows from the tax sum alone: "180" makes it taxed, "0"
    // untaxed.
    F.SetTaxed(M(Tax) != Currency());
  }
};

TEST_F(SchSfPrFormTest, AccountRules) {
  // The long buyer has to come first in the cases: the short one then prints on a form whose
  // layout was already stretched, which is what shows leftovers.
  const QString longBuyer = U("Областное государственное бюджетное учреждение культуры Ульяновский областной театр кукол"
                              " имени народной артистки СССР Валентины Михайловны Леонтьевой");
  const struct {
    const char* Case;
    QString Buyer;
    const char* All;
    const char* Tax;
    QString Country;
    QStringList Lines;  // LsCountry … LsCountry3
  } cases[] = {
      {"two-line buyer", longBuyer, "1180", "180", U("Россия"), {QString(), U("Россия"), QString(), QString()}},
      {"one-line buyer", U("МБОУ Школа № 1"), "0", "0", QString(), {QString(), QString(), QString(), QString()}},
  };
  TSchSfPrForm form;
  ASSERT_TRUE(form.Prepare());
  // Serves as the reference layout and is not printed on.
  TSchSfPrForm fresh;
  for (const auto& c : cases) {
    Fill(form, c.Buyer, c.All, c.Tax, c.Country);
    form.PrintSheet();
    const QStringList texts = PageTexts(0);
    QStringList country;
    for (TprLabel* l : form.LsCountry) country << l->Caption();
    EXPECT_EQ(country, c.Lines) << c.Case;
    const Currency all = M(c.All);
    // A zero total leaves both the words and the rate blank. For 1180 with tax 180 the rate reads
    // 18%, although the row's TaxRate is 0.0: 180 on a base of 1000.
    EXPECT_EQ(form.LsSumPropis->Caption(), all == Currency() ? QString() : MoneyInWords(all)) << c.Case;
    EXPECT_EQ(form.LsTaxRate->Caption(), all == Currency() ? QString() : U("18%")) << c.Case;
    // The official person's block is gone and "М.П." took its place.
    EXPECT_FALSE(texts.contains(U("Должностное лицо"))) << c.Case;
    EXPECT_EQ(form.LMP->y(), form.findChild<QWidget*>(U("LsOfficial1"))->y() + 12) << c.Case;
    const bool untaxed = M(c.Tax) == Currency();
    // The count compares whole texts, so both notes must stand on the page exactly twice when
    // untaxed and be absent when taxed.
    EXPECT_EQ(texts.count(U("(НДС не облагается)")), untaxed ? 2 : 0) << c.Case;
    EXPECT_EQ(texts.count(U("без НДС")), untaxed ? 2 : 0) << c.Case;
    EXPECT_TRUE(texts.contains(U("СЧЕТ №")) && texts.contains(U("СЧЕТ-ФАКТУРА №"))) << c.Case;
    EXPECT_TRUE(texts.contains(U("КОД-7"))) << c.Case;
  }
  // The second account of the batch lays its buyer out as an account printed alone.
  Fill(fresh, cases[1].Buyer, "0", "0", QString());
  // Runs the layout step without printing, which is enough to compare positions.
  fresh.SchPPBeforePrint();
  EXPECT_EQ(form.findChild<QWidget*>(U("LsAddressPay"))->y(), fresh.findChild<QWidget*>(U("LsAddressPay"))->y());
  // With a one-line name the address caption follows 14 units below the first name line, so no
  // room is kept for a second.
  EXPECT_EQ(form.LsNamePay[0]->y() + 14, form.findChild<QWidget*>(U("LsAdrPay"))->y());
}

TEST_F(SchSfPrFormTest, AccountWithInvoiceToPdf) {
  const QString pdf = Temp.filePath(QStringLiteral("schsf.pdf"));
  TSchSfPrForm form;
  ASSERT_TRUE(form.Prepare());
  Fill(form, U("МБОУ Школа № 1"), "1180", "180", U("Россия"));
  // The file name has to be set before PrintSheet and is cleared right after it, so that later
  // printing through P() does not carry it.
  P().PdfFileName = pdf;
  form.PrintSheet();
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("setl_account_with_invoice"),
                {U("СЧЕТ №"), U("СЧЕТ-ФАКТУРА №"), U("Расчетный счет №"), U("М.П."), U("Выдал"),
                 U("Одна тысяча сто восемьдесят рублей")});
}

}  // namespace
