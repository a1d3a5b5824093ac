// The invoice with its act on one sheet: the invoice band's rules read from its labels after a
// print, the design every sheet starts from, copies, and the PDF.
#include "SetlPrintFixture.h"

#include "AmbError.h"
#include "PrActPsForm.h"
#include "SFActPrForm.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace setlprint;

namespace {

// The name is long enough to wrap over more than two lines of the seller's block and of the act,
// which the tests on wrapping rely on.
const char* const kLongSeller =
    "Федеральное государственное казенное учреждение Управление вневедомственной охраны войск национальной гвардии"
    " Российской Федерации по Ульяновской области, межмуниципальный отдел по городу Ульяновску";

// The defaults agree with each other: 18 % of 1000 is 180. A test that changes the base, the tax
// or the rate has to keep that relation itself, unless breaking it is the point.
struct TInvoice {
  QString Seller = U("ООО Охрана");
  QString Buyer = U("МБОУ Школа № 1");
  Currency Base = M("1000");
  Currency Tax = M("180");
  double Rate = 18;
  QString Nom = U("Услуги по охране объектов");
  QString Ext = U("КОД-1");
};

class SFActPrFormTest : public SetlPrintTest {
protected:
  // The row leaves out the buyer's KPP, so the buyer's INN is expected to print alone. AllSum is
  // worked out here, 1180 with the defaults, and cannot drift from its parts.
  static void Fill(TSFActPrForm& F, const TInvoice& V, int Key) {
    FillRow(F.SFTable.get(), {{"NumReg", Variant(U("12"))},
                              {"DateReg", Variant(TDateTime::EncodeDate(2012, 2, 29))},
                              {"NameRec", Variant(V.Seller)},
                              {"NamePay", Variant(V.Buyer)},
                              {"AddressRec", Variant(U("г. Ульяновск, ул. Гончарова, 1"))},
                              {"AddressPay", Variant(U("г. Ульяновск, ул. Ленина, 5"))},
                              {"InnRec", Variant(U("7300000011"))},
                              {"KPPRec", Variant(U("730001001"))},
                              {"InnPay", Variant(U("7325000000"))},
                              {"BaseSum", Variant(V.Base)},
                              {"TaxSum", Variant(V.Tax)},
                              {"AllSum", Variant(V.Base + V.Tax)},
                              {"TaxRate", Variant(V.Rate)},
                              {"NomName", Variant(V.Nom)},
                              {"ExtCode", Variant(V.Ext)},
                              {"Boss", Variant(U(" Иванов И.И. "))},
                              {"StrNumPay", Variant(U("№ 5 от 01.02.2012"))},
                              {"EmpName", Variant(U("Сидоров"))}});
    F.ActKey = Key;
    // The taxed flag is derived from the same sum as the row, so the form and its data cannot
    // disagree. The caller picks the matching act: 21 with tax, 22 without.
    F.SetTaxed(V.Tax != Currency());
  }
  void PrintOne(TSFActPrForm& F, const TInvoice& V, int Key) {
    Fill(F, V, Key);
    F.PrintSheet();
  }
};

TEST_F(SFActPrFormTest, InvoiceLineRules) {
  const QString fourLines = U("Услуги по охране объектов Клиента техническими средствами охраны с выводом сигнала на"
                              " пульт централизованного наблюдения и выездом группы задержания по тревоге в течение"
                              " всего месяца без выходных дней и праздников");
  // A stored rate of 0 means the rate must come from the sums. 180 of 1000 is recognised as 18 %,
  // while 200 of 1000 leaves the rate empty and still prints the tax. A name of four lines pushes
  // the external code out of LNom1 into LExtCode.
  const struct {
    const char* Case;
    double Rate;
    const char* Base;
    const char* Tax;
    QString Nom;
    const char* RateText;
    const char* TaxText;
    const char* ExtLabel;  // where the external code starts
  } cases[] = {
      {"stored rate", 18, "1000", "180", U("Охрана"), "18%", "180,00", "LNom1"},
      {"18 % inferred", 0, "1000", "180", U("Охрана"), "18%", "180,00", "LNom1"},
      {"20 % is not inferred", 0, "1000", "200", U("Охрана"), "", "200,00", "LNom1"},
      {"untaxed", 0, "1000", "0", U("Охрана"), "без НДС", "без НДС", "LNom1"},
      {"four-line name", 18, "1000", "180", fourLines, "18%", "180,00", "LExtCode"},
  };
  // One form prints all the cases after a single Prepare, so a caption left over from the case
  // before would show up as a failure.
  TSFActPrForm form;
  ASSERT_TRUE(form.Prepare());
  for (const auto& c : cases) {
    TInvoice v;
    v.Rate = c.Rate;
    v.Base = M(c.Base);
    v.Tax = M(c.Tax);
    v.Nom = c.Nom;
    v.Ext = U("0000000000-ОХРАНА-ОБЪЕКТОВ");
    PrintOne(form, v, v.Tax == Currency() ? 22 : 21);
    auto& sf = form.SF;
    EXPECT_EQ(sf.LTaxRate->Caption(), U(c.RateText)) << c.Case;
    EXPECT_EQ(sf.lTaxSum->Caption(), U(c.TaxText)) << c.Case;
    EXPECT_EQ(sf.LExcise->Caption(), U("без акциза")) << c.Case;
    auto* ext = form.SFPP->findChild<TprLabel*>(QString::fromLatin1(c.ExtLabel));
    ASSERT_TRUE(ext) << c.Case;
    EXPECT_EQ(ext->Caption(), v.Ext) << c.Case;
    const QStringList texts = PageTexts(0);
    // Untaxed: both cells and the note, and the act's sum says so too.
    const bool untaxed = v.Tax == Currency();
    // count() matches whole strings, so the act's sum, which only ends in these words, is not
    // counted with the two cells.
    EXPECT_EQ(texts.count(U("без НДС")), untaxed ? 2 : 0) << c.Case;
    EXPECT_EQ(texts.contains(U("(НДС не облагается)")), untaxed) << c.Case;
    // The sum in words can run from the first label into the second, so its ending is looked for
    // in both together.
    const QString actSum = form.Act()->LSum->Caption() + form.Act()->LSum1->Caption();
    EXPECT_EQ(actSum.endsWith(U(" без НДС")), untaxed) << c.Case << " " << actSum.toStdString();
  }
}

TEST_F(SFActPrFormTest, EverySheetStartsFromTheDesign) {
  TInvoice longOne;
  longOne.Seller = U(kLongSeller);
  longOne.Buyer = U(kLongSeller);
  TInvoice shortOne;
  shortOne.Tax = Currency();
  shortOne.Rate = 0;

  TSFActPrForm fresh;
  ASSERT_TRUE(fresh.Prepare());
  PrintOne(fresh, shortOne, 22);
  // The texts and their places are kept now, because the second form prints into the same pages.
  const QStringList alone = PlacedTexts(0);
  // A seller of one line: the address moves up by two lines.
  EXPECT_EQ(fresh.SF.LAddressRec->y(), fresh.SF.LAddressRec->property("DesignY").toInt() - 28);

  TSFActPrForm reused;
  ASSERT_TRUE(reused.Prepare());
  PrintOne(reused, longOne, 21);
  // The long names took the seller's third line and more than two of the act's name lines.
  EXPECT_FALSE(reused.SF.lNameRec3->Caption().isEmpty());
  // These two checks prove that the long invoice really filled the extra lines. Without them the
  // comparison below could pass with nothing to clear away.
  EXPECT_FALSE(reused.Act()->LNamePay[2]->Caption().isEmpty());
  PrintOne(reused, shortOne, 22);
  EXPECT_EQ(PlacedTexts(0), alone);
}

TEST_F(SFActPrFormTest, SheetParts) {
  TSFActPrForm form;
  ASSERT_TRUE(form.Prepare());
  form.ActComm = U("оплата до 10 числа");
  PrintOne(form, TInvoice(), 21);
  const QList<TDrawn> items = Walk(P().GetPagePicture(0));
  const QStringList texts = Texts(items);
  // A phrase may be drawn as several pieces of text, so the pieces are joined without a separator
  // before the search.
  for (const char* s : {"Приложение N 1", "к постановлению Правительства", "Российской Федерации", "от 26.12.2011 № 1137",
                        "СЧЕТ-ФАКТУРА №", "/ Иванов И.И. /", "№ 5 от 01.02.2012", "ИНН/КПП продавца",
                        "7300000011 / 730001001", "Российский рубль, 643", "по договору №", "Д-7", "01.02.2012"})
    EXPECT_TRUE(texts.join(QString()).contains(U(s))) << s;
  // The buyer without KPP, no inspector line while the act's settings do not ask for it.
  EXPECT_TRUE(texts.contains(U("7325000000")));
  EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(U("Инспектор:")));
  EXPECT_TRUE((form.Act()->LSum->Caption() + form.Act()->LSum1->Caption()).contains(U(", оплата до 10 числа")));
  // The cut line at half the page and 4 mm, the act below it.
  QList<TDrawn> cut;
  // The cut line is recognised by its shape: not text, no height, and a pen 3 wide.
  for (const TDrawn& d : items)
    if (d.Kind != QLatin1String("text") && d.Bounds.height() == 0 && d.PenWidth == 3) cut << d;
  ASSERT_FALSE(cut.isEmpty());
  const int lineY = P().GetPageHeight() / 2 + CutLineGapY();
  for (const TDrawn& d : cut) EXPECT_NEAR(d.Bounds.top(), lineY, 2);
  EXPECT_GT(FindText(items, U("сдачи - приемки оказанных услуг"))->At.y(), lineY);
  EXPECT_LT(FindText(items, U("СЧЕТ-ФАКТУРА №"))->At.y(), lineY);

