// The act of works and services over fixture bills: the number and date asked before the print,
// lines with fees and taxes by block, totals with the sales tax, and the two sides by direction.
#include "BillPrintFixture.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "PrActWSForm.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace billprint;

namespace {

// Bill 31 of seller 501 to buyer 601: a line, a 10 % fee and VAT, sales tax 5 %; bill 32 an
// incoming one from 602 at 5.5 % without taxes; bill 33 to the individual 7.
const char* kWSBills =
    "DELETE FROM Tax WHERE keytax = 1; INSERT INTO Tax (keytax, shifr, name, Operation, Argument) VALUES (1, '1', 'НДС', '%', 10);"
    "DELETE FROM Fee WHERE keyfee = 1; INSERT INTO Fee (keyfee, shifr, name, Operation, Argument) VALUES (1, 'F1', 'Наценка', '%', 10);"
    "DELETE FROM listfee;"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SprRec, CodeRec, SprPay, CodePay, SumPrc, TaxPayRate, TaxPaySum) VALUES"
    " (31, 0, '31', '2011-03-03', 1, 501, 1, 601, 1210, 5, 60.5),"
    " (32, 1, '32', '2011-03-03', 1, 602, 1, 501, 200, 5.5, 11),"
    " (33, 0, '33', '2011-03-03', 1, 501, 2, 7, 100, 0, 0);"
    "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (311, 31, 1210, 1100, 110), (321, 32, 200, 200, 0),"
    " (331, 33, 100, 100, 0);"
    "INSERT INTO listnom (keylsn, keybill, keyblc, CodeNom, EdIzm, Descr, Quantity, Cost, SumAll) VALUES"
    " (3101, 31, 311, 3, 11, 'HP 1020', 2, 500, 1000), (3201, 32, 321, 1, 12, NULL, 4, 50, 200), (3301, 33, 331, 2, 11, NULL, 1, 100, 100);"
    "INSERT INTO listfee (keylsf, keybill, keyblc, codefee, operation, argument, sumall) VALUES (3101, 31, 311, 1, '%', 10, 100);"
    "INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall) VALUES (3101, 31, 311, 1, '%', 10, 110);";

class BillActWSTest : public BillPrintTest {
protected:
  void SetUp() override {
    BillPrintTest::SetUp();
    Bill(kWSBills);
    Cfg = ActWSCfg();
    Cfg->ActNum.clear();
    Cfg->ActDate = TDateTime::Today();
  }
  // Prints bill Key through the menu's configuration, answering the number and date.
  QStringList Print(int Key, const QString& Num, TDateTime Date) {
    amb::test::onModal([Num, Date](QWidget* w) {
      auto* f = dynamic_cast<TFormActWS*>(w);
      ASSERT_TRUE(f);
      f->ENum->setText(Num);
      f->EDate->SetDate(Date);
      f->BtnOk->click();
    });
    TRepCfg* menu = RepCfgList().FindCfg(U("ActWS"));
    EXPECT_TRUE(menu && menu->PrintReport(TPrTitleFormClass(), Key, true, true));
    return Printed();
  }
  TRepCfgActWS* Cfg = nullptr;
};

TEST_F(BillActWSTest, ActOfWorksAndServices) {
  const QStringList texts = Print(31, U("15"), TDateTime::EncodeDate(2011, 3, 3));
  const QString joined = texts.join(QLatin1Char('|'));
  EXPECT_TRUE(texts.contains(U("АКТ № 15 от \"03\" марта 2011г."))) << joined.toStdString();
  EXPECT_EQ(Cfg->ActNum, U("15"));
  // The line, then its block's fee and tax; percentages show "%" and the rate as the price.
  // The Latin part of a name is drawn as a run of its own.
  EXPECT_TRUE(joined.contains(U("Ремонт принтера |HP 1020|шт|2|500|1\u00a0000"))) << joined.toStdString();
  const int line = int(texts.indexOf(U("HP 1020")));
  const int fee = int(texts.indexOf(U("Наценка")));
  const int tax = int(texts.indexOf(U("НДС")));
  EXPECT_TRUE(line >= 0 && fee > line && tax > fee) << joined.toStdString();
  // No quantity: the zero prints blank.
  EXPECT_EQ(texts.mid(fee, 5), (QStringList{U("Наценка"), U("%"), U(" "), U("10"), U("100")})) << joined.toStdString();
  for (const char* s : {"Итого :", "1\u00a0210,00", "Налог с продаж ( 5% ) :", "60,50", "Всего к оплате :", "1\u00a0270,50",
                        "Одна тысяча двести семьдесят рублей 50 копеек. В т.ч. НДС - 110,00.", "Исполнитель :",
                        "ООО Продавец", "7300000011 / 730001001", "Заказчик :", "МБОУ Школа № 1", "7325000000 / 732501001",
                        "Работы выполнены в полном объеме, в установленные сроки и с надлежащим качеством. Стороны"})
    EXPECT_TRUE(texts.contains(U(s)) || joined.contains(U(s))) << s << "\n" << joined.toStdString();
}

