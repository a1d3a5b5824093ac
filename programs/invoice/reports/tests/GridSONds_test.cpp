// Separate VAT accounting on the real test cluster against hand figures: the opening balance only
// with a lower date bound, the rate filter keeping a line's share of its 18% tax, invoices whose
// taxes all fall outside it, payers with only an opening balance, overpayment as credit, the
// netted total row and the VAT parts of the breakdown.
#include "StatementFixture.h"

#include "FltNumeric.h"
#include "FltString.h"
#include "GridSONds.h"

namespace {

using stmt::U;

// 91 (payer 11, February, 18% of 118) paid 18 in February and 50 in March; 92 (payer 11, March,
// 123 with 18% and another tax of 5); 93 (payer 12, March, 10% of 110); 94 (payer 13, February,
// 18% of 59, nothing in March); 95 (payer 12, March, 18% of 59) overpaid with 100.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12, 13);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0), (12, '12', 'Орбита', 0), (13, '13', 'Сфера', 0);"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (91, 0, '1', '2024-02-10', 118, 1, 11, 1, 90), (92, 0, '2', '2024-03-05', 123, 1, 11, 1, 90),"
    " (93, 0, '3', '2024-03-06', 110, 1, 12, 1, 90), (94, 0, '4', '2024-02-01', 59, 1, 13, 1, 90),"
    " (95, 0, '5', '2024-03-07', 59, 1, 12, 1, 90);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumBase, SumTax) VALUES (911, 91, 118, 100, 18), (921, 92, 123, 100, 23),"
    " (931, 93, 110, 100, 10), (941, 94, 59, 50, 9), (951, 95, 59, 50, 9);"
    "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall) VALUES (1, 91, 911, '%', 18, 18),"
    " (2, 92, 921, '%', 18, 18), (3, 92, 921, '=', 5, 5), (4, 93, 931, '%', 10, 10), (5, 94, 941, '%', 18, 9),"
    " (6, 95, 951, '%', 18, 9);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, SumPrc) VALUES (61, 61, 0, 300);"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (51, 91, 61, '2024-02-20', 18),"
    " (52, 91, 61, '2024-03-10', 50), (53, 95, 61, '2024-03-08', 100);";

class GridSONdsTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  template <class T>
  T* Open(bool LowerBound, double Rate) {
    auto w = std::make_unique<T>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    w->FltDateReg->SetMinOn(LowerBound);
    if (Rate >= 0) {
      w->FltTaxRate->SetMinValue(Rate);
      w->FltTaxRate->SetMaxValue(Rate);
      w->FltTaxRate->SetMinOn(true);
      w->FltTaxRate->SetMaxOn(true);
    }
    return Show(std::move(w));
  }
  std::string Balances() {
    return Rows({QStringLiteral("CorName"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbOb"), QStringLiteral("CrOb"),
                 QStringLiteral("DbEnd"), QStringLiteral("CrEnd")});
  }
};

TEST_F(GridSONdsTest, BalancesByPayerAgainstHandFigures) {
  struct Case {
    const char* Why;
    bool LowerBound;
    double Rate;
    const char* Rows;
  };
  // Payer 11: opening 118 - 18; invoice 92 keeps 123 x 18/23 = 96.2609 of its sum under the 18%
  // filter; closing 100 + 96.26 - 50. Payer 12: 59 charged, 100 paid, 41 in credit; its 10%
  // invoice 93 is gone. Payer 13 has only an opening balance. The total nets 146.26 - 41.
  const Case cases[] = {
      {"18% with the opening balance", true, 18,
       "Вектор|100,00р|-|96,26р|50,00р|146,26р|-; Орбита||-|59,00р|100,00р||41,00р; "
       "ИТОГО|100,00р|-|155,26р|150,00р|105,26р|-"},
      {"no lower bound: no opening balance, February counts as charged", false, 18,
       "Вектор||-|214,26р|68,00р|146,26р|-; Орбита||-|59,00р|100,00р||41,00р; Сфера||-|59,00р|-|59,00р|-; "
       "ИТОГО||-|332,26р|168,00р|164,26р|-"},
      {"no rate filter: whole invoices", true, -1,
       "Вектор|100,00р|-|123,00р|50,00р|173,00р|-; Орбита||-|169,00р|100,00р|69,00р|-; "
       "ИТОГО|100,00р|-|292,00р|150,00р|242,00р|-"},
  };
  for (const Case& c : cases) {
    Open<TGridSONds>(c.LowerBound, c.Rate);
    EXPECT_EQ(Balances(), c.Rows) << c.Why;
  }
  // The opening debit in credit when the payer paid ahead.
  Sql("UPDATE listpay SET SumPay=150 WHERE keylsp=51");
  Open<TGridSONds>(true, 18);
  EXPECT_EQ(Balances(),
            "Вектор||32,00р|96,26р|50,00р|14,26р|-; Орбита||-|59,00р|100,00р||41,00р; "
            "ИТОГО||32,00р|155,26р|150,00р||26,74р");
  for (const char* t : {"tmp_End", "tmp_Bil", "tmp_BilEnd", "tmp_ListTax"}) EXPECT_FALSE(SessionHas(QLatin1String(t))) << t;
}

TEST_F(GridSONdsTest, PayerNameFilterKeepsOnlyThatPayer) {
  auto w = std::make_unique<TGridSONds>();
  w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
  w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
  w->FltBilCorName->Value = U("орб");
  w->FltBilCorName->SetIsOn(true);
  Show(std::move(w));
  EXPECT_EQ(Rows({QStringLiteral("CorShifr"), QStringLiteral("CorName"), QStringLiteral("DbOb"), QStringLiteral("CrOb")}),
            "12|Орбита|169,00р|100,00р; |ИТОГО|169,00р|100,00р");
}

TEST_F(GridSONdsTest, RateComparedAtTheChosenDecimals) {
  // A tax of 5 on a base of 30 is a rate of 16.67: 17 at no decimals, not at two.
  Sql("INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SumPrc, SprPay, CodePay) VALUES (96, 0, '6', '2024-03-08', 35, 1, 13);"
      "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumBase, SumTax) VALUES (961, 96, 35, 30, 5);"
      "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall) VALUES (7, 96, 961, '=', 5, 5)");
  struct Case {
    int Decimals;
    const char* Rows;
  };
  const Case cases[] = {{0, "Сфера|35,00р; ИТОГО|35,00р"}, {2, "ИТОГО|-"}};
  for (const Case& c : cases) {
    auto w = std::make_unique<TGridSONds>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    w->FltTaxRate->SetMinValue(17);
    w->FltTaxRate->SetMaxValue(17);
    w->FltTaxRate->SetMinOn(true);
    w->FltTaxRate->SetMaxOn(true);
    w->FltRound->SetValue(c.Decimals);
    Show(std::move(w));
    EXPECT_EQ(Rows({QStringLiteral("CorName"), QStringLiteral("DbOb")}), c.Rows) << c.Decimals;
  }
}

TEST_F(GridSONdsTest, BreakdownSplitsTheVat) {
  TGridSONdsBlc* w = Open<TGridSONdsBlc>(true, 18);
  // Payer 11: opening VAT 18 x 100/118; VAT of the period 18 (invoice 92's 18% part); closing
  // 18 x 50/118 + 18. Payer 12: 9 x (59 - 100)/59.
  EXPECT_EQ(Rows({QStringLiteral("CorName"), QStringLiteral("NdsBeg"), QStringLiteral("NdsOb"), QStringLiteral("NdsEnd")}),
            "Вектор|15,25р|18,00р|25,63р; Орбита||9,00р|-6,25р; ИТОГО|15,25р|27,00р|19,37р");
  EXPECT_EQ(Captions(w->Grid), "Шифр|Плательщик|Нач.Дебет|В т.ч.НДС|Нач.Кредит|Начислено|В т.ч.НДС|Оплачено|Кон.Дебет|В т.ч.НДС|Кон.Кредит");
  w->resize(1150, 260);
  amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/GridSONdsBlc.png"));
}

}  // namespace
