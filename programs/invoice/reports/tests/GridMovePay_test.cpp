// The statements of payments and requirements on the real test cluster: the movement of funds,
// the unpaid rests, the register and the payment of requirements, each against hand figures in
// the order the statement reads.
#include "StatementFixture.h"

#include "FltNumeric.h"
#include "GridMovePay.h"

namespace {

using stmt::U;

// Invoices 71 (head of group 71, two blocks), 72 (in group 71, no blocks), 73 (no group).
// Payment 61 of Вектор is allocated 60 to 71 and 40 to 72; 62 of Орбита is not allocated; 63 of
// Сфера is allocated without a date; April's 64 of Орбита is partly allocated and reversed, 65
// of Сфера wholly reversed.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12, 13, 14);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0), (12, '12', 'Орбита', 0), (13, '13', 'Сфера', 0),"
    " (14, '14', 'Груз', 0);"
    "DELETE FROM reference WHERE code IN (381, 391);"
    "INSERT INTO reference (code, type, shifr, name, StdName) VALUES (381, 'ед', '796', 'Штука', 'шт'),"
    " (391, 'платежи', 'ПП', 'Платежка', NULL);"
    "DELETE FROM Nomenclature WHERE keyNom IN (501, 502);"
    "INSERT INTO Nomenclature (keyNom, shifr, name, del) VALUES (501, 'Н1', 'Охрана', 0), (502, 'Н2', 'Уборка', 0);"
    "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, DateReg, NumTrb, DateTrb, DateRec, SumPrc, SumPay, SumStr, SprPay, CodePay,"
    " SprRec, CodeRec) VALUES"
    " (71, 71, 0, '2', '2024-03-05', 'C1', '2024-03-01', '2024-03-02', 100, 60, 10, 1, 11, 1, 90),"
    " (72, 71, 0, '1', '2024-03-05', 'C2', '2024-03-01', '2024-03-01', 40, 40, 5, 1, 12, 1, 90),"
    " (73, 0, 0, '3', '2024-03-06', 'C3', '2024-03-02', '2024-03-03', 10, NULL, 2, 1, 13, 1, 90);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll, SumBase) VALUES (711, 71, 100, 100), (712, 71, 30, 30), (731, 73, 10, 10);"
    "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, EdIzm, Quantity, Cost, SumAll) VALUES"
    " (7111, 71, 711, 501, 381, 2, 50, 100), (7121, 71, 712, 502, 381, 1.2345, 25, 30), (7311, 73, 731, 501, 381, 1, 10, 10);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumRec, DateReg, DateRec, CodeType, SumPrc, SumPay, SumStr, SprPay, CodePay, SprDst,"
    " CodeDst, SprRec, CodeRec) VALUES"
    " (61, 61, 0, 'П1', '2024-03-05', '2024-03-05', 391, 100, 100, NULL, 1, 11, 1, 14, 1, 90),"
    " (62, 62, 0, 'П2', '2024-03-04', '2024-03-04', 391, 30, 0, NULL, 1, 12, NULL, NULL, 1, 90),"
    " (63, 63, 0, 'П3', '2024-03-07', '2024-03-07', 391, 10, 10, NULL, 1, 13, NULL, NULL, 1, 90),"
    " (64, 64, 0, 'П4', '2024-04-02', '2024-04-02', 391, 50, 20, 5, 1, 12, NULL, NULL, 1, 90),"
    " (65, 65, 0, 'П5', '2024-04-03', '2024-04-03', 391, 20, NULL, 20, 1, 13, NULL, NULL, 1, 90);"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (51, 71, 61, '2024-03-06', 60), (52, 72, 61, '2024-03-06', 40),"
    " (53, 73, 63, NULL, 10);";

class GridMovePayTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  template <class T>
  T* Open(int LastMonth = 3, bool Dated = true) {
    auto w = std::make_unique<T>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, LastMonth, LastMonth == 3 ? 31 : 30).Value());
    w->FltDateReg->SetIsOn(Dated);
    return Show(std::move(w));
  }
};