TEST_F(BillActWSTest, SidesByDirectionAndTaxTexts) {
  // An incoming bill: the organisation (its payer) performs.
  auto form = std::make_unique<TPrActWSForm>();
  ASSERT_TRUE(Cfg->TRepCfg::PrintReport(TPrTitleFormClass(), 32, true, true, form.get()));
  EXPECT_EQ(form->EWeName1->Caption(), U("ООО Продавец"));
  EXPECT_EQ(form->ECorName1->Caption(), U("ООО Склад"));
  EXPECT_EQ(form->ECorINN->Caption(), U("7326000000"));
  EXPECT_EQ(form->LTaxPayRate->Caption(), U("Налог с продаж ( 5,5% ) :"));
  EXPECT_TRUE((form->LSumPropis1->Caption() + form->LSumPropis2->Caption()).endsWith(U(". Без НДС.")));
  // One name line: the tax numbers take the second line's place.
  EXPECT_EQ(form->EWeInn->y(), form->EWeName2->y());

  // An individual has no tax numbers.
  form = std::make_unique<TPrActWSForm>();
  ASSERT_TRUE(Cfg->TRepCfg::PrintReport(TPrTitleFormClass(), 33, true, true, form.get()));
  EXPECT_EQ(form->ECorName1->Caption(), U("Иванов Иван Иванович"));
  EXPECT_TRUE(form->ECorINN->Caption().isEmpty());
  EXPECT_EQ(form->LTaxPayRate->Caption(), U("Налог с продаж ( 0% ) :"));
}

TEST_F(BillActWSTest, LongNameTakesASecondLine) {
  Admin->Exec(U("UPDATE listnom SET Descr = 'лазерного принтера с заменой термоблока, ролика захвата бумаги и чисткой"
                " оптики' WHERE keylsn = 3101"));
  const QList<TDrawn> page = [&] {
    Print(31, U("16"), TDateTime::EncodeDate(2011, 3, 4));
    return Walk(P().GetPagePicture(0));
  }();
  const auto first = FindText(page, U("шт"));
  const auto next = FindText(page, U("Наценка"));
  ASSERT_TRUE(first && next);
  // The second line of the name sits between the row's first line and the next row.
  bool between = false;
  for (const TDrawn& d : page)
    if (d.Kind == QLatin1String("text") && d.At.y() > first->At.y() + 1 && d.At.y() < next->At.y() - 1 &&
        d.Text.contains(U("оптики")))
      between = true;
  EXPECT_TRUE(between) << Texts(page).join(QLatin1Char('|')).toStdString();
  EXPECT_GT(next->At.y() - first->At.y(), ScreenToPrinterY(2 * 13));
}

TEST_F(BillActWSTest, CancelKeepsNumberAndDate) {
  Print(31, U("7"), TDateTime::EncodeDate(2011, 3, 3));
  const int pages = P().PageCount();
  amb::test::onModal([](QWidget* w) {
    auto* f = dynamic_cast<TFormActWS*>(w);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ENum->text(), U("7"));
    EXPECT_EQ(f->EDate->Date(), TDateTime::EncodeDate(2011, 3, 3));
    EXPECT_EQ(f->windowTitle(), U("Акт на выполнение работ-услуг"));
    f->ENum->setText(U("8"));
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + U("/bill_act_ws_number.png")));
    f->BtnCancel->click();
  });
  EXPECT_FALSE(Cfg->PrintReport(TPrTitleFormClass(), 31, true, true));
  EXPECT_EQ(Cfg->ActNum, U("7"));
  EXPECT_EQ(P().PageCount(), pages);
  // Kept while the program runs, never stored.
  Cfg->Save();
  EXPECT_FALSE(SettingsStore()->SectionExists(U("ActWS")) &&
               SettingsStore()->ReadString(U("ActWS"), U("ActNum"), QString()) == U("7"));
}

TEST_F(BillActWSTest, ActOfWorksAndServicesToPdf) {
  const QString pdf = Temp.filePath(QStringLiteral("actws.pdf"));
  P().PdfFileName = pdf;
  Print(31, U("15"), TDateTime::EncodeDate(2011, 3, 3));
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("bill_act_works_services"),
                {U("АКТ № 15 от \"03\" марта 2011г."), U("на выполнение работ-услуг"), U("Налог с продаж ( 5% ) :"),
                 U("Исполнитель :")});
}

}  // namespace
