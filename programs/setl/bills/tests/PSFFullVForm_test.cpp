// The full invoice and account with a line per guarded object: the line's name text as a table,
// the cells of a row, the account's seller lines by year, copies, and the PDF.
#include <QtCore/QRegularExpression>
#include "SetlPrintFixture.h"

#include "DateUtils.h"
#include "PSFFullVForm.h"
#include "StrUtils.h"

using namespace setlprint;

namespace {

// One detail row; empty values stand for NULL.
QString Row(const char* Street, const char* Bld, const char* Apr, const char* BegDate, const char* TaxRate,
            const char* SumTax, const char* Qty = "1") {
  // An empty V becomes a typed NULL, any other text a quoted literal with its apostrophes doubled:
  // О'Нила gives CAST('О''Нила' AS varchar). The cast also stays on NULL, so two rows joined by
  // UNION ALL agree on column types whichever of their cells are empty.
  auto lit = [](const char* V, const char* Type) {
    // Both values go into one arg call, which replaces the places in a single pass; with chained
    // calls a "%2" inside the text itself would be replaced too.
    return *V ? QStringLiteral("CAST('%1' AS %2)").arg(U(V).replace(QLatin1Char('\''), QStringLiteral("''")), QString::fromLatin1(Type))
              : QStringLiteral("CAST(NULL AS %1)").arg(QString::fromLatin1(Type));
  };
  // Base 1000 and total 1180 are fixed whatever tax is passed, so the row adds up only for a tax
  // of 180. A test with another tax can check the tax and rate cells, but not sums derived from
  // them.
  return QStringLiteral("SELECT 'Отделения' MnsName, 'Магазин' Name, ") + lit(Street, "varchar") + QStringLiteral(" Street, ") +
         lit(Bld, "varchar") + QStringLiteral(" BldNum, ") + lit(Apr, "varchar") + QStringLiteral(" AprNum, '12' AgrNum, ") +
         lit(BegDate, "timestamp") + QStringLiteral(" BegDate, 0::numeric Excise, '' EdIzmShifr, 'усл.' EdIzm, ") +
         lit(Qty, "numeric") + QStringLiteral(" Quantity, 1000::numeric Cost, 1000::numeric SumBase, ") + lit(TaxRate, "numeric") +
         QStringLiteral(" TaxRate, ") + lit(SumTax, "numeric") + QStringLiteral(" SumTax, 1180::numeric SumAll");
}

// A test takes a form from Form, fills its title row with Title and hands the detail SQL to Print.
// NameOfAnObjectLine stops short of printing and runs the detail query itself.
class PSFFullVFormTest : public SetlPrintTest {
protected:
  void SetUp() override {
    SetlPrintTest::SetUp();
    // setl's shell registers the account's configuration at start.
    if (!RepCfgList().FindCfg(U("Schet"))) RepCfgList().AddCfg(nullptr, U("Schet"))->Caption = U("Счет");
  }
  // The mode and the report name are set separately and have to agree: true goes with "SchFac",
  // false with "Schet". The name ties the form to its configuration, which is where
  // CopiesFillTheTitleOnce sets the number of copies.
  std::unique_ptr<TPSFFullVForm> Form(bool Invoice, const char* Name) {
    auto f = std::make_unique<TPSFFullVForm>();
    f->SetInvoiceMode(Invoice);
    f->ReportName = U(Name);
    return f;
  }
  // Month and Year of 0 and empty dates stand for "not given", so a test passes only what its
  // object lines depend on. OKATO and OKTMO are both filled, which leaves the choice between them
  // to the form.
  static void Title(TPSFFullVForm& F, TDateTime Date, const char* Place = "guard", int Month = 0, int Year = 0,
                    TDateTime Begin = TDateTime(), TDateTime End = TDateTime()) {
    FillRow(F.MTitle.get(), {{"NumReg", Variant(U("77"))},
                             {"DateReg", Variant(Date)},
                             {"NameRec", Variant(U("ООО Охрана"))},
                             {"NamePay", Variant(U("МБОУ Школа № 1"))},
                             {"NameSrc", Variant(U("ООО Охрана"))},
                             {"NameDst", Variant(U("МБОУ Школа № 1"))},
                             {"InnRec", Variant(U("7300000011"))},
                             {"KPPRec", Variant(U("730001001"))},
                             {"OkatoRec", Variant(U("73401000000"))},
                             {"OktmoRec", Variant(U("73701000"))},
                             {"AccountRec", Variant(U("40702810000000000001"))},
                             {"NameBankRec", Variant(U("ПАО Банк"))},
                             {"BaseSum", Variant(M("1000"))},
                             {"TaxSum", Variant(M("180"))},
                             {"AllSum", Variant(M("1180"))},
                             {"Place", Variant(U(Place))},
                             {"pMonth", Variant(Month)},
                             {"pYear", Variant(Year)},
                             {"DateBegin", Variant(Begin)},
                             {"DateEnd", Variant(End)}});
  }
  // The detail text must be set before Prepare. A failed ASSERT leaves only this helper, so the
  // calling test goes on to its own checks and clean-up.
  void Print(TPSFFullVForm& F, const QString& Detail) {
    F.DetailQR->SQL().SetText(Detail);
    ASSERT_TRUE(F.Prepare());
    // The form is marked taxed for all rows, so a "без НДС" in a cell comes from the row's own
    // zero rate and zero tax.
    F.SetTaxed(true);
    F.PrintInvoice();
  }
};

TEST_F(PSFFullVFormTest, NameOfAnObjectLine) {
  const TDateTime b = TDateTime::EncodeDate(2014, 3, 1);
  const TDateTime e = TDateTime::EncodeDate(2014, 3, 31);
  const QString head = U("За Отделения \"Магазин\" по адресу ");
  // The tail of the name depends on place and month. With month 3 a "guard" or "flat" line ends in
  // the month name, while "fine" ignores the month and takes the period, or nothing when the dates
  // are empty. With month 0 "guard" falls back to the period too. An empty BegDate drops only the
  // "от ..." after the contract number.
  const struct {
    const char* Case;
    const char* Place;
    int Month, Year;
    TDateTime Begin, End;
    const char* Street;
    const char* Apr;
    const char* BegDate;
    QString Expected;
  } cases[] = {
      {"no flat number", "guard", 3, 2014, b, e, "Ленина", "", "2013-05-06",
       head + U("'Ленина,5' по договору № 12 от 06.05.2013 за ") + MonthNameNominative(3) + U(" 2014г.")},
      {"flat number, quote doubled", "flat", 3, 2014, b, e, "О'Нила", "7", "",
       head + U("'О''Нила,5-7' по договору № 12 за ") + MonthNameNominative(3) + U(" 2014г.")},
      {"fine with both dates", "fine", 3, 2014, b, e, "Ленина", "", "",
       head + U("'Ленина,5' по договору № 12 ") + PeriodText(false, b, e)},
      {"fine without dates", "fine", 3, 2014, TDateTime(), TDateTime(), "Ленина", "", "",
       head + U("'Ленина,5' по договору № 12")},
      {"no month: the period", "guard", 0, 0, b, e, "Ленина", "", "",
       head + U("'Ленина,5' по договору № 12 ") + PeriodText(false, b, e)},
  };
  for (const auto& c : cases) {
    auto f = Form(true, "SchFac");
    Title(*f, TDateTime::EncodeDate(2014, 3, 31), c.Place, c.Month, c.Year, c.Begin, c.End);
    // Building 5 is the same in all cases: without a flat the address reads 'Ленина,5', with flat
    // 7 it reads 'О''Нила,5-7'.
    f->DetailQR->SQL().SetText(Row(c.Street, "5", c.Apr, c.BegDate, "0", "180"));
    // FullVNameText reads the current detail row, and nothing here calls Prepare, so the query has
    // to be opened by hand first.
    RunQuery(f->DetailQR.get(), true);
    EXPECT_EQ(FullVNameText(f->MTitle.get(), f->DetailQR.get()), c.Expected) << c.Case;
  }
}

TEST_F(PSFFullVFormTest, RowCells) {
  // A rate of 0 does not by itself mean untaxed: with a tax of 180 on the base of 1000 the cell
  // must still show 18%. Only when the tax is zero as well do both cells read "без НДС".
  const struct {
    const char* Case;
    const char* Rate;
    const char* Tax;
    const char* Qty;
    const char* RateText;
    const char* TaxText;
  } cases[] = {
      {"rate 0, tax given", "0", "180", "1", "18%", "180,00"},
      {"rate 20", "20", "200", "2", "20%", "200,00"},
      {"untaxed", "0", "0", "1", "без НДС", "без НДС"},
  };
  for (const auto& c : cases) {
    auto f = Form(true, "SchFac");
    Title(*f, TDateTime::EncodeDate(2014, 3, 31));
    Print(*f, Row("Ленина", "5", "", "", c.Rate, c.Tax, c.Qty));
    EXPECT_EQ(f->LTaxRate->Caption(), U(c.RateText)) << c.Case;
    EXPECT_EQ(f->lSumTax->Caption(), U(c.TaxText)) << c.Case;
    // The two cells are compared with each other and not with a fixed size, so the check holds for
    // any base font as long as both cells use the same one.
    EXPECT_EQ(f->lSumTax->font().pixelSize(), f->LTaxRate->font().pixelSize()) << c.Case;
    EXPECT_EQ(f->lExcise->Caption(), U("без акциза")) << c.Case;
    EXPECT_EQ(f->lQuantity->Caption(), U(c.Qty)) << c.Case;
    // contains on the list needs a whole text item to match, as "усл." does; the decree's number
    // is part of a longer text, so it is searched for in the joined page.
    const QStringList texts = PageTexts(0);
    EXPECT_TRUE(texts.contains(U("усл."))) << c.Case;
    EXPECT_TRUE(texts.join(QString()).contains(U("от 26.12.2011 № 1137"))) << c.Case;
  }
}

TEST_F(PSFFullVFormTest, AccountSellerLinesByYear) {
  // Only the document date differs between the cases, since Title leaves pYear at 0. The switch
  // from OKATO to OKTMO therefore follows DateReg and has to fall between the two dates.
  const struct {
    int Year;
    const char* Caption;
    const char* Inn;
  } cases[] = {
      {2013, "ИНН/КПП/ОКАТО продавца", "7300000011 / 730001001/73401000000    Расчетный счет  40702810000000000001"},
      {2014, "ИНН/КПП/ОКТМО продавца", "7300000011 / 730001001/73701000    Расчетный счет  40702810000000000001"},
  };
  for (const auto& c : cases) {
    auto f = Form(false, "Schet");
    Title(*f, TDateTime::EncodeDate(c.Year, 12, 31));
    Print(*f, Row("Ленина", "5", "", "", "18", "180"));
    EXPECT_EQ(f->SF.prLabel6->Caption(), U(c.Caption)) << c.Year;
    // Both captions are all Cyrillic.
    EXPECT_FALSE(f->SF.prLabel6->Caption().contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << c.Year;
    EXPECT_EQ(f->SF.EInnRec->Caption(), U(c.Inn)) << c.Year;
    const QStringList texts = PageTexts(0);
    EXPECT_TRUE(texts.contains(U("СЧЕТ №"))) << c.Year;
    EXPECT_TRUE(texts.contains(U("в  ПАО Банк"))) << c.Year;
    // These texts belong to the invoice and must be absent from the account, which the same form
    // class prints; RowCells checks the "1137" line from the other side.
    EXPECT_FALSE(texts.contains(U("ИСПРАВЛЕНИЕ №"))) << c.Year;
    EXPECT_FALSE(texts.join(QString()).contains(U("Первый экземпляр"))) << c.Year;
    EXPECT_FALSE(texts.join(QString()).contains(U("1137"))) << c.Year;
    // The account names its shipper; the bank line sits under the seller's INN.
    EXPECT_EQ(f->SF.lNameSrc1->Caption(), U("ООО Охрана")) << c.Year;
    // The position is relative to the INN line, so the two may move together, but the gap of 16
    // has to stay.
    EXPECT_EQ(f->LBankRec->y(), f->SF.EInnRec->y() + 16) << c.Year;
  }
}

TEST_F(PSFFullVFormTest, CopiesFillTheTitleOnce) {
  RepCfgList().CfgByName(U("SchFac"))->DocCount = 2;
  auto f = Form(true, "SchFac");
  Title(*f, TDateTime::EncodeDate(2014, 3, 31));
  // Two object rows still fit on one page, so the two pages expected below are the two copies and
  // not an overflow.
  Print(*f, Row("Ленина", "5", "", "", "18", "180") + U(" UNION ALL ") + Row("Гончарова", "1", "2", "", "18", "180"));
  EXPECT_EQ(f->Copies(), 2);
  EXPECT_EQ(f->FooterCount, 2);
  ASSERT_EQ(P().PageCount(), 2);
  // Equal texts on both pages show that the second copy neither loses the title nor gets its texts
  // twice.
  EXPECT_EQ(PageTexts(1), PageTexts(0));
  EXPECT_EQ(PageTexts(0).count(U("Всего к оплате")), 1);
}

TEST_F(PSFFullVFormTest, FullAccountToPdf) {
  const QString pdf = Temp.filePath(QStringLiteral("full.pdf"));
  auto f = Form(false, "Schet");
  Title(*f, TDateTime::EncodeDate(2021, 3, 31), "guard", 3, 2021);
  // While the name is set, printing goes to the file. The printer is shared, so the name is
  // cleared again before the PDF is read.
  P().PdfFileName = pdf;
  Print(*f, Row("Ленина", "5", "", "2019-01-10", "20", "200") + U(" UNION ALL ") +
                Row("Гончарова", "1", "12", "2020-02-01", "20", "200"));
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("setl_full_account"),
                {U("СЧЕТ №"), U("ИНН/КПП/ОКТМО продавца"), U("Расчетный счет"), U("Всего к оплате"), U("'Ленина,5'")});
}

}  // namespace