TEST_F(GridMovePayTest, MovementOfFunds) {
  TGridMovePay* w = Open<TGridMovePay>();
  // A payment without allocations is one income row; payment 61 is one income row and two
  // expense rows, its expense after its income; the total row carries "Итого:" as its date.
  EXPECT_EQ(Rows({QStringLiteral("DatePay"), QStringLiteral("SumIn"), QStringLiteral("SumOut"), QStringLiteral("NumTrb"),
                  QStringLiteral("Korr"), QStringLiteral("Cargo"), QStringLiteral("NumRec"), QStringLiteral("DocType")}),
            "04.03.24|30,00р|-|П2|Орбита|-|П2|Платежка; 05.03.24|100,00р|-|П1|Вектор|Груз|П1|Платежка; "
            "06.03.24|-|40,00р|C2|Вектор|Груз|П1|Платежка; 06.03.24|-|60,00р|C1|Вектор|Груз|П1|Платежка; "
            "07.03.24|10,00р|-|П3|Сфера|-|П3|Платежка; Итого:|140,00р|100,00р|-|-|-|-|-");
  EXPECT_EQ(Captions(w->Grid), "Дата|Приход|Расход|№ счета|Плательщик|Грузополучатель|№ Док-та|Тип платежа");
  EXPECT_EQ(w->windowTitle().toStdString(), "Движение средств за период. Период : " + w->FltDateReg->GetSqlCaption().toStdString());
  for (const char* t : {"tmp_MovePay", "tmp_q1"}) EXPECT_FALSE(SessionHas(QLatin1String(t))) << t;

  // Without the period the undated allocation reads as the old server's empty date.
  Open<TGridMovePay>(3, false);
  EXPECT_EQ(Rows({QStringLiteral("DatePay"), QStringLiteral("SumIn"), QStringLiteral("SumOut")}),
            "01.01.00|-|10,00р; 04.03.24|30,00р|-; 05.03.24|100,00р|-; 06.03.24|-|40,00р; 06.03.24|-|60,00р; 07.03.24|10,00р|-; "
            "02.04.24|50,00р|-; 03.04.24|20,00р|-; Итого:|210,00р|110,00р");
}

TEST_F(GridMovePayTest, UnpaidRestsLeaveOutAllocatedAndReversedPayments) {
  struct Case {
    int LastMonth;
    const char* Rows;
  };
  // 61 and 63 are fully allocated, 65 wholly reversed; 62 keeps 30, April's 64 keeps 50-20-5.
  const Case cases[] = {{3, "12|Орбита|30,00р; Итого:|-|30,00р"}, {4, "12|Орбита|55,00р; Итого:|-|55,00р"}};
  for (const Case& c : cases) {
    Open<TGridRestPay>(c.LastMonth);
    EXPECT_EQ(Rows({QStringLiteral("Shifr"), QStringLiteral("Name"), QStringLiteral("SumRest")}), c.Rows) << c.LastMonth;
  }
}

TEST_F(GridMovePayTest, RegisterOfInvoices) {
  TGridReestr* w = Open<TGridReestr>();
  // By receipt date: 72 without blocks gives only its heading; "И Т О Г О:" sums the "Всего:" rows.
  EXPECT_EQ(Rows({QStringLiteral("NumTrb"), QStringLiteral("Name"), QStringLiteral("EdIzm"), QStringLiteral("Cost"), QStringLiteral("Quantity"),
                  QStringLiteral("SumBase")}),
            "№ C2|01.03.24 Орбита|-|-|-|-; "
            "№ C1|02.03.24 Вектор|-|-|-|-; Н1|Охрана|шт|50,00р|2|100,00р; -|Всего:|-|-|-|100,00р; Н2|Уборка|шт|25,00р|1,235|30,00р; "
            "-|Всего:|-|-|-|30,00р; "
            "№ C3|03.03.24 Сфера|-|-|-|-; Н1|Охрана|шт|10,00р|1|10,00р; -|Всего:|-|-|-|10,00р; -|И Т О Г О:|-|-|-|140,00р");
  EXPECT_TRUE(TGridReestr::IsHeadingRow(QStringLiteral("  № C2")));
  EXPECT_FALSE(TGridReestr::IsHeadingRow(QStringLiteral("Н1")));
  EXPECT_EQ(w->windowTitle().toStdString(), "Реестр. Период : " + w->FltDateReg->GetSqlCaption().toStdString());
  w->resize(900, 330);
  amb::test::grabPng(w, amb::test::screensFolder() + QStringLiteral("/GridReestr.png"));
}

TEST_F(GridMovePayTest, PaymentOfRequirements) {
  Open<TGridPayOfBill>();
  // By registration number: 72 keeps no reversed sum (71 heads its group), its rest stays -5;
  // each invoice is followed by its allocations with the payment's date and number.
  EXPECT_EQ(Rows({QStringLiteral("DateReg"), QStringLiteral("NumReg"), QStringLiteral("DateTrb"), QStringLiteral("NumTrb"), QStringLiteral("SumPrc"),
                  QStringLiteral("SumPay"), QStringLiteral("SumStr"), QStringLiteral("SumRest"), QStringLiteral("TypeName"),
                  QStringLiteral("KorrName")}),
            "05.03.2024|1|01.03.2024|C2|40,00р|40,00р|-|-5,00р|-|Орбита; -|-|05.03.2024|П1|-|40,00р|-|-|Платежка|-; "
            "05.03.2024|2|01.03.2024|C1|100,00р|60,00р|10,00р|30,00р|-|Вектор; -|-|05.03.2024|П1|-|60,00р|-|-|Платежка|-; "
            "06.03.2024|3|02.03.2024|C3|10,00р|-|2,00р|8,00р|-|Сфера; -|-|07.03.2024|П3|-|10,00р|-|-|Платежка|-; "
            "-|-|-|ИТОГО:|150,00р|100,00р|12,00р|33,00р|-|-");
}

}  // namespace
