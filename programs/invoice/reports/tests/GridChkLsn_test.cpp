// The reconciliation by nomenclature on the real test cluster: each line's shares of its block's
// taxes and fees against hand figures, the zero block and the block without a base, the
// correspondent by the workstation's direction, the fixed order and the totals.
#include "StatementFixture.h"

#include "FltNumeric.h"
#include "GridChkLsn.h"

#include <QtWidgets/QLabel>

namespace {

using stmt::U;

// Outgoing 71: a block of 120 with a tax of 20 and a fee of 0 over two lines of 50; 72: a block
// of 30 without taxes or fees; 73: a zero block; 74: a block of 25 whose tax 20 and fee 5 leave
// no base. Incoming 81 to the recipient 12.
const char* kFixture =
    "DELETE FROM Firm WHERE code IN (11, 12);"
    "INSERT INTO Firm (code, shifr, name, del) VALUES (11, 'К11', 'Вектор', 0), (12, 'К12', 'Орбита', 0);"
    "DELETE FROM Nomenclature WHERE keyNom IN (501, 502);"
    "INSERT INTO Nomenclature (keyNom, shifr, name, del) VALUES (501, 'Н1', 'Охрана', 0), (502, 'Н2', 'Уборка', 0);"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, NumTrb, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (71, 0, '1', '2024-03-05', 'C1', 1, 11, 1, 90), (72, 0, '2', '2024-03-04', 'C2', 1, 12, 1, 90),"
    " (73, 0, '3', '2024-03-06', 'C3', 1, 11, 1, 90), (74, 0, '4', '2024-03-06', 'C4', 1, 12, 1, 90),"
    " (81, 1, '5', '2024-03-07', 'C5', 1, 90, 1, 12);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll) VALUES (711, 71, 120), (721, 72, 30), (731, 73, 0), (741, 74, 25), (811, 81, 10);"
    "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall) VALUES (1, 71, 711, '%', 20, 20), (2, 74, 741, '%', 20, 20);"
    "INSERT INTO listfee (keylsf, keybill, keyblc, operation, argument, sumall) VALUES (1, 74, 741, '=', 5, 5);"
    "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, Quantity, Cost, SumAll) VALUES"
    " (7111, 71, 711, 501, 1.5, 33.3333, 50), (7112, 71, 711, 502, 2, 25, 50), (7211, 72, 721, 501, 3, 10, 30),"
    " (7311, 73, 731, 502, 1, 15, 15), (7411, 74, 741, 501, 1, 25, 25), (8111, 81, 811, 502, 1, 10, 10);";

class GridChkLsnTest : public stmt::StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Sql(kFixture);
  }
  TGridChkLsn* Open(int Direction) {
    Bil->FlgDirBill = Direction;
    auto w = std::make_unique<TGridChkLsn>();
    w->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
    w->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
    return Show(std::move(w));
  }
  std::string Lines() {
    return Rows({QStringLiteral("KeyLsn"), QStringLiteral("CorName"), QStringLiteral("sumall"), QStringLiteral("SumTax"),
                 QStringLiteral("SumFee"), QStringLiteral("SummAll"), QStringLiteral("NomName")});
  }
};

TEST_F(GridChkLsnTest, SharesOfTaxesAndFeesAgainstHandFigures) {
  TGridChkLsn* w = Open(0);
  // 120 with a tax of 20: the base is 100, each line of 50 takes 10 of the tax and comes to 60.
  // No taxes or fees: shares of 0. A zero block and a block without a base: the line's own sum.
  EXPECT_EQ(Lines(),
            "7211|Орбита|30,00р|||30,00р|Охрана; "
            "7111|Вектор|50,00р|10,00р||60,00р|Охрана; 7112|Вектор|50,00р|10,00р||60,00р|Уборка; "
            "7311|Вектор|15,00р|-|-|15,00р|Уборка; 7411|Орбита|25,00р|-|-|25,00р|Охрана");
  QStringList totals;
  for (QLabel* l : {w->ShowCount, w->ShowQnt, w->ShowAll, w->ShowTax, w->ShowFee, w->ShowAllSumPrc}) totals << l->text();
  EXPECT_EQ(totals.join(QLatin1Char('|')).toStdString(), "5|8,5|170|20|0|190");
  EXPECT_EQ(w->windowTitle().toStdString(), "Сверка по номенклатуре " + w->FltDateReg->GetSqlCaption().toStdString());
  EXPECT_FALSE(SessionHas(TGridChkLsn::WorkTable())) << "the table goes once the list is open";

  // The order stays by date and invoice whatever the sort.
  w->DefaultOrder = QStringLiteral("Src.sumall DESC");
  w->Reopen();
  EXPECT_EQ(Rows({QStringLiteral("KeyLsn")}), "7211; 7111; 7112; 7311; 7411");
}

TEST_F(GridChkLsnTest, CorrespondentFollowsTheDirection) {
  struct Case {
    int Direction;
    const char* Rows;
  };
  const Case cases[] = {{0, "7211|Орбита; 7111|Вектор; 7112|Вектор; 7311|Вектор; 7411|Орбита"}, {1, "8111|Орбита"}};
  for (const Case& c : cases) {
    Open(c.Direction);
    EXPECT_EQ(Rows({QStringLiteral("KeyLsn"), QStringLiteral("CorName")}), c.Rows) << c.Direction;
  }
  // The payer of the incoming invoice is the organisation itself: only the recipient is shown.
  Sql("UPDATE bill SET CodeRec=11 WHERE keybill=81");
  Open(1);
  EXPECT_EQ(Rows({QStringLiteral("KeyLsn"), QStringLiteral("CorName")}), "8111|Вектор");
}

}  // namespace
