// The journal of settlements with suppliers on the real test cluster: the documents' entries as
// account columns, the netted total and the budget, against hand figures.
#include "StatementFixture.h"

#include "AmbDBGridView.h"
#include "Budget.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridZhoBil.h"

namespace {

// March 2024, budget 1 unless said. Вектор: invoice 1 (100.00) posted twice to 205.01/401.10 and
// once, under budget 2, 5.00 to 209.00/401.10; invoice 2 (40.00) not posted; invoice 5 (10.00) of
// budget 2. Орбита: February's payment of 80.00 and March's invoice 3 of 80.00. Сфера: February's
// invoice of 50.00, then payments П1 (20.00) and П2 (30.00) of one group whose bank statement
// order posted 50.00 to 201.11/205.01.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12, 13);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, '11', 'Вектор', 0), (12, '12', 'Орбита', 0), (13, '13', 'Сфера', 0);"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, CodeType, SumPrc, SprPay, CodePay, SprRec, CodeRec, BudCode) VALUES"
    " (71, 0, '1', '2024-03-05', 0, 100, 1, 11, 1, 90, 1), (72, 0, '2', '2024-03-06', 0, 40, 1, 11, 1, 90, 1),"
    " (75, 0, '5', '2024-03-07', 0, 10, 1, 11, 1, 90, 2), (73, 0, '3', '2024-03-08', 0, 80, 1, 12, 1, 90, 1),"
    " (74, 0, '4', '2024-02-01', 0, 50, 1, 13, 1, 90, 1);"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, NumReg, DateReg, CodeType, SumPrc, SprPay, CodePay, SprRec, CodeRec, BudCode) VALUES"
    " (60, 0, 0, 'П0', '2024-02-10', 0, 80, 1, 12, 1, 90, 1), (61, 500, 0, 'П1', '2024-03-10', 0, 20, 1, 13, 1, 90, 1),"
    " (62, 500, 0, 'П2', '2024-03-11', 0, 30, 1, 13, 1, 90, 1);"
    "DELETE FROM BANKDORDER WHERE code = 900;"
    "INSERT INTO BANKDORDER (code, KeyPay, NumDoc, DateReg) VALUES (900, 500, '7', '2024-03-10');"
    "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, Cre, SumPrv, BudCode) VALUES"
    " ('bill', 71, '205.01', '401.10', 60, 1), ('bill', 71, '205.01', '401.10', 40, 1), ('bill', 71, '209.00', '401.10', 5, 2),"
    " ('border', 900, '201.11', '205.01', 50, 1);";

const QStringList kFields{QStringLiteral("Korr"),   QStringLiteral("NumDoc"), QStringLiteral("DbBeg"),  QStringLiteral("CrBeg"),
                          QStringLiteral("Db0"),    QStringLiteral("Db1"),    QStringLiteral("Db2"),    QStringLiteral("DbProv"),
                          QStringLiteral("DbObor"), QStringLiteral("Cr0"),    QStringLiteral("Cr1"),    QStringLiteral("CrProv"),
                          QStringLiteral("CrObor"), QStringLiteral("DbEnd"),  QStringLiteral("CrEnd")};

class GridZhoBilTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  void TearDown() override {
    SetCurrentBudCode(0);
    StatementTest::TearDown();
  }
  TGridZhoBil* Open() {
    auto w = std::make_unique<TGridZhoBil>();
    w->ApplySectionFilters(true);
    for (TFltBits* f : {w->FltBilDir, w->FltPayDir}) {
      f->SetItemChecked(0, true);
      f->SetItemChecked(1, true);
    }
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    return Show(std::move(w));
  }
};

TEST_F(GridZhoBilTest, EntriesAsAccountColumns) {
  TGridZhoBil* w = Open();
  // Invoice 2 has its sum and no entries; invoice 1's two entries on one triple make one sum;
  // the bank order's entries go once, to the group's first payment П1; Орбита closes at 0 and
  // shows it; the total nets its opening 50.00 debit against 80.00 credit.
  EXPECT_EQ(Rows(kFields),
            "Вектор|-|-|-|-|100,00р|5,00р|105,00р|150,00р|-|105,00р|-||150,00р|-; "
            "|1|-|-|-|100,00р|5,00р|105,00р|100,00р|-|105,00р|-||-|-; "
            "|2|-|-|-|-|-|-|40,00р|-|-|-||-|-; "
            "|5|-|-|-|-|-|-|10,00р|-|-|-||-|-; "
            "Орбита|3|-|80,00р|-|-|-|-|80,00р|-|-|-|||-; "
            "Сфера|-|50,00р|-|50,00р|-|-|-||50,00р|-|50,00р|50,00р||-; "
            "|П1|-|-|50,00р|-|-|-||50,00р|-|50,00р|20,00р|-|-; "
            "|П2|-|-|-|-|-|-||-|-|-|30,00р|-|-; "
            "ИТОГО|-||30,00р|50,00р|100,00р|5,00р|105,00р|230,00р|50,00р|105,00р|50,00р|50,00р|150,00р|-");
  // A zero shows blank but is not empty: Орбита's closing debit is 0, its credit NULL.
  // Each account column is titled by its account under its code, the code empty here.
  const std::string captions = Captions(w->Grid);
  for (const char* part : {"201.11", "205.01", "209.00", "401.10", "Итого\nпо проводкам", "По документу"})
    EXPECT_NE(captions.find(part), std::string::npos) << part << " in " << captions;
  for (const QString& t : TGridZhoBil::ZhoTables()) EXPECT_FALSE(SessionHas(t)) << t.toStdString();
  EXPECT_EQ(FixedCaptions(w->Grid), "Шифр|Лиц.счет|Наименование поставщика");
}

TEST_F(GridZhoBilTest, BudgetLeavesOtherBudgetsOut) {
  SetCurrentBudCode(1);
  TGridZhoBil* w = Open();
  // Invoice 5 and the 209.00 entry belong to budget 2.
  EXPECT_EQ(Rows({QStringLiteral("Korr"), QStringLiteral("NumDoc"), QStringLiteral("Db1"), QStringLiteral("DbProv"), QStringLiteral("DbObor")}),
            "Вектор|-|100,00р|100,00р|140,00р; |1|100,00р|100,00р|100,00р; |2|-|-|40,00р; Орбита|3|-|-|80,00р; Сфера|-|-|-|; "
            "|П1|-|-|; |П2|-|-|; ИТОГО|-|100,00р|100,00р|220,00р");
  EXPECT_EQ(Captions(w->Grid).find("209.00"), std::string::npos);
}

}  // namespace