  ActPSCfg()->PrEmpAct = true;
  PrintOne(form, TInvoice(), 21);
  EXPECT_TRUE(PageTexts(0).contains(U("Инспектор: Сидоров")));
  // This setting is shared with the other tests and goes back to off.
  ActPSCfg()->PrEmpAct = false;
}

TEST_F(SFActPrFormTest, CopiesAndPreparation) {
  TRepCfg* cfg = RepCfgList().CfgByName(U("SFAct"));
  // The count is set before Prepare, and a single PrintSheet then gives three pages with the same
  // texts in the same places.
  cfg->DocCount = 3;
  TSFActPrForm form;
  ASSERT_TRUE(form.Prepare());
  EXPECT_EQ(form.Copies(), 3);
  PrintOne(form, TInvoice(), 21);
  ASSERT_EQ(P().PageCount(), 3);
  EXPECT_EQ(PlacedTexts(1), PlacedTexts(0));
  EXPECT_EQ(PlacedTexts(2), PlacedTexts(0));
  cfg->DocCount = 1;

  // Blank mode asks the count, starting from the blank copies; cancel prints nothing.
  cfg->BlankCount = 2;
  form.BlankMode = true;
  // The handler is set before Prepare because the dialog holds up the call until it is closed. The
  // 2 it expects is BlankCount; DocCount is back at 1, so the two cannot be confused.
  amb::test::onModal([](QWidget* W) {
    EXPECT_EQ(W->findChild<QLineEdit*>(U("Edit1"))->text(), U("2"));
    W->findChild<QPushButton*>(U("BtnCancel"))->click();
  });
  EXPECT_FALSE(form.Prepare());
  form.ReportName = U("NoSuchForm");
  try {
    form.Prepare();
    // Reaching this line means Prepare accepted an unknown report name; without it a missing error
    // would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Отчет NoSuchForm не найден"));
  }
}

TEST_F(SFActPrFormTest, InvoiceWithActToPdf) {
  const QString pdf = Temp.filePath(QStringLiteral("sfact.pdf"));
  TSFActPrForm form;
  ASSERT_TRUE(form.Prepare());
  // The file name belongs to the printer, not the form. It must be set before printing and is
  // cleared afterwards, so that later prints do not go to this file.
  P().PdfFileName = pdf;
  TInvoice v;
  v.Buyer = U(kLongSeller);
  PrintOne(form, v, 21);
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("setl_invoice_with_act"),
                {U("СЧЕТ-ФАКТУРА №"), U("от 26.12.2011 № 1137"), U("без акциза"), U("сдачи - приемки оказанных услуг"),
                 U("Работу сдал:")});
}

}  // namespace
