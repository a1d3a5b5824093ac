// The lists of debtors and creditors on the real test cluster: the side by the switch and the
// document kind, amounts rounded per document, the accrual month, the total before the entry
// rows and the entries of invoices, payments and their source documents.
#include "StatementFixture.h"

#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridLstDbCr.h"

namespace {

using stmt::U;

// Payer 11: invoices of 100.005 and 50.005 in March and one of April accrued in March (10), one
// of February; paid 100 by payment 61 of group 61 (a bank order 301 of that group has entries)
// and 0 by payment 62 of no group (a cash order of group 0 has entries). Payer 12 invoiced and
// paid 80; payer 13 invoiced 30 and paid 45.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12, 13);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0), (12, '12', 'Орбита', 0), (13, '13', 'Сфера', 0);"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, pMonth, pYear, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (71, 0, '1', '2024-03-05', NULL, NULL, 100.005, 1, 11, 1, 90), (72, 0, '2', '2024-03-06', 0, 0, 50.005, 1, 11, 1, 90),"
    " (73, 0, '3', '2024-04-02', 3, 2024, 10, 1, 11, 1, 90), (74, 0, '4', '2024-02-02', NULL, NULL, 500, 1, 11, 1, 90),"
    " (75, 0, '5', '2024-03-07', NULL, NULL, 80, 1, 12, 1, 90), (76, 0, '6', '2024-03-07', NULL, NULL, 30, 1, 13, 1, 90);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, DateReg, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (61, 61, 0, '2024-03-10', 100, 1, 11, 1, 90), (62, 0, 0, '2024-03-11', 0, 1, 11, 1, 90),"
    " (63, 63, 0, '2024-03-10', 80, 1, 12, 1, 90), (64, 64, 0, '2024-03-12', 45, 1, 13, 1, 90);"
    "DELETE FROM BANKDORDER WHERE code=301; DELETE FROM KASSORDER WHERE code=302;"
    "INSERT INTO BANKDORDER (code, KeyPay) VALUES (301, 61);"
    "INSERT INTO KASSORDER (code, KeyPay) VALUES (302, 0);"
    "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, Cre, SumPrv) VALUES ('bill', 71, '205.01', '401.10', 60),"
    " ('bill', 72, '205.01', '401.10', 40), ('pay', 61, '201.01', '205.01', 100), ('border', 301, '201.11', '205.01', 40),"
    " ('korder', 302, '201.34', '205.01', 7);";

class GridLstDbCrTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  TGridLstDbCr* Open(bool Creditor, int Kind, bool Entries) {
    Bil->FlgDirBill = Kind;
    auto w = std::make_unique<TGridLstDbCr>();
    w->Creditor = Creditor;
    const double march = TDateTime::EncodeDate(2024, 3, 1).Value();
    w->FltPeriod->SetMinValue(march);
    w->FltPeriod->SetMaxValue(march);
    w->FltShowProv->Value = Entries;
    w->FltShowProv->IsNull = false;
    w->FltShowProv->SetIsOn(Entries);
    return Show(std::move(w));
  }
  std::string List() {
    return Rows({QStringLiteral("Shifr"), QStringLiteral("Name"), QStringLiteral("SumBil"), QStringLiteral("SumPay"), QStringLiteral("SumRest")});
  }
};

TEST_F(GridLstDbCrTest, SideBySwitchAndKindWithTheTotal) {
  struct Case {
    const char* Why;
    bool Creditor;
    const char* Rows;
    const char* Caption;
  };
  // Each invoice is rounded before the sum: 100.01 + 50.01 + 10 (accrued in March) = 160.02.
  // Payer 12 balances and is never listed; the total sums the correspondents only.
  const Case cases[] = {
      {"debtors of an outgoing workstation owe more than they paid", false,
       "11|Вектор|160,02р|100,00р|60,02р; -|Итого:|160,02р|100,00р|60,02р", "Список дебиторов за Март 2024г."},
      {"creditors of an outgoing workstation paid more than invoiced", true, "13|Сфера|30,00р|45,00р|15,00р; -|Итого:|30,00р|45,00р|15,00р",
       "Список кредиторов за Март 2024г."},
  };
  for (const Case& c : cases) {
    TGridLstDbCr* w = Open(c.Creditor, 0, false);
    EXPECT_EQ(List(), c.Rows) << c.Why;
    EXPECT_EQ(w->windowTitle().toStdString(), c.Caption) << c.Why;
  }
  EXPECT_FALSE(SessionHas(TGridLstDbCr::WorkTable()));
}

TEST_F(GridLstDbCrTest, EntriesOfInvoicesPaymentsAndTheirSourceDocuments) {
  Open(false, 0, true);
  // Invoice entries count as invoiced, those of payments and of the bank order of the payment's
  // group as paid; the cash order of group 0 adds nothing.
  EXPECT_EQ(List(),
            "11|Вектор|160,02р|100,00р|60,02р; |201.01 - 205.01|-|100,00р|-; |201.11 - 205.01|-|40,00р|-; "
            "|205.01 - 401.10|100,00р|-|-; -|Итого:|160,02р|100,00р|60,02р");
  // Switched on with its value cleared: no entry rows.
  TGridLstDbCr* w = Open(false, 0, true);
  w->FltShowProv->IsNull = true;
  w->Reopen();
  EXPECT_EQ(List(), "11|Вектор|160,02р|100,00р|60,02р; -|Итого:|160,02р|100,00р|60,02р");
}

}  // namespace
